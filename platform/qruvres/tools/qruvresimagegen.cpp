// Build-time generator of the resource library's images.
//
//   qruvres_imagegen <output dir> <qrc file> <source dir> [<file relative to source dir>...]
//
// Draws every raster image into <output dir> (the resource path without ":/"),
// then writes a Qt resource collection that lists those images and the given
// hand-written source files (theme settings, ".svg" shapes) under ":/".

#include "qruvresdrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

bool writeImage(const QString& outputDir, const QString& resourcePath, QString& entry)
{
    const QString relative = resourcePath.mid(2); // drop ":/"
    const QString target = QDir(outputDir).filePath(relative);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    const QImage image = qruvres::drawing::drawRasterImage(resourcePath);
    if (image.isNull() || !image.save(target, "PNG"))
        return false;
    entry = QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(relative, QFileInfo(target).absoluteFilePath());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <output dir> <qrc file> <source dir> [files...]\n", argv[0]);
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QString qrcPath = QString::fromLocal8Bit(argv[2]);
    const QDir sourceDir(QString::fromLocal8Bit(argv[3]));

    QString entries;
    for (const QString& path : qruvres::drawing::rasterImagePaths()) {
        QString entry;
        if (!writeImage(outputDir, path, entry)) {
            std::fprintf(stderr, "qruvres_imagegen: cannot write %s\n", qPrintable(path));
            return 1;
        }
        entries += entry;
    }
    for (int i = 4; i < argc; ++i) {
        const QString relative = QString::fromLocal8Bit(argv[i]);
        const QString absolute = sourceDir.absoluteFilePath(relative);
        if (!QFileInfo::exists(absolute)) {
            std::fprintf(stderr, "qruvres_imagegen: missing source file %s\n", qPrintable(absolute));
            return 1;
        }
        entries += QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(relative, absolute);
    }

    QSaveFile qrc(qrcPath);
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n" << entries
        << "  </qresource>\n</RCC>\n";
    out.flush();
    return qrc.commit() ? 0 : 1;
}
