#pragma once

#include <QPainterPath>
#include <QString>
#include <vector>

class QPainter;

// White legend ink: designators, names and part outlines.
class Silkscreen
{
public:
    // Text centred on `centre`, turned by `angle` degrees clockwise; returns
    // the area it covers.
    QRectF text(QPointF centre, const QString &text, double capHeight, double angle = 0.0);
    void line(const QPainterPath &path, double width = 1.2);
    void dot(QPointF centre, double radius);
    void paint(QPainter &painter) const;

private:
    struct Mark
    {
        QPainterPath path;
        double width; // 0 for a filled shape
    };
    std::vector<Mark> marks;
};
