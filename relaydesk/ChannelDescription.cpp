/*
 * Builds the text for a channel from its number, name and panel colour: output and input choose
 * the translated words, and describe joins them with commas.
 */
#include "ChannelDescription.h"

#include "ChannelColors.h"

#include <QCoreApplication>

namespace ChannelDescription {

namespace {

QString describe(const QString &channel, const QString &name, const QString &state)
{
    // A name of blanks alone counts as empty; any other goes in untrimmed.
    return name.trimmed().isEmpty() ? channel + QStringLiteral(", ") + state
                                    : channel + QStringLiteral(", ") + name + QStringLiteral(", ") + state;
}

// The state is read back from the colour, so every colour but the one for a 1 bit counts as 0.
bool isOne(TColor color) { return color == ChannelColors::forBit(true); }

} // namespace

QString output(int number, const QString &name, TColor color)
{
    return describe(QCoreApplication::translate("ChannelDescription", "Output %1").arg(number), name,
                    isOne(color) ? QCoreApplication::translate("ChannelDescription", "de-energized")
                                 : QCoreApplication::translate("ChannelDescription", "energized"));
}

QString input(int number, const QString &name, TColor color)
{
    return describe(QCoreApplication::translate("ChannelDescription", "Input %1").arg(number), name,
                    isOne(color) ? QCoreApplication::translate("ChannelDescription", "high")
                                 : QCoreApplication::translate("ChannelDescription", "low"));
}

} // namespace ChannelDescription
