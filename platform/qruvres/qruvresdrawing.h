#pragma once

// Drawing of the library's own images. The build-time generator renders every
// raster image with these functions into the resource file; the library uses
// the same code at run time to draw the vector shapes of the ".svg" resources
// and a placeholder for a name it does not know, so an image is never blank.

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace qruvres::drawing {

// Resource paths (":/images/...png", ":/themes/Default/...png") of every raster
// image the generator writes, in a fixed order.
QStringList rasterImagePaths();

// The image drawn for one of rasterImagePaths(); a null image for any other path.
QImage drawRasterImage(const QString& resourcePath);

// Draws the vector shape that stands for an ".svg" resource (for example
// ":/themes/Default/port_input.svg") into `target`. Returns false when the
// path names no shape of ours.
bool drawVectorShape(const QString& resourcePath, QPainter& painter, const QRectF& target);

// A neutral placeholder (grey tile with a question mark) of the given size.
QImage drawPlaceholder(int width, int height);

} // namespace qruvres::drawing
