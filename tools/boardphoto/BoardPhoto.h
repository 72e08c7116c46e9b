#pragma once

#include "ConnectorPainter.h"
#include "CopperLayer.h"
#include "PartPainter.h"
#include "PcbPainter.h"
#include "Scene.h"
#include "Silkscreen.h"
#include "XorShift.h"

#include <QImage>
#include <vector>

// The top view of the USB-VARN-16 board as a photograph, 600 x 615 pixels,
// with each part the guide points at under its highlight rectangle.
class BoardPhoto
{
public:
    BoardPhoto();

    QImage render();

private:
    // Places a shrouded header so that it fills `area` as seen; returns its footprint.
    QRectF placeBoxHeader(const QRectF &area, int rows, ConnectorPainter::Side keySide);
    void placeInputSide();
    void placeOptocoupler(int row, int column);
    void placeFilterJumpers();
    void placeRelays();
    void placeOutputHeader();
    void placeController();
    void placeDrivers();
    void placePowerSupply();
    void placeUsbConnector();
    void placePowerJumper();
    void placePowerJack();
    void placeLed();
    void placeLegend();
    void placeSerialLabel();
    void placeStitchingVias();

    void addPart(const QRectF &footprint, double height, Scene::Paint paint);
    void addChip(QPointF centre, bool across, PartPainter::Chip kind, const QString &marking);
    void addLeadPads(const std::vector<QRectF> &leads);
    void label(QPointF centre, const QString &text, double capHeight, double angle = 0.0);

    XorShift random;
    PcbPainter pcb;
    CopperLayer copper;
    Silkscreen silk;
    Scene scene;
    std::vector<QRectF> occupied;
};
