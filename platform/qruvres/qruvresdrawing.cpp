/*
 * Draws icons, banners and port shapes with QPainter from coordinates in the code. drawRasterImage
 * takes a resource path: the two banner paths go to drawBanner at a fixed pixel size, and other
 * paths are looked up in the iconPainters table, whose function renderIcon runs on a scaled,
 * transparent image. rasterImagePaths lists the same table and banners, so each path it returns
 * can be drawn. drawVectorShape paints into the caller's painter instead of making an image, and
 * drawPlaceholder makes a question mark image of a requested size. The drawing helpers set the pen
 * and brush they need, and the order of their calls decides what covers what.
 */
#include "qruvresdrawing.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

// Every icon is drawn on a 32 x 32 grid and scaled to the image size; no text
// is drawn, so the generator needs no fonts and no application object.

namespace qruvres::drawing {
namespace {

// Both the edge of the drawing grid and the pixel size of a toolbar icon. The painters hold plain
// numbers for a grid of 32, so raising this to 64 alone would leave each icon in the top left
// quarter of its image.
constexpr int kIconSize = 32;

const QColor kInk(0x37, 0x47, 0x4f);
const QColor kPaper(0xfa, 0xfa, 0xfa);
// In the port icons green marks what comes in and orange what goes out. drawVectorShape uses the
// same pair, so changing either colour changes both kinds of drawing. Green is also the fill of
// the "add" badges.
const QColor kGreen(0x2e, 0x9d, 0x4f);
const QColor kBlue(0x1e, 0x6f, 0xc8);
const QColor kOrange(0xe6, 0x7e, 0x22);
const QColor kRed(0xd0, 0x36, 0x2f);
const QColor kYellow(0xf2, 0xb8, 0x3b);
const QColor kPurple(0x7b, 0x4f, 0xb8);

using Painter = std::function<void(QPainter&)>;

// The round cap adds half the pen width at each end of a line: a 3.0 wide line from x 7 to 25
// covers 5.5 to 26.5. Coordinates near the edge of the grid must leave room for that.
QPen inkPen(const QColor& colour, qreal width = 1.6)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawPage(QPainter& p, const QRectF& r, const QColor& fill = kPaper)
{
    // The cut corner is 30 percent of the width on both axes. A page of width 18 with its right
    // edge at 24 and its top at 3 has a fold of 5.4, so the cut runs from (18.6, 3) to (24, 8.4).
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(inkPen(kInk, 1.4));
    p.setBrush(fill);
    p.drawPath(path);
    // The crease is stroked after the page is filled, otherwise the fill would cover it. It is an
    // open path drawn without a brush, so only its two lines appear.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(Qt::NoBrush);
    p.drawPath(corner);
}

void drawTextLines(QPainter& p, const QRectF& r, int lines)
{
    p.setPen(inkPen(QColor(0x90, 0xa4, 0xae), 1.4));
    // Dividing by one more than the number of lines keeps them off the top and bottom edges. Three
    // lines in a height of 11 are 2.75 apart, at 2.75, 5.5 and 8.25 below the top.
    const qreal step = r.height() / (lines + 1);
    for (int i = 1; i <= lines; ++i)
        p.drawLine(QPointF(r.left(), r.top() + i * step), QPointF(r.right(), r.top() + i * step));
}

void drawBadge(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour, bool plus = true)
{
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.setPen(inkPen(Qt::white, 2.0));
    // The strokes reach 55 percent of the radius from the centre, which leaves a coloured rim
    // around the sign: 3.575 of 6.5. Without `plus` only the horizontal stroke is drawn, giving a
    // minus.
    const qreal a = radius * 0.55;
    p.drawLine(centre + QPointF(-a, 0), centre + QPointF(a, 0));
    if (plus)
        p.drawLine(centre + QPointF(0, -a), centre + QPointF(0, a));
}

// A filled arrow from `from` to `to` with a shaft of the given width.
void drawArrow(QPainter& p, const QPointF& from, const QPointF& to, qreal shaft, const QColor& colour)
{
    const QLineF line(from, to);
    // The head is 2.4 shafts long and, through the factor 0.6 on each side, 2.88 shafts wide. The
    // arrow must be longer than its head, or headBase falls behind `from` and the outline folds
    // over itself: a shaft of 3 needs more than 7.2, and the shortest arrows drawn here are 8
    // long.
    const qreal head = shaft * 2.4;
    QLineF unit = line.unitVector();
    // The unit line still starts at `from`, so its first point is subtracted to leave a bare
    // direction. `from` and `to` must differ, as a line of no length has no direction. For an
    // arrow pointing straight up the direction is (0, -1) and the normal (1, 0).
    const QPointF dir = unit.p2() - unit.p1();
    const QPointF normal(-dir.y(), dir.x());
    const QPointF headBase = to - dir * head;
    QPainterPath path;
    path.moveTo(from + normal * shaft / 2);
    path.lineTo(headBase + normal * shaft / 2);
    path.lineTo(headBase + normal * head * 0.6);
    path.lineTo(to);
    path.lineTo(headBase - normal * head * 0.6);
    path.lineTo(headBase - normal * shaft / 2);
    path.lineTo(from - normal * shaft / 2);
    path.closeSubpath();
    p.setPen(inkPen(colour.darker(130), 1.0));
    p.setBrush(colour);
    p.drawPath(path);
}

void drawBlock(QPainter& p, const QRectF& r, const QColor& colour)
{
    // The gradient is given in the same coordinates as the rectangle, so it runs from the lighter
    // top to the plain colour at the bottom wherever the block lies and however the painter is
    // scaled.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour);
    p.setPen(inkPen(colour.darker(140), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
}

void drawFloppy(QPainter& p, const QRectF& r)
{
    QPainterPath body;
    body.moveTo(r.topLeft());
    body.lineTo(r.right() - 4, r.top());
    body.lineTo(r.right(), r.top() + 4);
    body.lineTo(r.bottomRight());
    body.lineTo(r.bottomLeft());
    body.closeSubpath();
    p.setPen(inkPen(kBlue.darker(150), 1.2));
    p.setBrush(kBlue);
    p.drawPath(body);
    p.setBrush(kPaper);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left() + r.width() * 0.22, r.top() + 1.5, r.width() * 0.5, r.height() * 0.32));
    p.setBrush(QColor(0xe3, 0xf2, 0xfd));
    p.drawRoundedRect(QRectF(r.left() + 3, r.top() + r.height() * 0.52, r.width() - 6, r.height() * 0.4), 1.5, 1.5);
    // This dark slot comes last because it lies on the pale upper rectangle. With a width of 24
    // that rectangle spans 5.28 to 17.28 from the left edge and the slot 13.2 to 15.6, so it stays
    // inside.
    p.setBrush(kBlue.darker(140));
    p.drawRect(QRectF(r.left() + r.width() * 0.55, r.top() + 3, r.width() * 0.1, r.height() * 0.22));
}

void drawPencil(QPainter& p, const QPointF& tip, qreal length)
{
    p.save();
    p.translate(tip);
    // The pencil is built along the x axis with its tip at the origin, then turned so that the
    // body rises to the right, as y grows downwards. With the tip at (16, 29) and a length of 16,
    // the far end is near (27.3, 17.7). The first 4 units are the point, so the length must exceed
    // 4.
    p.rotate(-45);
    p.setPen(inkPen(kInk, 1.0));
    p.setBrush(kYellow);
    p.drawRect(QRectF(4, -2.5, length - 4, 5));
    QPainterPath point;
    point.moveTo(0, 0);
    point.lineTo(4, -2.5);
    point.lineTo(4, 2.5);
    point.closeSubpath();
    p.setBrush(QColor(0xff, 0xe0, 0xb2));
    p.drawPath(point);
    p.restore();
}

void drawMoveArrow(QPainter& p, bool up, bool toEnd)
{
    const QColor colour = kBlue;
    // With `toEnd` the arrow stops 4 units earlier to make room for the bar. Going up, the tip is
    // at 9 and the bar, 3 wide around y 4, ends at 5.5, so a gap remains between them.
    if (up)
        drawArrow(p, QPointF(16, 28), QPointF(16, toEnd ? 9 : 5), 6, colour);
    else
        drawArrow(p, QPointF(16, 4), QPointF(16, toEnd ? 23 : 27), 6, colour);
    if (toEnd) {
        p.setPen(inkPen(kInk, 3.0));
        const qreal y = up ? 4 : 28;
        p.drawLine(QPointF(7, y), QPointF(25, y));
    }
}

void drawCurvedArrow(QPainter& p, bool undo)
{
    p.save();
    if (!undo) {
        // Redo is the mirror image of undo: x becomes 32 - x, so the head's tip at (3, 8) lands on
        // (29, 8). The scale acts on the coordinates first and the shift second; with the two
        // calls swapped the arrow would fall left of the image.
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    arc.moveTo(9, 13);
    arc.cubicTo(QPointF(16, 6), QPointF(28, 8), QPointF(27, 19));
    arc.cubicTo(QPointF(26, 25), QPointF(20, 27), QPointF(15, 27));
    p.setPen(QPen(kBlue, 4.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(3, 8);
    head.lineTo(14, 7);
    head.lineTo(8, 18);
    head.closeSubpath();
    p.setPen(inkPen(kBlue.darker(130), 1.0));
    p.setBrush(kBlue);
    p.drawPath(head);
    p.restore();
}

void drawGear(QPainter& p, const QPointF& c, qreal outer, qreal inner, int teeth, const QColor& colour)
{
    QPainterPath path;
    // Each tooth and each gap takes one step of 180 / teeth degrees, even steps at the outer
    // radius and odd ones at the inner. With 8 teeth a step is 22.5 degrees and the first runs
    // from -11.25 to 11.25. A step starts at the angle where the last one ended, so the line
    // joining them is the straight flank of a tooth.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a0 = (i - 0.5) * 180.0 / teeth;
        const qreal a1 = (i + 0.5) * 180.0 / teeth;
        QLineF l0 = QLineF::fromPolar(r, a0).translated(c);
        QLineF l1 = QLineF::fromPolar(r, a1).translated(c);
        if (i == 0)
            path.moveTo(l0.p2());
        else
            path.lineTo(l0.p2());
        path.lineTo(l1.p2());
    }
    path.closeSubpath();
    path.addEllipse(c, inner * 0.45, inner * 0.45);
    // The circle lies inside the outline, so the odd-even rule leaves it unfilled and what is
    // behind the gear shows through the hole.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(inkPen(colour.darker(150), 1.0));
    p.setBrush(colour);
    p.drawPath(path);
}

void drawQuestionMark(QPainter& p, const QRectF& r)
{
    // All offsets are fractions of the shorter side, so the sign keeps its shape in a wide or tall
    // rectangle. With a side of 15 the dot sits 4.05 below the centre with a radius of 0.9.
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    QPainterPath hook;
    hook.moveTo(c + QPointF(-0.18 * s, -0.12 * s));
    hook.cubicTo(c + QPointF(-0.18 * s, -0.36 * s), c + QPointF(0.2 * s, -0.36 * s), c + QPointF(0.18 * s, -0.14 * s));
    hook.cubicTo(c + QPointF(0.16 * s, 0.0), c + QPointF(0.0, 0.0), c + QPointF(0.0, 0.12 * s));
    // Below a side of 10 the stroke would become thinner than one unit, so it is held at 1.
    p.setPen(QPen(Qt::white, std::max<qreal>(1.0, s * 0.1), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c + QPointF(0, 0.27 * s), s * 0.06, s * 0.06);
}

// The horizontal banner behind a port-list row: left cap, stretchable middle
// and right cap (the reader cuts it into three slices of the image's height).
QImage drawBanner(int width, int height, const QColor& top, const QColor& bottom, const QColor& edge)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the one pixel border on the outermost pixels, so it is neither
    // blurred over two rows nor cut off.
    const QRectF r(0.5, 0.5, width - 1.0, height - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(g);
    // The curves must fit in the end caps so that the middle looks the same in each column and can
    // be stretched. For a height of 30 the radius is 14, so the curve ends at x 14.5 and the
    // highlight below starts at 15, both within the first 30 columns.
    p.drawRoundedRect(r, height / 2.0 - 1, height / 2.0 - 1);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
    p.drawLine(QPointF(height / 2.0, 2.0), QPointF(width - height / 2.0, 2.0));
    return image;
}

// The table is built on the first call and then reused, so the returned reference stays valid. The
// functions capture nothing and draw on the 32 unit grid from back to front. An entry added here
// is listed by rasterImagePaths and found by drawRasterImage without further changes.
const QHash<QString, Painter>& iconPainters()
{
    static const QHash<QString, Painter> painters = {
        {QStringLiteral(":/images/new.png"), [](QPainter& p) {
             drawPage(p, QRectF(6, 3, 18, 25));
             drawBadge(p, QPointF(23, 23), 6.5, kGreen);
         }},
        {QStringLiteral(":/images/open.png"), [](QPainter& p) {
             p.setPen(inkPen(kYellow.darker(150), 1.2));
             p.setBrush(kYellow.darker(115));
             QPainterPath back;
             back.moveTo(3, 8);
             back.lineTo(11, 8);
             back.lineTo(13, 11);
             back.lineTo(26, 11);
             back.lineTo(26, 26);
             back.lineTo(3, 26);
             back.closeSubpath();
             p.drawPath(back);
             // The front shares its bottom edge with the back and is drawn over it, so only the
             // tab and the upper strip of the darker back remain visible.
             p.setBrush(kYellow);
             QPainterPath front;
             front.moveTo(6, 15);
             front.lineTo(30, 15);
             front.lineTo(26, 26);
             front.lineTo(3, 26);
             front.closeSubpath();
             p.drawPath(front);
         }},
        {QStringLiteral(":/images/save.png"), [](QPainter& p) { drawFloppy(p, QRectF(4, 4, 24, 24)); }},
        {QStringLiteral(":/images/saveas.png"), [](QPainter& p) {
             drawFloppy(p, QRectF(2, 2, 22, 22));
             drawPencil(p, QPointF(16, 29), 16);
         }},
        {QStringLiteral(":/images/rux_home.png"), [](QPainter& p) {
             QPainterPath roof;
             roof.moveTo(3, 16);
             roof.lineTo(16, 4);
             roof.lineTo(29, 16);
             p.setPen(QPen(kRed, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             // The roof is an open path, which a brush would fill as if its ends were joined.
             p.setBrush(Qt::NoBrush);
             p.drawPath(roof);
             p.setPen(inkPen(kInk, 1.2));
             p.setBrush(kPaper);
             p.drawRect(QRectF(8, 15, 16, 13));
             p.setBrush(kBlue);
             p.drawRect(QRectF(14, 20, 5, 8));
         }},
        {QStringLiteral(":/images/rux_add_port.png"), [](QPainter& p) {
             drawBlock(p, QRectF(8, 6, 16, 20), kBlue);
             // The arrows follow the block because they overlap its edges by one unit: this tip
             // ends at x 9 where the block starts at 8, and the next arrow starts at 23 where it
             // ends at 24.
             drawArrow(p, QPointF(1, 16), QPointF(9, 16), 3, kGreen);
             drawArrow(p, QPointF(23, 16), QPointF(31, 16), 3, kOrange);
             drawBadge(p, QPointF(24, 25), 6, kGreen);
         }},
        {QStringLiteral(":/images/rux_add_parameter.png"), [](QPainter& p) {
             p.setPen(inkPen(kInk, 1.2));
             p.setBrush(kPaper);
             p.drawRoundedRect(QRectF(3, 4, 22, 22), 2, 2);
             for (int i = 0; i < 3; ++i) {
                 // The line at the end of each pass changes the pen, so it is set again for the
                 // next box. The rows are 6 apart and each line runs through the middle of its
                 // box: the first box spans 7.5 to 11.5, its line lies at 9.5.
                 p.setPen(inkPen(kInk, 1.2));
                 p.setBrush(Qt::NoBrush);
                 p.drawRect(QRectF(6, 7.5 + i * 6, 4, 4));
                 p.setPen(inkPen(QColor(0x90, 0xa4, 0xae), 1.6));
                 p.drawLine(QPointF(12, 9.5 + i * 6), QPointF(22, 9.5 + i * 6));
             }
             drawBadge(p, QPointF(24, 24), 6.5, kGreen);
         }},
        {QStringLiteral(":/images/rux_add_input_port.png"), [](QPainter& p) {
             drawBlock(p, QRectF(13, 5, 16, 22), kBlue);
             drawArrow(p, QPointF(1, 16), QPointF(16, 16), 4, kGreen);
             drawBadge(p, QPointF(7, 25), 5.5, kGreen);
         }},
        {QStringLiteral(":/images/rux_add_output_port.png"), [](QPainter& p) {
             drawBlock(p, QRectF(3, 5, 16, 22), kBlue);
             drawArrow(p, QPointF(16, 16), QPointF(31, 16), 4, kOrange);
             drawBadge(p, QPointF(25, 25), 5.5, kGreen);
         }},
        {QStringLiteral(":/images/delete.png"), [](QPainter& p) {
             p.setPen(QPen(kRed, 5.0, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(8, 8), QPointF(24, 24));
             p.drawLine(QPointF(24, 8), QPointF(8, 24));
         }},
        {QStringLiteral(":/images/gb_move_up.png"), [](QPainter& p) { drawMoveArrow(p, true, false); }},
        {QStringLiteral(":/images/gb_move_down.png"), [](QPainter& p) { drawMoveArrow(p, false, false); }},
        {QStringLiteral(":/images/gb_move_top.png"), [](QPainter& p) { drawMoveArrow(p, true, true); }},
        {QStringLiteral(":/images/gb_move_bottom.png"), [](QPainter& p) { drawMoveArrow(p, false, true); }},
        {QStringLiteral(":/images/copy.png"), [](QPainter& p) {
             drawPage(p, QRectF(4, 3, 16, 20));
             drawPage(p, QRectF(12, 9, 16, 20));
             // The text area starts at y 16, below the fold of the front page, which ends at 13.8.
             drawTextLines(p, QRectF(15, 16, 10, 11), 3);
         }},
        {QStringLiteral(":/images/cut.png"), [](QPainter& p) {
             p.setPen(inkPen(kInk, 2.0));
             p.drawLine(QPointF(10, 3), QPointF(20, 21));
             p.drawLine(QPointF(22, 3), QPointF(12, 21));
             p.setPen(inkPen(kRed, 2.2));
             p.setBrush(Qt::NoBrush);
             // The rings meet the ends of the blades: (20, 21) is about 4.47 from the centre (22,
             // 25), just within the radius of 4.5.
             p.drawEllipse(QPointF(10, 25), 4.5, 4.5);
             p.drawEllipse(QPointF(22, 25), 4.5, 4.5);
         }},
        {QStringLiteral(":/images/paste.png"), [](QPainter& p) {
             p.setPen(inkPen(kInk, 1.2));
             p.setBrush(QColor(0xa1, 0x88, 0x7f));
             p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
             p.setBrush(QColor(0xcf, 0xd8, 0xdc));
             p.drawRoundedRect(QRectF(9, 2, 10, 6), 1.5, 1.5);
             drawPage(p, QRectF(13, 11, 15, 19));
             drawTextLines(p, QRectF(16, 16, 9, 12), 3);
         }},
        {QStringLiteral(":/images/undo.png"), [](QPainter& p) { drawCurvedArrow(p, true); }},
        {QStringLiteral(":/images/redo.png"), [](QPainter& p) { drawCurvedArrow(p, false); }},
        {QStringLiteral(":/images/preview_parameters.png"), [](QPainter& p) {
             p.setPen(inkPen(kInk, 1.2));
             p.setBrush(kPaper);
             p.drawRoundedRect(QRectF(2, 4, 24, 20), 2, 2);
             p.setBrush(kBlue);
             p.drawRect(QRectF(2, 4, 24, 4));
             drawTextLines(p, QRectF(6, 9, 14, 12), 3);
             QPainterPath eye;
             eye.moveTo(14, 24);
             // A quadratic curve reaches only half way to its control point, so the lids peak at y
             // 19.5 and 28.5 rather than 15 and 33. The pupil, 6 high, fits between them.
             eye.quadTo(QPointF(22, 15), QPointF(30, 24));
             eye.quadTo(QPointF(22, 33), QPointF(14, 24));
             p.setPen(inkPen(kInk, 1.2));
             p.setBrush(Qt::white);
             p.drawPath(eye);
             p.setBrush(kPurple);
             p.drawEllipse(QPointF(22, 24), 3, 3);
         }},
        {QStringLiteral(":/images/rux_new_version.png"), [](QPainter& p) {
             drawPage(p, QRectF(9, 2, 16, 21), QColor(0xe0, 0xe0, 0xe0));
             drawPage(p, QRectF(5, 6, 16, 21));
             drawTextLines(p, QRectF(8, 12, 9, 12), 3);
             drawBadge(p, QPointF(24, 24), 6.5, kPurple);
         }},
        {QStringLiteral(":/images/options.png"), [](QPainter& p) {
             drawGear(p, QPointF(16, 16), 13, 9.5, 8, QColor(0x78, 0x90, 0x9c));
         }},
        {QStringLiteral(":/images/ruv_application.png"), [](QPainter& p) {
             drawBlock(p, QRectF(2, 2, 28, 28), kBlue);
             drawGear(p, QPointF(16, 16), 10, 7, 6, kPaper);
         }},
        {QStringLiteral(":/images/ruvvelmora.png"), [](QPainter& p) {
             drawBlock(p, QRectF(2, 2, 28, 28), kPurple);
             drawArrow(p, QPointF(3, 11), QPointF(12, 11), 3, kGreen);
             drawArrow(p, QPointF(3, 21), QPointF(12, 21), 3, kGreen);
             p.setPen(inkPen(kInk, 1.0));
             p.setBrush(kPaper);
             // The sheet covers the tips of the two arrows on the left, which end at x 12 while it
             // starts at 11. The arrow on the right is drawn after it, so its tail lies on top.
             p.drawRoundedRect(QRectF(11, 7, 10, 18), 2, 2);
             drawArrow(p, QPointF(20, 16), QPointF(30, 16), 3, kOrange);
         }},
    };
    return painters;
}

QImage renderIcon(const Painter& painter, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The conversion to qreal keeps this from being an integer division, which would give 0 for
    // sizes below 32. Pen widths grow too: at 128 the factor is 4 and a pen of 1.2 becomes 4.8
    // pixels wide.
    p.scale(qreal(size) / kIconSize, qreal(size) / kIconSize);
    painter(p);
    return image;
}

const QString kBannerXformer = QStringLiteral(":/themes/Default/banner_xformer_t.png");
const QString kBannerXformFeat = QStringLiteral(":/themes/Default/banner_xformfeat_t.png");

} // namespace

QStringList rasterImagePaths()
{
    QStringList paths = iconPainters().keys();
    // QHash returns its keys in no fixed order, so they are sorted to give the same list in each
    // run. The banners are added afterwards and so come last.
    paths.sort();
    paths << kBannerXformer << kBannerXformFeat;
    return paths;
}

QImage drawRasterImage(const QString& resourcePath)
{
    if (resourcePath == kBannerXformer)
        return drawBanner(120, 30, QColor(0x45, 0x5a, 0x64), QColor(0x26, 0x32, 0x38), QColor(0x1c, 0x25, 0x29));
    if (resourcePath == kBannerXformFeat)
        return drawBanner(120, 26, QColor(0xf5, 0xf7, 0xf8), QColor(0xdc, 0xe3, 0xe7), QColor(0xb0, 0xbe, 0xc5));
    const auto it = iconPainters().find(resourcePath);
    // An unknown path gives a null image, which callers can test with isNull.
    if (it == iconPainters().end())
        return {};
    // Application icons get a larger raster; toolbar icons are 32 x 32.
    const bool appIcon = resourcePath.contains(QLatin1String("ruv_application")) ||
                         resourcePath.contains(QLatin1String("ruvvelmora"));
    return renderIcon(it.value(), appIcon ? 128 : kIconSize);
}

bool drawVectorShape(const QString& resourcePath, QPainter& painter, const QRectF& target)
{
    // Only the end of the path is compared, so the shape is the same for whatever directory holds
    // the file. The slash keeps a longer file name with the same ending from matching.
    const bool input = resourcePath.endsWith(QLatin1String("/port_input.svg"));
    const bool output = resourcePath.endsWith(QLatin1String("/port_output.svg"));
    if (!input && !output)
        return false;
    // The same shapes as the ".svg" files in the resources: a filled triangle
    // pointing right, green for features coming in, orange for going out.
    painter.save();
    // From here to the restore the caller's painter is changed; the early return above leaves it
    // untouched. The shape has a grid of 10 units, stretched separately in x and y, so a target
    // that is not square distorts it. In a 20 x 20 target at (5, 5) the tip (9, 5) lands on (23,
    // 15).
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / 10.0, target.height() / 10.0);
    QPainterPath triangle;
    triangle.moveTo(1.5, 1);
    triangle.lineTo(9, 5);
    triangle.lineTo(1.5, 9);
    triangle.closeSubpath();
    const QColor colour = input ? kGreen : kOrange;
    painter.setPen(QPen(colour.darker(140), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(triangle);
    painter.restore();
    return true;
}

QImage drawPlaceholder(int width, int height)
{
    // An image with no width or height is null and cannot be painted on, so zero and negative
    // sizes become 1. Nothing is scaled here, so the border stays one pixel wide at any size.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, image.width() - 1.0, image.height() - 1.0);
    p.setPen(QPen(QColor(0x78, 0x90, 0x9c), 1.0));
    p.setBrush(QColor(0xb0, 0xbe, 0xc5));
    p.drawRoundedRect(r, 2, 2);
    drawQuestionMark(p, r);
    return image;
}

} // namespace qruvres::drawing
