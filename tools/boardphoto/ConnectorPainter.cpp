/*
 * Draws a shrouded pin header, a pin strip with jumper caps, a USB type B socket and a barrel
 * jack, from footprints on the board and heights above it. Projection::extrude paints the sides,
 * and Projection::lift gives the transform to where a board position shows at some height. Nothing
 * sorts by depth afterwards: later painting covers earlier, so sides come before lids and far pins
 * before near ones, a larger y being nearer. The methods share only the painter, whose pen and
 * brush they leave changed.
 */
#include "ConnectorPainter.h"

#include "Projection.h"
#include "Shapes.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>

namespace {

constexpr double pinSize = 3.6;
constexpr double wall = 4.0;

// A gold-plated square post from `bottom` to `top` above the board.
void post(QPainter &painter, QPointF centre, double bottom, double top)
{
    const QRectF foot = Shapes::centred(centre, pinSize, pinSize);
    Projection::extrude(painter, Shapes::roundedRect(foot, 0.4), bottom, top, QColor(40, 30, 12), QColor(150, 118, 55));
    const QRectF tip = Projection::lift(top).mapRect(foot);
    painter.setPen(QPen(QColor(90, 70, 30), 0.5));
    painter.setBrush(Shapes::diagonal(tip, QColor(255, 240, 185), QColor(200, 160, 80)));
    painter.drawRect(tip);
}

// The face of a box on `base` that looks towards the camera (its lower edge),
// as a map from (u across, v up from the board) in [0, 1] to the picture.
QTransform frontFace(const QRectF &base, double height)
{
    // Corners of `unit` and `face` are paired by index, so both lists must keep the same order:
    // (0, 0) goes to the lower left corner on the board, (0, 1) to that corner lifted by `height`.
    const QTransform top = Projection::lift(height);
    const QPolygonF unit({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)});
    const QPolygonF face(
        {base.bottomLeft(), base.bottomRight(), top.map(base.bottomRight()), top.map(base.bottomLeft())});
    QTransform map;
    QTransform::quadToQuad(unit, face, map);
    return map;
}

} // namespace

void ConnectorPainter::boxHeader(QPainter &painter, const QRectF &base, double height, const std::vector<QPointF> &pins,
                                 Side keySide)
{
    // The cavity reaches halfway down and the posts end at 0.86 of the height: at height 40 the
    // floor lies at 20 and the tips at 34.4, below the rim.
    const double floorHeight = height * 0.5;
    Projection::extrude(painter, Shapes::roundedRect(base, 1.5), 0.0, height, QColor(8, 8, 10), QColor(36, 36, 40));
    const QRectF top = Projection::lift(height).mapRect(base);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Shapes::diagonal(top, QColor(58, 58, 63), QColor(34, 34, 38)));
    painter.drawRoundedRect(top, 1.5, 1.5);

    const QRectF cavity = base.adjusted(wall, wall, -wall, -wall);
    const QRectF opening = Projection::lift(height).mapRect(cavity);
    const QRectF floor = Projection::lift(floorHeight).mapRect(cavity);
    // Floor and posts lie below the rim, so their projections may pass the edge of the opening;
    // the clip cuts off what the walls hide. The save also keeps the empty pen, which post()
    // replaces.
    painter.save();
    painter.setClipRect(opening);
    // The far inner wall faces the camera and catches some light; the floor is in shade.
    QLinearGradient depth(opening.topLeft(), QPointF(opening.left(), floor.top()));
    depth.setColorAt(0.0, QColor(44, 44, 48));
    depth.setColorAt(1.0, QColor(20, 20, 22));
    painter.setBrush(depth);
    painter.drawRect(opening);
    painter.setBrush(QColor(14, 14, 16));
    painter.drawRect(floor);
    // Sorted by y so that near posts overlap far ones. The stable sort keeps the caller's order
    // within a row.
    std::vector<QPointF> order = pins;
    std::stable_sort(order.begin(), order.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    for (const QPointF &pin : order)
        post(painter, pin, floorHeight, height * 0.86);
    // Ends the clip, which would cut away the slot and the triangle on the rim, and brings back
    // Qt::NoPen, so neither gets the outline left by the last post.
    painter.restore();

    // Polarising slot in the middle of one long wall.
    const double slot = std::min(24.0, top.height() * 0.12);
    // The slot takes 12% of the lid's height, up to 24 pixels: a lid 100 high gets 12, one 300
    // high gets 24 instead of 36. It runs half a pixel past the outer edge, so no sliver of rim
    // stays there.
    const QRectF notch = keySide == Side::Left
        ? QRectF(top.left() - 0.5, top.center().y() - slot / 2, opening.left() - top.left() + 0.5, slot)
        : QRectF(opening.right(), top.center().y() - slot / 2, top.right() - opening.right() + 0.5, slot);
    painter.setBrush(QColor(16, 16, 18));
    painter.drawRect(notch);
    // Moulded triangle beside pin 1.
    const QPointF corner = Projection::lift(height).map(base.topLeft()) + QPointF(1.0, 1.5);
    // Starting 1 pixel in and 2.5 wide, the triangle ends at 3.5, within the wall thickness of 4.
    QPolygonF arrow({corner, corner + QPointF(wall - 1.5, 0), corner + QPointF((wall - 1.5) / 2, 3.0)});
    painter.setBrush(QColor(92, 92, 98));
    painter.drawPolygon(arrow);
}

void ConnectorPainter::pinStrip(QPainter &painter, const QRectF &base, const std::vector<QPointF> &pins,
                                const std::vector<QRectF> &caps)
{
    Projection::extrude(painter, Shapes::roundedRect(base, 1.0), 0.0, stripHeight, QColor(8, 8, 10),
                        QColor(30, 30, 33));
    const QRectF top = Projection::lift(stripHeight).mapRect(base);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Shapes::diagonal(top, QColor(50, 50, 55), QColor(30, 30, 33)));
    painter.drawRoundedRect(top, 1.0, 1.0);

    // Posts and caps from the far end to the near one, so nearer ones cover.
    struct Item
    {
        QRectF foot;
        bool cap;
    };
    // Bare pins and caps go into one list because they can overlap each other; two separate rounds
    // would put a far cap over a near pin.
    std::vector<Item> items;
    for (const QPointF &pin : pins) {
        // A covered pin must be left out, as its post would rise to 46, 6 above the top of the
        // cap. QRectF::contains includes the border, so a pin centred on a cap's edge counts as
        // covered.
        const bool covered =
            std::any_of(caps.begin(), caps.end(), [&](const QRectF &cap) { return cap.contains(pin); });
        if (!covered)
            items.push_back({Shapes::centred(pin, pinSize, pinSize), false});
    }
    for (const QRectF &cap : caps)
        items.push_back({cap, true});
    // The lower edge decides, since caps and pins may differ in size: a pin centred at y 50 ends
    // at 51.8 and is painted after a cap that ends at 50.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return a.foot.bottom() < b.foot.bottom(); });

    for (const Item &item : items) {
        if (!item.cap) {
            post(painter, item.foot.center(), stripHeight, pinHeight);
            continue;
        }
        Projection::extrude(painter, Shapes::roundedRect(item.foot, 1.2), stripHeight, capHeight, QColor(6, 6, 8),
                            QColor(34, 34, 38));
        const QRectF lid = Projection::lift(capHeight).mapRect(item.foot);
        painter.setPen(QPen(QColor(6, 6, 8), 0.8));
        painter.setBrush(Shapes::diagonal(lid, QColor(64, 64, 70), QColor(30, 30, 34)));
        painter.drawRoundedRect(lid, 1.2, 1.2);
        painter.setPen(QPen(QColor(120, 120, 128, 190), 0.7));
        painter.drawLine(lid.topLeft() + QPointF(1.2, 0.8), lid.topRight() + QPointF(-1.2, 0.8));
        painter.drawLine(lid.topLeft() + QPointF(0.8, 1.2), lid.bottomLeft() + QPointF(0.8, -1.2));
        // Open top: the tips of the pins show through two small windows.
        painter.setPen(Qt::NoPen);
        for (const QPointF &pin : pins) {
            if (!item.foot.contains(pin))
                continue;
            const QPointF hole = Projection::lift(capHeight).map(pin);
            painter.setBrush(QColor(12, 12, 14));
            painter.drawRect(Shapes::centred(hole, 2.6, 2.6));
            // The tip is shifted to the lower right but stays in its window: it reaches 0.95
            // across and 1.25 down from the centre, where the window reaches 1.3.
            painter.setBrush(QColor(200, 165, 90));
            painter.drawRect(Shapes::centred(hole + QPointF(0.3, 0.6), 1.3, 1.3));
        }
    }
}

void ConnectorPainter::usbB(QPainter &painter, const QRectF &base, double height)
{
    // Solder tabs of the shell on both sides.
    painter.setPen(QPen(QColor(110, 111, 108), 0.5));
    painter.setBrush(QColor(188, 189, 186));
    for (const double x : {base.left() - 3.0, base.right()})
        painter.drawRect(QRectF(x, base.top() + base.height() * 0.28, 3.0, 7.0));

    Projection::extrude(painter, Shapes::roundedRect(base, 1.2), 0.0, height, QColor(72, 74, 78),
                        QColor(150, 152, 157));
    // The front is laid out in fractions of the face, v pointing up from the board, so its parts
    // scale with the socket. It has to come after the extruded sides, which would cover it.
    const QTransform face = frontFace(base, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(168, 170, 174));
    painter.drawPolygon(face.map(QPolygonF(QRectF(0, 0, 1, 1))));
    const QPolygonF opening({QPointF(0.14, 0.10), QPointF(0.86, 0.10), QPointF(0.86, 0.68), QPointF(0.72, 0.86),
                             QPointF(0.28, 0.86), QPointF(0.14, 0.68)});
    painter.setPen(QPen(QColor(230, 232, 236), 0.8));
    painter.setBrush(QColor(14, 14, 16));
    painter.drawPolygon(face.map(opening));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(236, 236, 228));
    painter.drawPolygon(face.map(QPolygonF(QRectF(0.30, 0.34, 0.40, 0.28))));

    const QRectF top = Projection::lift(height).mapRect(base);
    painter.setPen(QPen(QColor(96, 98, 102), 0.6));
    painter.setBrush(Shapes::diagonal(top, QColor(226, 228, 232), QColor(142, 144, 149)));
    painter.drawRoundedRect(top, 1.2, 1.2);
    // Fine lines of the rolled sheet.
    for (int i = 1; i < static_cast<int>(top.height()); i += 2) {
        // The alpha varies by a fixed formula, so the shell looks the same in each run: 20 for i =
        // 1, 25 for i = 3, 7 for i = 5, within 6 to 28.
        painter.setPen(QPen(QColor(255, 255, 255, (i * 37) % 23 + 6), 0.5));
        painter.drawLine(QPointF(top.left() + 1.5, top.top() + i), QPointF(top.right() - 1.5, top.top() + i));
    }
    // The insulator shows at the back where the shell stops short.
    const QRectF insulator(top.left() + 1.0, top.top() + 0.5, top.width() - 2.0, top.height() * 0.16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Shapes::diagonal(insulator, QColor(236, 234, 226), QColor(196, 194, 186)));
    painter.drawRect(insulator);
    painter.setPen(QPen(QColor(70, 72, 76), 1.0));
    painter.drawLine(insulator.bottomLeft(), insulator.bottomRight());
    // Folded edges along the sides.
    painter.setBrush(Qt::NoBrush);
    for (const double x : {top.left() + 3.0, top.right() - 3.0}) {
        painter.setPen(QPen(QColor(110, 112, 116), 0.8));
        painter.drawLine(QPointF(x, insulator.bottom() + 1), QPointF(x, top.bottom() - 2));
        painter.setPen(QPen(QColor(245, 246, 248, 180), 0.6));
        painter.drawLine(QPointF(x + 0.8, insulator.bottom() + 1), QPointF(x + 0.8, top.bottom() - 2));
    }
    // Two spring fingers cut into the shell, which grip the plug.
    for (const double dx : {-13.0, 5.0}) {
        // `dx` is the left edge: at a width of 8 the fingers span -13 to -5 and 5 to 13, mirrored
        // about the middle.
        const QRectF finger(top.center().x() + dx, top.top() + top.height() * 0.52, 8.0, top.height() * 0.3);
        painter.setPen(QPen(QColor(88, 90, 94), 0.9));
        painter.setBrush(Shapes::diagonal(finger, QColor(240, 241, 244), QColor(168, 170, 174)));
        // The path stays open at the top. The fill closes it, but the pen draws no line there, so
        // the finger looks joined to the shell at that end.
        QPainterPath cut;
        cut.moveTo(finger.topLeft());
        cut.lineTo(finger.bottomLeft() - QPointF(0, 2));
        cut.quadTo(finger.bottomLeft(), finger.bottomLeft() + QPointF(2, 0));
        cut.lineTo(finger.bottomRight() - QPointF(2, 0));
        cut.quadTo(finger.bottomRight(), finger.bottomRight() - QPointF(0, 2));
        cut.lineTo(finger.topRight());
        painter.drawPath(cut);
    }
}

void ConnectorPainter::barrelJack(QPainter &painter, const QRectF &base, double height)
{
    Projection::extrude(painter, Shapes::roundedRect(base, 1.5), 0.0, height, QColor(6, 6, 8), QColor(30, 30, 33));
    const QTransform face = frontFace(base, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 33));
    painter.drawPolygon(face.map(QPolygonF(QRectF(0, 0, 1, 1))));
    QPainterPath socket;
    // The radii are fractions of the face's width and height, so the hole is round only when these
    // fit: a face 36 wide and 34 high gives 12.24 both ways. The centre pin below repeats the same
    // centre.
    socket.addEllipse(QPointF(0.5, 0.46), 0.34, 0.36);
    painter.setPen(QPen(QColor(70, 70, 76), 0.8));
    painter.setBrush(QColor(5, 5, 6));
    painter.drawPath(face.map(socket));
    QPainterPath centrePin;
    centrePin.addEllipse(QPointF(0.5, 0.46), 0.09, 0.11);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(210, 205, 190));
    painter.drawPath(face.map(centrePin));

    const QRectF top = Projection::lift(height).mapRect(base);
    painter.setPen(QPen(QColor(62, 62, 68), 0.6));
    painter.setBrush(Shapes::diagonal(top, QColor(52, 52, 57), QColor(24, 24, 27)));
    painter.drawRoundedRect(top, 1.5, 1.5);
    // Moulded step and the two ejector marks of the housing.
    const QRectF step = top.adjusted(4, top.height() * 0.3, -4, -4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(14, 14, 16), 1.0));
    painter.drawRoundedRect(step, 1.0, 1.0);
    painter.setPen(QPen(QColor(80, 80, 86, 200), 0.7));
    painter.drawRoundedRect(step.translated(0.8, 0.8), 1.0, 1.0);
    for (const double dy : {0.12, 0.62}) {
        // The marks sit at 22% and 72% of the lid. On a lid 60 high that is 13.2 and 43.2, while
        // the step starts at 18, so the first lies behind the step and the second inside it.
        const QPointF mark(top.center().x(), top.top() + top.height() * (dy + 0.1));
        painter.setPen(QPen(QColor(70, 70, 76), 0.6));
        painter.setBrush(QColor(24, 24, 27));
        painter.drawEllipse(mark, 3.2, 3.2);
    }
}
