/*
 * Builds the spoken text for a panel from its number, name and colour; the channel's state is
 * taken back out of the colour, not from a reading.
 */
#include "ChannelDescription.h"

#include "ChannelColors.h"

namespace ChannelDescription {

namespace {

QString describe(const QString &channel, const QString &name, const QString &state)
{
    // A name of blanks alone counts as empty; any other is spoken untrimmed.
    return name.trimmed().isEmpty() ? channel + QStringLiteral(", ") + state
                                    : channel + QStringLiteral(", ") + name + QStringLiteral(", ") + state;
}

// Every colour but lime counts as a 0 bit.
bool isOne(TColor color) { return color == ChannelColors::forBit(true); }

} // namespace

QString output(int number, const QString &name, TColor color)
{
    return describe(QStringLiteral("Output %1").arg(number), name,
                    isOne(color) ? QStringLiteral("de-energized") : QStringLiteral("energized"));
}

QString input(int number, const QString &name, TColor color)
{
    return describe(QStringLiteral("Input %1").arg(number), name,
                    isOne(color) ? QStringLiteral("high") : QStringLiteral("low"));
}

} // namespace ChannelDescription
