// Writes the tests' generated definition (every field of every record set) as seeds for the
// fuzz targets: a .ruxj file and the port clipboard form of its first version's ports.
//     xformdef_write_fuzz_seeds <ruxj seed folder> <port seed folder>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "modelfixture.h"
#include "transformerjson.h"

namespace {

bool write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <ruxj seed folder> <port seed folder>\n", argv[0]);
        return 2;
    }
    ui::xform::def::Transformer transformer;
    xformtest::Filler filler(false);
    filler.fill(transformer);
    QList<QString> errors;
    const QByteArray ruxj = ui::xform::def::toJsonByteArray(transformer, errors);
    if (ruxj.isEmpty() || transformer.versions.isEmpty()) {
        std::fprintf(stderr, "the generated definition could not be written\n");
        return 1;
    }
    const auto& version = transformer.versions.constFirst();
    const QByteArray inputs = QJsonDocument(QJsonObject{
        {QStringLiteral("inputPorts"), ui::xform::def::fromInputPorts(version.inputPorts)}}).toJson();
    const QByteArray outputs = QJsonDocument(QJsonObject{
        {QStringLiteral("outputPorts"), ui::xform::def::fromOutputPorts(version.outputPorts)}}).toJson();
    const QString ruxjFolder = QString::fromLocal8Bit(argv[1]);
    const QString portFolder = QString::fromLocal8Bit(argv[2]);
    const bool written = write(ruxjFolder + QStringLiteral("/generated.ruxj"), ruxj)
                         && write(portFolder + QStringLiteral("/generated-inputs.json"), inputs)
                         && write(portFolder + QStringLiteral("/generated-outputs.json"), outputs);
    return written ? 0 : 1;
}
