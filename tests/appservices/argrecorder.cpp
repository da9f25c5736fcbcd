// Test helper started by RunRUVCommand: writes the arguments it received, as a
// JSON array, to the file named by VELMORA_ARGRECORDER_OUT.

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QString>

#include <cstdlib>

int main(int argc, char** argv)
{
    const char* out = std::getenv("VELMORA_ARGRECORDER_OUT");
    if (!out)
        return 2;
    QJsonArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QSaveFile file(QString::fromLocal8Bit(out));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    return file.commit() ? 0 : 1;
}
