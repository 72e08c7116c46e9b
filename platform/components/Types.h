#pragma once

#include <QColor>
#include <QMetaType>
#include <QObject>
#include <QString>

// Enumerations and value types that layout data and control properties use.
// Value names are the ones layout data spells (alTop, bvRaised, ...).
namespace Ctl {
Q_NAMESPACE

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

enum class TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

enum class TBorderStyle { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
Q_ENUM_NS(TFormBorderStyle)

enum class TFormStyle { fsNormal, fsStayOnTop };
Q_ENUM_NS(TFormStyle)

enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poScreenCenter, poMainFormCenter };
Q_ENUM_NS(TPosition)

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
Q_ENUM_NS(TWindowState)

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum class TTextLayout { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)

enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

} // namespace Ctl

Q_DECLARE_OPERATORS_FOR_FLAGS(Ctl::TAnchors)
Q_DECLARE_OPERATORS_FOR_FLAGS(Ctl::TFontStyles)

// A platform colour: 0x00BBGGRR, red in the low byte; the top bit set names
// a system colour that ToQColor() resolves from the application palette.
struct TColor
{
    quint32 value = 0;

    constexpr TColor() = default;
    constexpr explicit TColor(quint32 v) : value(v) { }

    constexpr bool IsSystem() const { return value & 0x80000000u; }
    QColor ToQColor() const;
    static TColor FromRgb(int r, int g, int b) { return TColor(quint32(r) | quint32(g) << 8 | quint32(b) << 16); }

    // Parses "clWhite", "clBtnFace", decimal or "$00BBGGRR"; throws std::invalid_argument.
    static TColor FromName(const QString &name);

    friend constexpr bool operator==(TColor a, TColor b) { return a.value == b.value; }
};
Q_DECLARE_METATYPE(TColor)

namespace Colors {
inline constexpr TColor clBlack{0x000000};
inline constexpr TColor clMaroon{0x000080};
inline constexpr TColor clGreen{0x008000};
inline constexpr TColor clGray{0x808080};
inline constexpr TColor clSilver{0xC0C0C0};
inline constexpr TColor clRed{0x0000FF};
inline constexpr TColor clLime{0x00FF00};
inline constexpr TColor clYellow{0x00FFFF};
inline constexpr TColor clBlue{0xFF0000};
inline constexpr TColor clWhite{0xFFFFFF};
inline constexpr TColor clBtnFace{0x8000000F};
inline constexpr TColor clWindow{0x80000005};
inline constexpr TColor clWindowText{0x80000008};
} // namespace Colors
