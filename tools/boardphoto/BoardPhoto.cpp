/*
 * Draws a picture of a relay board from code: the constructor lays out the parts, and render()
 * paints them and then filters the pixels to look like a photograph. Placement fills four shared
 * stores: copper, silk, the scene of raised parts, and the list of occupied areas. The stitching
 * vias come last because they go where the occupied list and the copper leave room. Positions come
 * from small helper functions, so methods that meet at a pin or lead compute the same point
 * independently. The random generator has a fixed seed, and placement draws from it, so adding or
 * reordering chips shifts the later draws.
 */
#include "BoardPhoto.h"

#include "ConnectorPainter.h"
#include "ImageFilters.h"
#include "Projection.h"
#include "ShadowLayer.h"
#include "Shapes.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr QSize photoSize(600, 615);
constexpr QRectF boardArea(28, 26, 558, 550);

// Where the guide's highlight circles lie over the photograph.
constexpr QRectF powerJumperArea(320, 512, 49, 65);
constexpr QRectF usbArea(245, 512, 73, 73);
constexpr QRectF powerJackArea(424, 496, 65, 97);
constexpr QRectF outputHeaderArea(528, 120, 41, 385);
constexpr QRectF ledArea(136, 504, 73, 89);
constexpr QRectF inputHeaderArea(56, 96, 41, 257);
constexpr QRectF filterArea(272, 72, 49, 233);

constexpr double pitch = 14.0; // 0.1 inch
constexpr double signalWidth = 1.6;
constexpr double powerWidth = 4.0;

// Heights above the board, in the same pixels.
constexpr double shroudHeight = 48.0;
constexpr double shroudWidth = 36.0;
constexpr double relayHeight = 46.0;
constexpr double dipHeight = 20.0;
constexpr double quadHeight = 8.0;
constexpr double smallOutlineHeight = 9.0;
constexpr double crystalHeight = 20.0;
constexpr double bulkCapHeight = 40.0;
constexpr double usbHeight = 58.0;
constexpr double jackHeight = 58.0;
constexpr double ledHeight = 40.0;
constexpr double ledRadius = 13.5;

// One row for each of the 16 channels and a last row for their common return.
constexpr int inputRows = 17;
constexpr int outputRows = 25;
constexpr int channels = 16;
constexpr double optoColumnX[2] = {155.0, 222.0};
// The optocoupler body is 34 wide, so pads 21 from its centre sit 4 outside its edge.
constexpr double optoPadOffset = 21.0;
constexpr double resistorX = 113.0;
constexpr double filterCapX = 266.0;
constexpr double relayColumnX[2] = {336.0, 428.0};

// The filter jumpers that carry a cap in the photograph.
constexpr int cappedFilters[] = {0, 1, 2, 3, 8, 9, 12, 13};

// Pin of a shrouded two-row header whose whole body, as seen, fills `area`.
QPointF headerPin(const QRectF &area, int rows, int row, int column)
{
    // footFor() takes the centre of the area as seen back to board level, so the pins move when
    // shroudHeight changes. The two columns lie 7 either side of that foot; with 17 rows the
    // offsets down the header run from -112 to 112.
    return Projection::footFor(area.center(), shroudHeight)
        + QPointF((column - 0.5) * pitch, (row - (rows - 1) / 2.0) * pitch);
}

QPointF inputPin(int row, int column) { return headerPin(inputHeaderArea, inputRows, row, column); }

QPointF outputPin(int row, int column) { return headerPin(outputHeaderArea, outputRows, row, column); }

QPointF filterPin(int row, int column)
{
    // The even number of rows puts the centre between two of them: row 7 lies 7 above it, row 8
    // lies 7 below, and the ends are 105 away.
    return Projection::footFor(filterArea.center(), ConnectorPainter::capHeight * 0.75)
        + QPointF((column - 0.5) * pitch, (row - (channels - 1) / 2.0) * pitch);
}

// Rows are 30 apart, from y = 124 to 334 for the eight rows in use.
QPointF optoCentre(int row, int column) { return QPointF(optoColumnX[column], 124.0 + 30.0 * row); }

// Relays 37 high at a step of 45 leave a gap of 8 between rows, which placeOutputHeader() uses for
// a trace.
QRectF relayBase(int row, int column) { return QRectF(relayColumnX[column], 56.0 + 45.0 * row, 72.0, 37.0); }

QRectF controllerBody() { return Shapes::centred(QPointF(205, 420), 44, 44); }

QRectF driverBody(int index) { return Shapes::centred(QPointF(index == 0 ? 370.0 : 458.0, 446.0), 56, 26); }

// Worked out afresh from the body on each call, so the drivers, the USB socket and the LED can
// route to the controller without placeController() having run first.
std::vector<QRectF> controllerLeads() { return PartPainter::leads(controllerBody(), 11, 6.0, true); }

// Lead i of a side, counted left to right or top to bottom; the order of
// PartPainter::leads is top, bottom, left, right.
QPointF leadTip(const std::vector<QRectF> &leads, int perSide, int side, int index)
{
    // Sides are stored one after the other: with 11 leads a side, side 2 index 4 is entry 26. at()
    // throws if the side or index does not fit the list, as it would for side 2 of a part with
    // leads on two sides only.
    const QRectF lead = leads.at(static_cast<size_t>(side * perSide + index));
    switch (side) {
    case 0:
        return QPointF(lead.center().x(), lead.top());
    case 1:
        return QPointF(lead.center().x(), lead.bottom());
    case 2:
        return QPointF(lead.left(), lead.center().y());
    default:
        return QPointF(lead.right(), lead.center().y());
    }
}

} // namespace

BoardPhoto::BoardPhoto() : random(0x5EED16u), pcb(boardArea)
{
    // Nearly all the order here is free as far as positions go, but it fixes the sequence of
    // random draws. placeStitchingVias() must stay last: a part, label or trace added after it
    // could end up on top of a via.
    placeInputSide();
    placeFilterJumpers();
    placeRelays();
    placeOutputHeader();
    placeController();
    placeDrivers();
    placePowerSupply();
    placeUsbConnector();
    placePowerJumper();
    placePowerJack();
    placeLed();
    placeLegend();
    placeSerialLabel();
    placeStitchingVias();
}

QImage BoardPhoto::render()
{
    // A new QImage holds undefined pixels, so the table is painted over the full photo rectangle
    // before anything else.
    QImage image(photoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    pcb.table(painter, QRectF(QPointF(0, 0), photoSize), random);
    ShadowLayer boardShadow(photoSize);
    boardShadow.cast(pcb.outline(), 22.0);
    painter.drawImage(0, 0, boardShadow.overlay(5, 0.7));

    // From here the flat board is built up in layers, each painted over the one before: laminate,
    // copper, mask texture, sheen, silk, then the pads, so bare pads cover any silk that crosses
    // them. The holes and the board edge come after.
    pcb.laminate(painter);
    copper.paintCopper(painter, pcb.pourArea());
    pcb.maskTexture(painter, random);
    pcb.sheen(painter);
    silk.paint(painter);
    copper.paintPads(painter);
    for (const QPointF &corner : {QPointF(52, 50), QPointF(562, 50), QPointF(52, 552), QPointF(562, 552)})
        PcbPainter::mountingHole(painter, corner, 12.5);
    pcb.edge(painter);

    // Part shadows go on as one overlay once the flat board is complete and before any part is
    // painted, so they darken the board and never the parts.
    ShadowLayer partShadows(photoSize);
    scene.castShadows(partShadows);
    painter.drawImage(0, 0, partShadows.overlay(3, 0.6));
    scene.paint(painter);
    PcbPainter::dust(painter, QRectF(QPointF(0, 0), photoSize), random);
    // The filters change the image directly, so the painter has to be finished with it first.
    painter.end();

    ImageFilters::light(image);
    ImageFilters::soften(image, 0.45);
    ImageFilters::grain(image, random, 2.4);
    return image;
}

void BoardPhoto::addPart(const QRectF &footprint, double height, Scene::Paint paint)
{
    scene.add(Shapes::rect(footprint), height, std::move(paint));
    // Reserves both the footprint and the place where the top appears after the lift for this
    // height, together with the span between them. A via inside that rectangle could be half
    // hidden by the part.
    occupied.push_back(footprint.united(Projection::lift(height).mapRect(footprint)));
}

void BoardPhoto::addChip(QPointF centre, bool across, PartPainter::Chip kind, const QString &marking)
{
    // Pick-and-place leaves chips a little off their pads.
    const QPointF placed = centre + QPointF(random.uniform(-0.6, 0.6), random.uniform(-0.5, 0.5));
    const QRectF body = across ? Shapes::centred(placed, 11, 6.5) : Shapes::centred(placed, 6.5, 11);
    // Pads stay at the nominal centre while the body is shifted. Each is centred 4.5 from the
    // middle and 4.5 long, so it covers 2.25 to 6.75; callers end their traces at 5.5, which lands
    // on the pad.
    const QPointF end = across ? QPointF(4.5, 0) : QPointF(0, 4.5);
    for (const QPointF &at : {centre - end, centre + end})
        copper.padRect(across ? Shapes::centred(at, 4.5, 7.5) : Shapes::centred(at, 7.5, 4.5));
    // The closure runs later, from render(), so it has to copy the body, kind and marking;
    // references to these locals would dangle by then. The other paint closures copy for the same
    // reason.
    addPart(body, 3.0, [=](QPainter &painter) { PartPainter::chip(painter, body, kind, marking); });
}

void BoardPhoto::addLeadPads(const std::vector<QRectF> &leads)
{
    for (const QRectF &lead : leads)
        copper.padRect(lead.adjusted(-0.5, -0.5, 0.5, 0.5));
}

void BoardPhoto::label(QPointF centre, const QString &text, double capHeight, double angle)
{
    // silk.text() returns the area of the text, which is kept with a margin of 1 so that no
    // stitching via is drilled through a label.
    occupied.push_back(silk.text(centre, text, capHeight, angle).adjusted(-1, -1, 1, 1));
}

QRectF BoardPhoto::placeBoxHeader(const QRectF &area, int rows, ConnectorPainter::Side keySide)
{
    // The length covers the rows plus 10 beyond each end pin: 17 rows give 16 * 14 + 20 = 244, 25
    // rows give 356. Callers use the returned shroud to place their labels.
    const QRectF shroud =
        Shapes::centred(Projection::footFor(area.center(), shroudHeight), shroudWidth, (rows - 1) * pitch + 20);
    std::vector<QPointF> pins;
    for (int row = 0; row < rows; ++row) {
        pins.push_back(headerPin(area, rows, row, 0));
        pins.push_back(headerPin(area, rows, row, 1));
    }
    addPart(shroud, shroudHeight,
            [=](QPainter &painter) { ConnectorPainter::boxHeader(painter, shroud, shroudHeight, pins, keySide); });
    silk.line(Shapes::rect(shroud.adjusted(-2.5, -2.5, 2.5, 2.5)));
    return shroud;
}

void BoardPhoto::placeInputSide()
{
    const QRectF shroud = placeBoxHeader(inputHeaderArea, inputRows, ConnectorPainter::Side::Right);
    label(QPointF(shroud.left() - 8, inputPin(0, 0).y()), QStringLiteral("1"), 5);
    // With two pins to a row, the column 0 pin of row r has number 2r + 1, so row 16 is pin 33.
    label(QPointF(shroud.left() - 8, inputPin(inputRows - 1, 0).y()), QStringLiteral("33"), 5);
    label(QPointF(41, shroud.center().y()), QStringLiteral("INPUTS  J1"), 7, -90);

    // The common return of the inputs dives to the bottom layer.
    const QPointF common = inputPin(inputRows - 1, 1);
    copper.trace(CopperLayer::route({common, QPointF(resistorX, common.y())}), 3.0);
    copper.via(QPointF(resistorX, common.y()));

    // Each input: header pin, series resistor, then the LED of its optocoupler;
    // even channels go to the left column, odd ones under it to the right column.
    for (int channel = 0; channel < channels; ++channel) {
        const int row = channel / 2;
        const bool leftColumn = channel % 2 == 0;
        const QPointF opto = optoCentre(row, 0);
        // An offset of 7 matches the pad rows of the optocoupler. Channel 4 belongs to row 2,
        // centre 184, and gets y = 177, level with the upper left pad, so its trace runs straight
        // across; channel 5 gets 191.
        const double y = opto.y() + (leftColumn ? -7.0 : 7.0);
        addChip(QPointF(resistorX, y), true, PartPainter::Chip::Resistor, QStringLiteral("472"));
        copper.trace(CopperLayer::route({inputPin(channel, 1), QPointF(resistorX - 5.5, y)}), signalWidth);
        const QPointF out(resistorX + 5.5, y);
        if (leftColumn) {
            copper.trace(CopperLayer::route({out, QPointF(opto.x() - optoPadOffset, y)}), signalWidth);
        } else {
            // The right column's upper left pad, the same point placeOptocoupler() computes as
            // pads[0]. The trace passes along the centre line of the left optocoupler, 7 from its
            // pad rows. For channel 1 the points are (118.5, 131), (125.5, 124), (194, 124) and
            // (201, 117).
            const QPointF anode = optoCentre(row, 1) + QPointF(-optoPadOffset, -7.0);
            copper.trace(
                CopperLayer::route({out, QPointF(out.x() + 7.0, opto.y()), QPointF(anode.x() - 7.0, opto.y()), anode}),
                signalWidth);
        }
    }
    for (int row = 0; row < channels / 2; ++row) {
        placeOptocoupler(row, 0);
        placeOptocoupler(row, 1);
    }
}

void BoardPhoto::placeOptocoupler(int row, int column)
{
    const QPointF centre = optoCentre(row, column);
    const double left = centre.x() - optoPadOffset;
    const double right = centre.x() + optoPadOffset;
    // The order matters to the traces below: upper left, lower left, upper right, lower right.
    const std::vector<QPointF> pads{QPointF(left, centre.y() - 7), QPointF(left, centre.y() + 7),
                                    QPointF(right, centre.y() - 7), QPointF(right, centre.y() + 7)};
    for (const QPointF &pad : pads)
        copper.padRound(pad, 3.3);
    const QRectF body = Shapes::centred(centre, 34, 24);
    addPart(body, dipHeight,
            [=](QPainter &painter) { PartPainter::dip(painter, body, dipHeight, pads, QStringLiteral("817")); });

    // Cathode to the common return underneath, emitter into the ground pour.
    const QPointF cathodeVia(left - 8, centre.y() + 15);
    copper.trace(CopperLayer::route({pads[1], cathodeVia}), signalWidth);
    copper.via(cathodeVia);
    copper.trace(CopperLayer::route({pads[3], pads[3] + QPointF(7, 0)}), signalWidth);

    // Collector to its filter capacitor: directly from the right column, by
    // way of the bottom layer from the left one.
    const int channel = 2 * row + (column == 0 ? 0 : 1);
    // The left pad of the capacitor that placeFilterJumpers() puts on this channel's row.
    const QPointF capacitor(filterCapX - 5.5, filterPin(channel, 0).y());
    if (column == 1) {
        copper.trace(CopperLayer::route({pads[2], capacitor}), signalWidth);
    } else {
        // Two vias with no copper drawn between them: the stretch from here to the capacitor is
        // out of sight on the other side, so it can pass the right column without crossing
        // anything visible.
        const QPointF down(right + 7, centre.y() - 14);
        copper.trace(CopperLayer::route({pads[2], down}), signalWidth);
        copper.via(down);
        const QPointF up(capacitor.x() - 11.5, capacitor.y());
        copper.via(up);
        copper.trace(CopperLayer::route({up, capacitor}), signalWidth);
    }
}

void BoardPhoto::placeFilterJumpers()
{
    std::vector<QPointF> pins;
    for (int row = 0; row < channels; ++row) {
        pins.push_back(filterPin(row, 0));
        pins.push_back(filterPin(row, 1));
        const QPointF capacitor(filterCapX, filterPin(row, 0).y());
        addChip(capacitor, true, PartPainter::Chip::Capacitor, QString());
        copper.trace(CopperLayer::route({capacitor + QPointF(5.5, 0), filterPin(row, 0)}), signalWidth);
    }
    // A cap is 26.5 wide, enough to cover both pins of a row, but only 12 high, so caps on
    // neighbouring rows, 14 apart, leave a gap of 2.
    std::vector<QRectF> caps;
    for (const int row : cappedFilters)
        caps.push_back(Shapes::centred((filterPin(row, 0) + filterPin(row, 1)) / 2, pitch + 12.5, 12.0));
    const QPointF middle = (filterPin(0, 0) + filterPin(channels - 1, 1)) / 2;
    const QRectF strip = Shapes::centred(middle, 2 * pitch, channels * pitch);
    for (const QPointF &pin : pins)
        copper.padRound(pin, 3.0);
    addPart(strip, 26.0, [=](QPainter &painter) { ConnectorPainter::pinStrip(painter, strip, pins, caps); });
    silk.line(Shapes::rect(strip.adjusted(-2, -2, 2, 2)));
    label(QPointF(middle.x(), strip.bottom() + 9), QStringLiteral("FILTER"), 6);
}

void BoardPhoto::placeRelays()
{
    const QStringList marking{QStringLiteral("05VDC"), QStringLiteral("1A 30VDC")};
    for (int row = 0; row < channels / 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QRectF base = relayBase(row, column);
            addPart(base, relayHeight,
                    [=](QPainter &painter) { PartPainter::relay(painter, base, relayHeight, marking); });
            silk.line(Shapes::rect(base.adjusted(-2, -2, 2, 2)));
            // Numbers run down the left column as K1 to K8 and down the right as K9 to K16: row 2
            // of the right column is 2 + 1 + 8 = 11.
            const int number = row + 1 + column * channels / 2;
            // Both labels share the 20 wide space between the columns, the left relay's at x =
            // 413.5 and the right relay's at 422.5.
            const double x = column == 0 ? base.right() + 5.5 : base.left() - 5.5;
            label(QPointF(x, base.center().y()), QStringLiteral("K%1").arg(number), 5, -90);
        }
    }
}

void BoardPhoto::placeOutputHeader()
{
    const QRectF shroud = placeBoxHeader(outputHeaderArea, outputRows, ConnectorPainter::Side::Left);
    label(QPointF(577, shroud.center().y()), QStringLiteral("OUTPUTS  J2"), 7, 90);

    // Relay contacts: two from each right-hand relay, one from each left-hand
    // relay through the gap below it. Each takes the next free header pin
    // within a short jog; the rest go through the board.
    std::vector<QPointF> contacts;
    for (int row = 0; row < channels / 2; ++row) {
        const QRectF right = relayBase(row, 1);
        contacts.emplace_back(right.right() - 4, right.top() + 9);
        contacts.emplace_back(right.right() - 4, right.top() + 28);
        // The middle of the gap of 8 under the right-hand relay, so the trace from the left-hand
        // relay clears the bodies above and below it.
        contacts.emplace_back(relayBase(row, 0).right() - 4, right.bottom() + 4);
    }
    // The matching below moves through the pins in one direction only, so it needs the contacts
    // from top to bottom.
    std::stable_sort(contacts.begin(), contacts.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    // The sideways room between relays and pins, less 5. A contact takes a pin only if it lies no
    // further up or down than this, so a jog is never taller than it is wide.
    const double reach = outputPin(0, 0).x() - relayBase(0, 1).right() - 5;
    int next = 0;
    for (const QPointF &contact : contacts) {
        // Passes over pins too far above this contact. As next never goes back, no pin is given
        // out twice and the traces keep the order of their contacts, so they do not cross. A
        // contact whose next pin is too far below ends in a via and leaves that pin for a later
        // contact.
        while (next < outputRows && outputPin(next, 0).y() < contact.y() - reach)
            ++next;
        const QPointF exit(relayBase(0, 1).right() + 1, contact.y());
        if (next < outputRows && outputPin(next, 0).y() <= contact.y() + reach) {
            copper.trace(CopperLayer::route({contact, exit, outputPin(next, 0)}), signalWidth);
            ++next;
        } else {
            const QPointF through(exit.x() + 9, contact.y());
            copper.trace(CopperLayer::route({contact, through}), signalWidth);
            copper.via(through);
        }
    }
    // Remaining pins are grounds, tied into the pour.
    for (; next < outputRows; ++next)
        copper.trace(CopperLayer::route({outputPin(next, 0), outputPin(next, 0) - QPointF(24, 0)}), signalWidth);
}

void BoardPhoto::placeController()
{
    const QRectF body = controllerBody();
    const std::vector<QRectF> leads = controllerLeads();
    addLeadPads(leads);
    addPart(body, quadHeight, [=](QPainter &painter) {
        PartPainter::gullWing(painter, body, quadHeight, 11, 6.0, true,
                              {QStringLiteral("VRN16"), QStringLiteral("USB-IO"), QStringLiteral("2231")});
    });
    silk.dot(body.topLeft() - QPointF(9, 9), 1.5);
    label(body.topRight() + QPointF(14, -12), QStringLiteral("U1"), 6);

    // Inputs arrive from the bottom layer above the controller.
    for (int i = 0; i < 11; ++i) {
        const QPointF tip = leadTip(leads, 11, 0, i);
        // Alternate depths of 14 and 22 keep the vias of neighbouring leads from running into each
        // other.
        const QPointF via(tip.x(), tip.y() - (i % 2 == 0 ? 14.0 : 22.0));
        copper.trace(CopperLayer::route({tip, via}), signalWidth);
        copper.via(via);
    }

    // Crystal with its two load capacitors on the left side.
    const QRectF crystal = Shapes::centred(QPointF(140, 420), 20, 50);
    addPart(crystal, crystalHeight, [=](QPainter &painter) {
        PartPainter::crystal(painter, crystal, crystalHeight, QStringLiteral("12.000"));
    });
    label(QPointF(140, crystal.top() - 10), QStringLiteral("Y1"), 6);
    for (const int end : {0, 1}) {
        const QPointF pin(140, end == 0 ? 410.0 : 430.0);
        // Leads 4 and 6 lie on either side of the middle one of the eleven, matching crystal pins
        // 10 above and 10 below the body's centre line.
        copper.trace(CopperLayer::route({pin, leadTip(leads, 11, 2, end == 0 ? 4 : 6)}), signalWidth);
        const QPointF load(112, end == 0 ? 402.0 : 438.0);
        addChip(load, false, PartPainter::Chip::Capacitor, QString());
        // The trace takes the inner end of each capacitor, the one facing the crystal pin: 402 +
        // 5.5 = 407.5 for the pin at 410, and 438 - 5.5 = 432.5 for the pin at 430.
        copper.trace(CopperLayer::route({pin, load + QPointF(0, end == 0 ? 5.5 : -5.5)}), signalWidth);
    }
    // Decoupling at two corners.
    addChip(body.topLeft() + QPointF(-12, 6), false, PartPainter::Chip::Capacitor, QString());
    addChip(body.bottomRight() + QPointF(16, 8), true, PartPainter::Chip::Capacitor, QString());
}

void BoardPhoto::placeDrivers()
{
    const std::vector<QRectF> controller = controllerLeads();
    for (int index = 0; index < 2; ++index) {
        const QRectF body = driverBody(index);
        const std::vector<QRectF> leads = PartPainter::leads(body, 9, 6.0, false);
        addLeadPads(leads);
        addPart(body, smallOutlineHeight, [=](QPainter &painter) {
            PartPainter::gullWing(painter, body, smallOutlineHeight, 9, 6.0, false,
                                  {QStringLiteral("DRV2803"), QStringLiteral("A 2219")});
        });
        // U1 is the controller and U4 the regulator, so the two drivers become U2 and U3.
        label(QPointF(body.left() - 7, body.bottom() + 6), QStringLiteral("U%1").arg(index + 2), 5);
        silk.dot(QPointF(body.left() - 3, body.top() - 9), 1.2);
        for (int i = 0; i < 8; ++i) {
            const QPointF input = leadTip(leads, 9, 0, i);
            // The index 8 - i reverses the order: input 0 gets controller lead 8 and input 7 gets
            // lead 1. The second driver shows short stubs into vias instead.
            if (index == 0) {
                // The controller's upper right leads feed the first driver, the
                // topmost lead the rightmost input, so the traces never cross.
                copper.trace(CopperLayer::route({leadTip(controller, 11, 3, 8 - i), input}), signalWidth);
            } else {
                const QPointF via(input.x(), input.y() - 7);
                copper.trace(CopperLayer::route({input, via}), signalWidth);
                copper.via(via);
            }
            // Outputs to the relay coils, through the board.
            const QPointF output = leadTip(leads, 9, 1, i);
            const QPointF via(output.x(), output.y() + (i % 2 == 0 ? 6.0 : 12.0));
            // Outputs of the first driver from x = 364 rightwards get no trace or via; the
            // regulator that placePowerSupply() sets below them begins at x = 365.
            if (index == 1 || output.x() < 364.0) {
                copper.trace(CopperLayer::route({output, via}), signalWidth);
                copper.via(via);
            }
        }
    }
}

void BoardPhoto::placePowerSupply()
{
    const QRectF regulator = Shapes::centred(QPointF(382, 490), 34, 17);
    const std::vector<QRectF> regulatorLeads = PartPainter::regulatorLeads(regulator);
    addLeadPads(regulatorLeads);
    addPart(regulator, smallOutlineHeight, [=](QPainter &painter) {
        PartPainter::regulator(painter, regulator, smallOutlineHeight, QStringLiteral("R50"));
    });
    label(QPointF(regulator.left() - 9, regulator.center().y()), QStringLiteral("U4"), 5);

    const QPointF bulk(506, 468);
    copper.padRound(bulk + QPointF(-6, 0), 3.0);
    copper.padRound(bulk + QPointF(6, 0), 3.0);
    // addPart() takes rectangles only, so a round part goes to the scene directly and has to
    // record its own occupied area.
    scene.add(Shapes::circle(bulk, 15.5), bulkCapHeight,
              [=](QPainter &painter) { PartPainter::electrolytic(painter, bulk, 15.5, bulkCapHeight); });
    occupied.push_back(Shapes::centred(bulk, 34, 50));
    silk.line(Shapes::circle(bulk, 17.5));
    label(bulk + QPointF(-12, -24), QStringLiteral("+"), 6);

    const QPointF input(414, 466);
    scene.add(Shapes::circle(input, 10.0), 30.0,
              [=](QPainter &painter) { PartPainter::electrolytic(painter, input, 10.0, 30.0); });
    occupied.push_back(Shapes::centred(input, 24, 34));

    const QRectF diode = Shapes::centred(QPointF(452, 484), 24, 13);
    // Each pad reaches 4 beyond the body and 2 under it. The traces below start 1 outside the
    // body, which is on the pad.
    copper.padRect(QRectF(diode.left() - 4, diode.center().y() - 5, 6, 10));
    copper.padRect(QRectF(diode.right() - 2, diode.center().y() - 5, 6, 10));
    addPart(diode, 11.0, [=](QPainter &painter) { PartPainter::diode(painter, diode, 11.0); });
    label(QPointF(diode.center().x(), diode.top() - 7), QStringLiteral("D2"), 5);

    // Jack through the diode into the regulator; the regulator's output goes
    // to the jumper's VEXT pin.
    copper.trace(CopperLayer::route({QPointF(diode.right() + 1, diode.center().y()), QPointF(diode.right() + 6, 516)}),
                 powerWidth);
    // Ends at the fourth regulator lead; the index is unchecked, so regulatorLeads() has to return
    // at least four.
    copper.trace(CopperLayer::route({QPointF(diode.left() - 1, diode.center().y()),
                                     QPointF(regulator.right() + 8, diode.center().y()),
                                     QPointF(regulatorLeads[3].center().x(), regulatorLeads[3].bottom())}),
                 powerWidth);
}

void BoardPhoto::placeUsbConnector()
{
    const QPointF foot = Projection::footFor(usbArea.center(), usbHeight);
    const QRectF base = Shapes::centred(foot, 60, 58);
    // The shell tabs are 6 wide, with 5 showing beside the body and 1 tucked under it.
    for (const double x : {base.left() - 5.0, base.right() - 1.0})
        copper.padRect(QRectF(x, base.top() + base.height() * 0.28 - 1.5, 6.0, 10.0));
    addPart(base, usbHeight, [=](QPainter &painter) { ConnectorPainter::usbB(painter, base, usbHeight); });
    label(QPointF(base.left() - 13, foot.y()), QStringLiteral("USB"), 7, -90);

    // Data pair up to the controller, bus power to the jumper's VUSB pin.
    const std::vector<QRectF> leads = controllerLeads();
    const QPointF minus(foot.x() - 7, base.top() + 4);
    const QPointF plus(foot.x() + 4, base.top() + 4);
    // The left line goes to lead 6 and the right one to lead 9, so the pair does not cross on the
    // way up.
    copper.trace(CopperLayer::route({minus, QPointF(minus.x(), 500), leadTip(leads, 11, 1, 6)}), signalWidth);
    copper.trace(CopperLayer::route({plus, QPointF(plus.x(), 500), leadTip(leads, 11, 1, 9)}), signalWidth);
}

void BoardPhoto::placePowerJumper()
{
    const double pinsX = 334.0;
    // Only the vertical position of the foot is used; the pins stand at the fixed x = 334.
    const QPointF foot = Projection::footFor(QPointF(pinsX, powerJumperArea.center().y()), 27.0);
    std::vector<QPointF> pins;
    for (int i = 0; i < 3; ++i)
        pins.push_back(QPointF(pinsX, foot.y() + (i - 1) * pitch));
    // Covers pins 0 and 1, so the jumper is drawn set to USB power. Pin 1 is the common supply and
    // pin 2 the external one.
    const std::vector<QRectF> caps{Shapes::centred((pins[0] + pins[1]) / 2, 12.0, pitch + 12.5)};
    const QRectF strip = Shapes::centred(pins[1], pitch, 3 * pitch);
    for (const QPointF &pin : pins)
        copper.padRound(pin, 3.0);
    addPart(strip, 26.0, [=](QPainter &painter) { ConnectorPainter::pinStrip(painter, strip, pins, caps); });
    silk.line(Shapes::rect(strip.adjusted(-2, -2, 2, 2)));
    label(QPointF(pinsX + 21.5, pins[0].y()), QStringLiteral("VUSB"), 5);
    label(QPointF(pinsX + 21.5, pins[2].y()), QStringLiteral("VEXT"), 5);
    label(QPointF(pinsX, strip.top() - 22), QStringLiteral("JP1"), 5);

    // Repeats the foot computed in placeUsbConnector(). The offset stays within the 60 by 58 base,
    // so the trace starts hidden under the socket.
    const QPointF usbPower = Projection::footFor(usbArea.center(), usbHeight) + QPointF(18, -24);
    copper.trace(CopperLayer::route({usbPower, QPointF(usbPower.x(), pins[0].y() - 10), pins[0]}), powerWidth);
    // The last point is a fixed position just below the left end of the regulator in
    // placePowerSupply(), so the two have to be moved together.
    copper.trace(
        CopperLayer::route({pins[2], QPointF(pinsX + 40, pins[2].y()), QPointF(pinsX + 40, 512), QPointF(371, 500)}),
        powerWidth);
    const QPointF supply(pinsX - 12, pins[1].y());
    copper.trace(CopperLayer::route({pins[1], supply}), powerWidth);
    copper.via(supply);
}

void BoardPhoto::placePowerJack()
{
    const QPointF foot = Projection::footFor(powerJackArea.center(), jackHeight);
    const QRectF base = Shapes::centred(foot, 48, 80);
    copper.padRect(QRectF(base.right() - 1, foot.y() - 6, 7, 14));
    copper.padRect(QRectF(foot.x() - 8, base.top() - 5, 16, 7));
    addPart(base, jackHeight, [=](QPainter &painter) { ConnectorPainter::barrelJack(painter, base, jackHeight); });
    label(QPointF(base.right() + 25, base.top() + 8), QStringLiteral("9VDC"), 6);
}

void BoardPhoto::placeLed()
{
    // The foot is taken from 4 below the centre of the highlighted area, and pads, outline, labels
    // and resistor all follow from it.
    const QPointF foot = Projection::footFor(ledArea.center() + QPointF(0, 4), ledHeight);
    copper.padRound(foot + QPointF(-7, 0), 3.0);
    copper.padRound(foot + QPointF(7, 0), 3.0);
    scene.add(Shapes::circle(foot, ledRadius * 1.16), ledHeight,
              [=](QPainter &painter) { PartPainter::led(painter, foot, ledRadius, ledHeight); });
    // Taller than the outline, to take in the dome as it appears above its foot.
    occupied.push_back(Shapes::centred(foot, 40, 60));
    silk.line(Shapes::circle(foot, ledRadius * 1.16 + 2.5));
    label(QPointF(foot.x(), foot.y() - 31), QStringLiteral("PWR/ACT"), 6);
    label(QPointF(foot.x() - 28, foot.y()), QStringLiteral("D1"), 6);

    const QPointF resistor(foot.x(), 488);
    addChip(resistor, false, PartPainter::Chip::Resistor, QStringLiteral("331"));
    copper.trace(CopperLayer::route({resistor + QPointF(0, 5.5), foot + QPointF(7, 0)}), signalWidth);
    copper.trace(CopperLayer::route({resistor - QPointF(0, 5.5), leadTip(controllerLeads(), 11, 1, 2)}), signalWidth);
}

void BoardPhoto::placeLegend()
{
    label(QPointF(190, 48), QStringLiteral("USB-VARN-16"), 12);
    label(QPointF(190, 67), QStringLiteral("KORVEL   REV C"), 6);
    for (const QPointF &corner : {QPointF(52, 50), QPointF(562, 50), QPointF(52, 552), QPointF(562, 552)}) {
        // render() has its own copy of these four corners for painting the holes, so both lists
        // must change together.
        copper.keepOut(Shapes::circle(corner, 17));
        occupied.push_back(Shapes::centred(corner, 40, 40));
    }
}

void BoardPhoto::placeSerialLabel()
{
    const QRectF area = Shapes::centred(QPointF(86, 488), 60, 24);
    // Treated as a part of height 1, which also keeps stitching vias out from under it.
    addPart(area, 1.0, [=](QPainter &painter) { PartPainter::sticker(painter, area, QStringLiteral("SN 1604217")); });
}

void BoardPhoto::placeStitchingVias()
{
    // Candidates start 14 inside the edge, so with a shift of up to 2 a via centre stays at least
    // 12 from it.
    const QRectF inside = boardArea.adjusted(14, 14, -14, -14);
    for (double y = inside.top(); y < inside.bottom(); y += 21.0) {
        for (double x = inside.left(); x < inside.right(); x += 21.0) {
            const QPointF at(x + random.uniform(-2.0, 2.0), y + random.uniform(-2.0, 2.0));
            const bool free = std::none_of(occupied.begin(), occupied.end(), [&](const QRectF &area) {
                return area.adjusted(-5, -5, 5, 5).contains(at);
            });
            // The random draw happens only for a free spot, and the copper is examined only if the
            // draw succeeds, so about half the free spots are considered. Changing one occupied
            // area therefore alters the pattern of all vias after it.
            if (free && random.uniform(0.0, 1.0) < 0.5 && copper.isClear(at, 6.0))
                copper.via(at);
        }
    }
}
