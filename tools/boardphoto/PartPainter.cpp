/*
 * Paints parts with a body from the board upwards: metal leads first, then the side walls through
 * Projection::extrude, then the top face, then highlights and lettering. The top face is the
 * footprint put through Projection::lift, and details on it are placed from that lifted shape, not
 * from the footprint. Small helpers shared by the parts draw lettering, soft highlights, bare
 * metal and the black package. The functions that return lead rectangles also feed the drawing
 * code here, so anything else placed from them lines up with the painted leads.
 */
#include "PartPainter.h"

#include "Projection.h"
#include "Shapes.h"
#include "StrokeFont.h"

#include <QPainter>
#include <algorithm>

namespace {

const QColor tin(196, 197, 192);

// Printed or laser-marked lines of text, centred on `centre` and turned by `angle`.
void mark(QPainter &painter, QPointF centre, const QStringList &lines, double capHeight, const QColor &colour,
          double angle = 0.0)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    // Strokes are 0.16 of the letter height but never thinner than 0.7 pixels, so lettering under
    // about 4.4 pixels high does not fade away.
    painter.setPen(QPen(colour, std::max(0.7, capHeight * 0.16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const double lineStep = capHeight * 1.7;
    double y = -lineStep * (lines.size() - 1) / 2.0 - capHeight / 2.0;
    for (const QString &line : lines) {
        painter.drawPath(StrokeFont::path(line, capHeight).translated(-StrokeFont::width(line, capHeight) / 2.0, y));
        y += lineStep;
    }
    painter.restore();
}

// Gentle highlight across a top face, as from a soft box above the board.
void glint(QPainter &painter, const QRectF &face, int alpha)
{
    // The bright spot lies 30% across and 25% down the face, towards the light. It fades out at
    // 0.8 of the longer side, and past that the gradient stays transparent.
    QRadialGradient light(face.topLeft() + QPointF(face.width() * 0.3, face.height() * 0.25),
                          std::max(face.width(), face.height()) * 0.8);
    light.setColorAt(0.0, QColor(255, 255, 255, alpha));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawRect(face);
}

// Draws only the lifted face, with no side walls; its callers use it for leads and tabs 1.5 pixels
// high or less.
void metalRect(QPainter &painter, const QRectF &rect, double height)
{
    const QRectF top = Projection::lift(height).mapRect(rect);
    painter.setPen(QPen(QColor(120, 121, 116), 0.4));
    painter.setBrush(Shapes::diagonal(top, tin.lighter(120), tin.darker(130)));
    painter.drawRect(top);
}

// Black epoxy package: its sides, then its matt top face, which it returns.
QRectF moulded(QPainter &painter, const QRectF &body, double height, double radius)
{
    Projection::extrude(painter, Shapes::roundedRect(body, radius), 0.0, height, QColor(10, 10, 12),
                        QColor(32, 32, 36));
    const QRectF top = Projection::lift(height).mapRect(body);
    painter.setPen(QPen(QColor(68, 68, 74), 0.6));
    painter.setBrush(Shapes::diagonal(top, QColor(48, 48, 53), QColor(29, 29, 32)));
    painter.drawRoundedRect(top, radius, radius);
    return top;
}

} // namespace

void PartPainter::relay(QPainter &painter, const QRectF &base, double height, const QStringList &marking)
{
    Projection::extrude(painter, Shapes::roundedRect(base, 2.5), 0.0, height, QColor(8, 20, 55), QColor(30, 60, 130));
    const QRectF top = Projection::lift(height).mapRect(base);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Shapes::diagonal(top, QColor(62, 110, 198), QColor(36, 72, 150)));
    painter.drawRoundedRect(top, 2.5, 2.5);
    // The outline runs from a light to a dark tone across the diagonal, which makes the rim look
    // bevelled under light from the upper left.
    painter.setPen(QPen(QBrush(Shapes::diagonal(top, QColor(160, 195, 250, 210), QColor(10, 22, 60, 200))), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(top.adjusted(0.5, 0.5, -0.5, -0.5), 2.2, 2.2);
    glint(painter, top.adjusted(1, 1, -1, -1), 40);
    mark(painter, top.center() + QPointF(0, -1), marking, top.height() * 0.14, QColor(226, 232, 244, 220));
    // The moulded pin-1 arrow in the corner.
    QPainterPath arrow;
    const QPointF corner = top.topLeft() + QPointF(5, 5);
    arrow.moveTo(corner);
    arrow.lineTo(corner + QPointF(5, 0));
    arrow.lineTo(corner + QPointF(0, 5));
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(215, 225, 245, 200));
    painter.drawPath(arrow);
}

void PartPainter::dip(QPainter &painter, const QRectF &body, double height, const std::vector<QPointF> &pads,
                      const QString &marking)
{
    // Legs leave the body at 40% of its height, so their upper part is mapped with this lift while
    // the pad itself stays on the board.
    const QTransform shoulder = Projection::lift(height * 0.4);
    for (const QPointF &pad : pads) {
        // A pad left of the body's centre gets a leg from the left side, any other one from the
        // right side. The choice uses x alone, so the two rows of pads must run down the picture.
        const QPointF edge(pad.x() < body.center().x() ? body.left() : body.right(), pad.y());
        QPainterPath leg;
        leg.moveTo(shoulder.map(edge));
        leg.lineTo(shoulder.map(pad));
        leg.lineTo(pad);
        painter.setPen(QPen(QColor(150, 151, 147), 2.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(leg);
        // A thin light line over the wide dark one, moved half a pixel to the upper left, makes
        // the flat leg look rounded.
        painter.setPen(QPen(QColor(225, 226, 222), 0.9, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(leg.translated(-0.5, -0.5));
    }
    // The body comes after the legs so that it covers their inner ends.
    const QRectF top = moulded(painter, body, height, 1.5);
    const QPointF dimple = top.topLeft() + QPointF(4.5, 4.5);
    painter.setPen(QPen(QColor(78, 78, 84), 0.7));
    painter.setBrush(QColor(22, 22, 25));
    painter.drawEllipse(dimple, 2.0, 2.0);
    mark(painter, top.center() + QPointF(2, 1), {marking}, std::min(top.height(), top.width()) * 0.2,
         QColor(150, 150, 156, 210));
}

void PartPainter::chip(QPainter &painter, const QRectF &body, Chip kind, const QString &marking)
{
    constexpr double height = 3.0;
    // The longer side decides where the two terminals go; a square body counts as lying across.
    const bool across = body.width() >= body.height();
    const QRectF top = Projection::lift(height).mapRect(body);
    Projection::extrude(painter, Shapes::roundedRect(body, 0.6), 0.0, height, QColor(60, 60, 58), QColor(90, 90, 86));
    const QColor face = kind == Chip::Resistor ? QColor(28, 28, 30) : QColor(176, 140, 96);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Shapes::diagonal(top, face.lighter(125), face.darker(110)));
    painter.drawRect(top);
    // Each metal end takes 22% of the length: on a lifted face 20 by 10 the ends are 4.4 wide and
    // leave 11.2 of the body colour between them.
    const double endLength = (across ? top.width() : top.height()) * 0.22;
    const QRectF first = across ? QRectF(top.left(), top.top(), endLength, top.height())
                                : QRectF(top.left(), top.top(), top.width(), endLength);
    const QRectF second =
        across ? first.translated(top.width() - endLength, 0) : first.translated(0, top.height() - endLength);
    for (const QRectF &end : {first, second}) {
        painter.setBrush(Shapes::diagonal(end, QColor(232, 232, 228), QColor(150, 150, 146)));
        painter.drawRect(end);
    }
    // The letter height follows the shorter side and the text turns with an upright chip, so it
    // runs along the part in both positions.
    if (!marking.isEmpty())
        mark(painter, top.center(), {marking}, std::min(top.width(), top.height()) * 0.45, QColor(214, 214, 208, 220),
             across ? 0.0 : 90.0);
}

// Builds up to four rows with one shared helper, in the order top, bottom, left, right. Each
// rectangle touches the body's edge and reaches outwards by `reach`. Without `fourSides` only the
// two longer sides get leads, and a square body gets them at top and bottom.
std::vector<QRectF> PartPainter::leads(const QRectF &body, int perSide, double reach, bool fourSides)
{
    std::vector<QRectF> result;
    const bool wide = body.width() >= body.height();
    auto row = [&](double length, auto place) {
        // Lead centres are spread over the middle 80% of the side, which keeps the corners free.
        // Eight leads on a side of 100 span 80, so the pitch is about 11.4 and each lead is about
        // 5.1 wide.
        const double span = length * 0.8;
        const double pitch = perSide > 1 ? span / (perSide - 1) : 0.0;
        // Leads take 45% of the pitch, leaving wider gaps than metal; the floor of 1.2 pixels
        // applies once the pitch falls below about 2.7.
        const double width = std::max(1.2, (perSide > 1 ? pitch : length) * 0.45);
        for (int i = 0; i < perSide; ++i)
            result.push_back(place(-span / 2 + i * pitch, width));
    };
    if (fourSides || wide) {
        row(body.width(), [&](double offset, double w) {
            return QRectF(body.center().x() + offset - w / 2, body.top() - reach, w, reach);
        });
        row(body.width(), [&](double offset, double w) {
            return QRectF(body.center().x() + offset - w / 2, body.bottom(), w, reach);
        });
    }
    // The side rows use the body's height, so on a quad package that is not square their pitch
    // differs from that of the top and bottom rows.
    if (fourSides || !wide) {
        row(body.height(), [&](double offset, double w) {
            return QRectF(body.left() - reach, body.center().y() + offset - w / 2, reach, w);
        });
        row(body.height(), [&](double offset, double w) {
            return QRectF(body.right(), body.center().y() + offset - w / 2, reach, w);
        });
    }
    return result;
}

void PartPainter::gullWing(QPainter &painter, const QRectF &body, double height, int perSide, double reach,
                           bool fourSides, const QStringList &marking)
{
    for (const QRectF &lead : leads(body, perSide, reach, fourSides))
        metalRect(painter, lead, 1.5);
    const QRectF top = moulded(painter, body, height, 1.0);
    // The pin-1 dimple grows with the package but keeps a least radius of 1. A shorter side of 60
    // gives radius 5.2, with its centre 11.4 from both edges of the corner.
    const double dimple = std::min(top.width(), top.height()) * 0.07 + 1.0;
    painter.setPen(QPen(QColor(80, 80, 86), 0.7));
    painter.setBrush(QColor(20, 20, 23));
    painter.drawEllipse(top.topLeft() + QPointF(dimple * 2.2, dimple * 2.2), dimple, dimple);
    glint(painter, top, 14);
    mark(painter, top.center(), marking, std::min(top.width(), top.height()) * 0.13, QColor(150, 150, 156, 215));
}

void PartPainter::crystal(QPainter &painter, const QRectF &base, double height, const QString &marking)
{
    // Half the shorter side as the corner radius gives the can fully round ends.
    const double radius = std::min(base.width(), base.height()) / 2.0;
    Projection::extrude(painter, Shapes::roundedRect(base, radius), 0.0, height, QColor(80, 81, 85),
                        QColor(165, 166, 170));
    const QRectF top = Projection::lift(height).mapRect(base);
    painter.setPen(QPen(QColor(90, 91, 95), 0.6));
    painter.setBrush(Shapes::diagonal(top, QColor(232, 233, 236), QColor(138, 139, 144)));
    painter.drawRoundedRect(top, radius, radius);
    painter.setPen(QPen(QColor(120, 121, 126), 0.8));
    painter.setBrush(Qt::NoBrush);
    // The inner line follows the pressed rim. Its radius shrinks by the same 2.2 as the rectangle,
    // so both outlines stay parallel; the can has to be more than 4.4 wide for that.
    painter.drawRoundedRect(top.adjusted(2.2, 2.2, -2.2, -2.2), radius - 2.2, radius - 2.2);
    const bool upright = base.height() > base.width();
    mark(painter, top.center(), {marking}, radius * 0.5, QColor(60, 60, 64, 220), upright ? 90.0 : 0.0);
}

void PartPainter::electrolytic(QPainter &painter, QPointF centre, double radius, double height)
{
    QPainterPath can;
    can.addEllipse(centre, radius, radius);
    Projection::extrude(painter, can, 0.0, height, QColor(10, 16, 48), QColor(32, 50, 122));
    // The minus stripe printed on the sleeve, on the side towards the viewer's left.
    QPainterPath stripe;
    stripe.moveTo(centre);
    // Qt counts angles anticlockwise from three o'clock, so starting at 150 and sweeping 60
    // degrees centres the wedge on 180, the left side.
    stripe.arcTo(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), 150, 60);
    stripe.closeSubpath();
    // The stripe starts 5% up, leaving a band of plain sleeve at the foot. It must follow the
    // can's own walls, which would otherwise paint over it.
    Projection::extrude(painter, stripe, height * 0.05, height, QColor(110, 115, 130), QColor(190, 195, 210));
    const QTransform top = Projection::lift(height);
    const QPointF lid = top.map(centre);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 60, 140));
    painter.drawPath(top.map(can));
    painter.setBrush(QColor(200, 205, 218));
    painter.drawPath(top.map(stripe));
    // The metal disc covers the inner 80% of the lid. The wedge was drawn right to the centre, so
    // only its end on the sleeve's rim still shows.
    const double disc = radius * 0.8;
    QRadialGradient metal(lid - QPointF(disc * 0.35, disc * 0.35), disc * 1.4);
    metal.setColorAt(0.0, QColor(236, 237, 240));
    metal.setColorAt(1.0, QColor(130, 132, 138));
    painter.setPen(QPen(QColor(90, 92, 98), 0.7));
    painter.setBrush(metal);
    painter.drawEllipse(lid, disc, disc);
    // Scored vent: a cross pressed into the lid.
    for (const QPointF &arm : {QPointF(disc * 0.62, 0), QPointF(0, disc * 0.62)}) {
        painter.setPen(QPen(QColor(95, 97, 104), 1.1, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(lid - arm, lid + arm);
        // A light copy moved down and to the right acts as the lit far wall of the groove, so the
        // cross looks sunk in, not raised.
        painter.setPen(QPen(QColor(245, 245, 248, 170), 0.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(lid - arm + QPointF(0.7, 0.7), lid + arm + QPointF(0.7, 0.7));
    }
}

// Returns the tab first, then the three leads from left to right. All of them reach 6 pixels past
// the body and 1 pixel under it, so no gap shows once the body is painted on top. A body 30 wide
// gets a tab of 16.5 and leads centred at -9.9, 0 and 9.9 from its middle.
std::vector<QRectF> PartPainter::regulatorLeads(const QRectF &body)
{
    const double tabWidth = body.width() * 0.55;
    std::vector<QRectF> result{QRectF(body.center().x() - tabWidth / 2, body.top() - 6.0, tabWidth, 7.0)};
    for (int i = -1; i <= 1; ++i)
        result.emplace_back(body.center().x() + i * body.width() * 0.33 - 1.6, body.bottom() - 1.0, 3.2, 7.0);
    return result;
}

void PartPainter::regulator(QPainter &painter, const QRectF &body, double height, const QString &marking)
{
    for (const QRectF &lead : regulatorLeads(body))
        metalRect(painter, lead, 1.5);
    const QRectF top = moulded(painter, body, height, 1.0);
    glint(painter, top, 14);
    mark(painter, top.center(), {marking}, top.height() * 0.3, QColor(150, 150, 156, 215));
}

void PartPainter::diode(QPainter &painter, const QRectF &body, double height)
{
    const double tab = body.height() * 0.6;
    // Each tab is 4 wide, with 3 pixels outside the body and 1 hidden beneath it.
    metalRect(painter, QRectF(body.left() - 3.0, body.center().y() - tab / 2, 4.0, tab), 1.2);
    metalRect(painter, QRectF(body.right() - 1.0, body.center().y() - tab / 2, 4.0, tab), 1.2);
    const QRectF top = moulded(painter, body, height, 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(175, 176, 180));
    // The band covers 12% to 24% of the width from the left, and stays half a pixel inside the top
    // and bottom so the package outline remains visible.
    painter.drawRect(QRectF(top.left() + top.width() * 0.12, top.top() + 0.5, top.width() * 0.12, top.height() - 1.0));
}

void PartPainter::sticker(QPainter &painter, const QRectF &area, const QString &serial)
{
    // Moving the origin to the centre first makes the label turn about its own middle. Everything
    // below is therefore measured from the centre, not in photograph pixels.
    painter.translate(area.center());
    painter.rotate(-1.6);
    const QRectF paper(-area.width() / 2, -area.height() / 2, area.width(), area.height());
    painter.setPen(QPen(QColor(150, 150, 140), 0.5));
    painter.setBrush(Shapes::diagonal(paper, QColor(246, 245, 238), QColor(214, 213, 204)));
    painter.drawRect(paper);
    // Bars from the digits of the serial, so the code belongs to the number.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(24, 24, 26));
    const double barTop = paper.top() + 2.5;
    const double barHeight = paper.height() * 0.55;
    double x = paper.left() + 4.0;
    int index = 0;
    // Bars are at most 1.9 wide and start before the last 5 pixels, so they end inside the paper.
    // Each step moves on by at least 1.5, which ends the loop.
    while (x < paper.right() - 5.0) {
        // The serial is repeated until the label is full, so it must hold at least one character.
        // Adding index * 7 makes a repeated digit give different bars. A leading '4' has code 52:
        // 52 % 3 is 1, giving a bar of 1.3, and 52 / 3 is odd, giving a gap of 1.5.
        const int code = serial.at(index % serial.size()).unicode() + index * 7;
        const double width = 0.7 + (code % 3) * 0.6;
        painter.drawRect(QRectF(x, barTop, width, barHeight));
        x += width + 0.8 + ((code / 3) % 2) * 0.7;
        ++index;
    }
    mark(painter, QPointF(0, paper.bottom() - paper.height() * 0.2), {serial}, paper.height() * 0.2,
         QColor(30, 30, 32));
}

void PartPainter::led(QPainter &painter, QPointF centre, double radius, double height)
{
    const double flangeHeight = height * 0.14;
    // The dome takes the top 0.7 radius of the height. With radius 10 and height 30 the flange
    // ends at 4.2 and the straight wall at 23; a part lower than about 0.8 of its radius would
    // leave no wall between them.
    const double domeStart = height - radius * 0.7;
    QPainterPath flange;
    flange.addEllipse(centre, radius * 1.16, radius * 1.16);
    QPainterPath cut;
    // The cut reaches from 1.2 to 0.92 radii left of the centre. With radius 10 the flange of 11.6
    // thus ends in a straight edge at 9.2, while its other sides keep their curve.
    cut.addRect(QRectF(centre.x() - radius * 1.2, centre.y() - radius * 1.2, radius * 0.28, radius * 2.4));
    flange = flange.subtracted(cut);
    Projection::extrude(painter, flange, 0.0, flangeHeight, QColor(30, 95, 40), QColor(80, 160, 75));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(110, 190, 100, 235));
    painter.drawPath(Projection::lift(flangeHeight).map(flange));

    QPainterPath body;
    body.addEllipse(centre, radius, radius);
    Projection::extrude(painter, body, flangeHeight, domeStart, QColor(45, 135, 50), QColor(110, 205, 100));
    // The dome: rings shrinking towards the top.
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        // The square of t keeps the rings wide at first and narrows them faster near the top, as
        // on a rounded dome: the factor is 1 at the start, about 0.86 halfway and 0.45 at the
        // crown.
        const double ring = radius * (1.0 - 0.55 * t * t);
        const QPointF at = Projection::lift(domeStart + (height - domeStart) * t).map(centre);
        painter.setBrush(QColor::fromRgbF(0.25 + 0.35 * t, 0.62 + 0.25 * t, 0.25 + 0.25 * t));
        painter.drawEllipse(at, ring, ring);
    }
    const QPointF crown = Projection::lift(height).map(centre);
    QRadialGradient die(crown, radius * 0.75);
    die.setColorAt(0.0, QColor(245, 255, 235));
    die.setColorAt(0.35, QColor(170, 255, 150, 230));
    die.setColorAt(1.0, QColor(100, 230, 90, 0));
    painter.setBrush(die);
    painter.drawEllipse(crown, radius * 0.75, radius * 0.75);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.drawEllipse(crown + QPointF(-radius * 0.42, -radius * 0.42), radius * 0.2, radius * 0.14);

    // Glow of the lit LED spilling onto the board around it.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    QRadialGradient glow(crown, radius * 3.0);
    glow.setColorAt(0.0, QColor(60, 120, 50, 110));
    glow.setColorAt(0.4, QColor(30, 70, 25, 50));
    glow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setBrush(glow);
    painter.drawEllipse(crown, radius * 3.0, radius * 3.0);
}
