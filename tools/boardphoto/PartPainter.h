#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QStringList>
#include <vector>

class QPainter;

// Draws the components standing on the board, each on its footprint in
// photograph pixels and of the given height, lit from the upper left.
class PartPainter
{
public:
    enum class Chip { Resistor, Capacitor };

    static void relay(QPainter &painter, const QRectF &base, double height, const QStringList &marking);
    // Through-hole package whose legs bend down into `pads` on both long sides.
    static void dip(QPainter &painter, const QRectF &body, double height, const std::vector<QPointF> &pads,
                    const QString &marking);
    // Two-terminal surface-mount chip along its longer side.
    static void chip(QPainter &painter, const QRectF &body, Chip kind, const QString &marking);

    // Gull-wing leads of a small-outline package (on its two long sides) or
    // of a quad flat package (on all four), `reach` beyond the body; also the
    // places of their pads.
    static std::vector<QRectF> leads(const QRectF &body, int perSide, double reach, bool fourSides);
    static void gullWing(QPainter &painter, const QRectF &body, double height, int perSide, double reach,
                         bool fourSides, const QStringList &marking);

    static void crystal(QPainter &painter, const QRectF &base, double height, const QString &marking);
    static void electrolytic(QPainter &painter, QPointF centre, double radius, double height);
    // Power package: its wide tab above the body and three leads below.
    static std::vector<QRectF> regulatorLeads(const QRectF &body);
    static void regulator(QPainter &painter, const QRectF &body, double height, const QString &marking);
    // Moulded diode, cathode band at the left end.
    static void diode(QPainter &painter, const QRectF &body, double height);
    // Paper serial-number label with a bar code, stuck on slightly askew.
    static void sticker(QPainter &painter, const QRectF &area, const QString &serial);
    // Round LED, lit, its flat (cathode) side to the left.
    static void led(QPainter &painter, QPointF centre, double radius, double height);
};
