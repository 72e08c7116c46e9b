/*
 * Turns colour names and numbers into TColor values, and those into QColor. FromName() tries the
 * table of names before it reads a number. ToQColor() splits a plain value into its bytes but
 * looks a system value up in the application palette at each call, so a changed palette shows in
 * the next conversion.
 */
#include "Types.h"

#include <QApplication>
#include <QPalette>
#include <array>
#include <stdexcept>
#include <utility>

namespace {

// An index without a case of its own gets the button colour; clBtnFace (0x0F) relies on that.
QColor systemColor(quint32 index)
{
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0x05:
        return pal.color(QPalette::Base);
    case 0x08:
        return pal.color(QPalette::Text);
    case 0x0D:
        return pal.color(QPalette::Highlight);
    case 0x0E:
        return pal.color(QPalette::HighlightedText);
    case 0x10:
        return pal.color(QPalette::Dark);
    case 0x12:
        return pal.color(QPalette::ButtonText);
    case 0x14:
        return pal.color(QPalette::Light);
    default:
        return pal.color(QPalette::Button);
    }
}

constexpr std::array<std::pair<const char *, quint32>, 20> kNamedColors{{
    {"clBlack", 0x000000},     {"clMaroon", 0x000080},   {"clGreen", 0x008000},        {"clOlive", 0x008080},
    {"clNavy", 0x800000},      {"clPurple", 0x800080},   {"clTeal", 0x808000},         {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},    {"clRed", 0x0000FF},      {"clLime", 0x00FF00},         {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF},  {"clAqua", 0xFFFF00},         {"clWhite", 0xFFFFFF},
    {"clBtnFace", 0x8000000F}, {"clWindow", 0x80000005}, {"clWindowText", 0x80000008}, {"clHighlight", 0x8000000D},
}};

} // namespace

QColor TColor::ToQColor() const
{
    if (IsSystem())
        return systemColor(value & 0xFF);
    // Red comes from the low byte: 0x000080 gives (128, 0, 0).
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TColor TColor::FromName(const QString &name)
{
    for (const auto &[colorName, colorValue] : kNamedColors)
        if (name.compare(QLatin1String(colorName), Qt::CaseInsensitive) == 0)
            return TColor(colorValue);
    bool ok = false;
    // After a dollar sign the digits are hexadecimal. Otherwise base 0 follows the C prefixes:
    // "0x10" is 16, but "010" is 8.
    const quint32 v = name.startsWith('$') ? name.mid(1).toUInt(&ok, 16) : name.toUInt(&ok, 0);
    if (!ok)
        throw std::invalid_argument("unknown colour \"" + name.toStdString() + "\"");
    return TColor(v);
}
