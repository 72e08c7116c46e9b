#pragma once

#include <QPainterPath>
#include <QString>

// A small single-stroke capital font, drawn from straight segments so that the
// pictures need no installed font and render the same everywhere.
class StrokeFont
{
public:
    // Outline of `text` with its top-left corner at (0, 0) and capitals
    // `capHeight` tall, to be stroked with a pen. Lower case is drawn as
    // capitals; a character without a glyph throws std::invalid_argument.
    static QPainterPath path(const QString &text, double capHeight);
    static double width(const QString &text, double capHeight);
};
