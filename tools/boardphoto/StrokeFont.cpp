/*
 * Turns text into an open path by looking up each character's stroke string, parsing its points
 * and scaling them from grid units to the cap height. The table is parsed afresh on every call,
 * and nothing is kept between calls. The path and width functions share the same grid constants,
 * so a caller can centre text by its width.
 */
#include "StrokeFont.h"

#include <QStringList>
#include <stdexcept>

namespace {

// Glyphs on a grid 4 units wide and 6 tall (y downwards); strokes separated by
// ';', points by spaces.
struct Glyph
{
    char character;
    const char *strokes;
};

constexpr double glyphWidth = 4.0;
constexpr double glyphHeight = 6.0;
// Distance between the left edges of neighbouring cells, leaving 1.5 units between full-width
// glyphs.
constexpr double advance = 5.5;

// Capitals only, as lookup converts its input to upper case first. Every point needs an x and a y
// joined by a comma, because the parser reads both without checking.
constexpr Glyph glyphs[] = {
    {' ', ""},
    {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'1', "0.8,1.2 2,0 2,6;0.8,6 3.2,6"},
    {'2', "0,1 1,0 3,0 4,1 4,2.2 0,6 4,6"},
    {'3', "0,0.8 0.8,0 3.2,0 4,0.8 4,2.2 3.2,3 1.6,3;3.2,3 4,3.8 4,5.2 3.2,6 0.8,6 0,5.2"},
    {'4', "3,6 3,0 0,4.2 4,4.2"},
    {'5', "4,0 0.3,0 0,2.8 3,2.6 4,3.5 4,5.1 3.1,6 0.9,6 0,5.2"},
    {'6', "3.6,0.2 3,0 1.2,0 0,1.4 0,5 1,6 3,6 4,5 4,3.8 3,2.8 1,2.8 0,3.8"},
    {'7', "0,0 4,0 1.4,6"},
    {'8', "1,0 3,0 3.8,0.8 3.8,2.2 3,3 1,3 0.2,2.2 0.2,0.8 1,0;1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
    {'9', "0.4,5.8 1,6 2.8,6 4,4.6 4,1 3,0 1,0 0,1 0,2.2 1,3.2 3,3.2 4,2.2"},
    {'A', "0,6 0,1.6 1.6,0 2.4,0 4,1.6 4,6;0,3.6 4,3.6"},
    {'B', "0,0 0,6 3,6 4,5 4,4 3,3 0,3;0,0 2.8,0 3.7,0.9 3.7,2.1 2.8,3"},
    {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
    {'D', "0,0 0,6 2.4,6 4,4.4 4,1.6 2.4,0 0,0"},
    {'E', "4,0 0,0 0,6 4,6;0,3 3,3"},
    {'F', "4,0 0,0 0,6;0,3 3,3"},
    {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.4 2.2,3.4"},
    {'H', "0,0 0,6;4,0 4,6;0,3 4,3"},
    {'I', "1,0 3,0;2,0 2,6;1,6 3,6"},
    {'J', "4,0 4,5 3,6 1,6 0,5"},
    {'K', "0,0 0,6;4,0 0,4;1.4,2.6 4,6"},
    {'L', "0,0 0,6 4,6"},
    {'M', "0,6 0,0 2,3.2 4,0 4,6"},
    {'N', "0,6 0,0 4,6 4,0"},
    {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'P', "0,6 0,0 3,0 4,1 4,2.2 3,3.2 0,3.2"},
    {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0;2.4,4.4 4,6.2"},
    {'R', "0,6 0,0 3,0 4,1 4,2.2 3,3.2 0,3.2;2,3.2 4,6"},
    {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'T', "0,0 4,0;2,0 2,6"},
    {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'V', "0,0 2,6 4,0"},
    {'W', "0,0 1,6 2,2.4 3,6 4,0"},
    {'X', "0,0 4,6;4,0 0,6"},
    {'Y', "0,0 2,3 4,0;2,3 2,6"},
    {'Z', "0,0 4,0 0,6 4,6"},
    {'-', "0.8,3 3.2,3"},
    {'+', "0.2,3 3.8,3;2,1.2 2,4.8"},
    {'/', "0.4,6 3.6,0"},
    {'.', "1.7,5.7 2.3,5.7"},
    {':', "1.7,1.7 2.3,1.7;1.7,4.7 2.3,4.7"},
};

const Glyph &glyphFor(QChar character)
{
    const QChar upper = character.toUpper();
    for (const Glyph &glyph : glyphs) {
        if (upper == QLatin1Char(glyph.character))
            return glyph;
    }
    // Throwing here stops the whole text, so a missing glyph can't pass as a blank.
    throw std::invalid_argument("stroke font has no glyph for character '" + QString(character).toStdString() + "'");
}

} // namespace

QPainterPath StrokeFont::path(const QString &text, double capHeight)
{
    const double unit = capHeight / glyphHeight;
    QPainterPath result;
    double origin = 0.0;
    for (const QChar character : text) {
        const QString strokes = QString::fromLatin1(glyphFor(character).strokes);
        // A space has no strokes, so skipping empty parts leaves nothing to draw and it just moves
        // the origin on.
        for (const QString &stroke : strokes.split(u';', Qt::SkipEmptyParts)) {
            bool first = true;
            for (const QString &point : stroke.split(u' ', Qt::SkipEmptyParts)) {
                const QStringList xy = point.split(u',');
                const QPointF at(origin + xy.at(0).toDouble() * unit, xy.at(1).toDouble() * unit);
                // The first point of a stroke lifts the pen; without this, separate strokes and
                // letters would be joined by lines.
                if (first)
                    result.moveTo(at);
                else
                    result.lineTo(at);
                first = false;
            }
        }
        origin += advance * unit;
    }
    return result;
}

double StrokeFont::width(const QString &text, double capHeight)
{
    // Without this case the formula below would give a negative width, as it counts one advance
    // fewer than there are characters.
    if (text.isEmpty())
        return 0.0;
    const double unit = capHeight / glyphHeight;
    // The last character adds its cell but no gap: three characters at cap height 12 give (2 * 5.5
    // + 4) * 2 = 30. Narrow glyphs still count as full cells.
    return ((text.size() - 1) * advance + glyphWidth) * unit;
}
