#pragma once

#include "GuideTypes.h"

#include <QString>

class QObject;
class TMainMenu;
class TMenuItem;

// Where the highlights' entries live in the main menu: one top-level item
// per kind, in the order Settings, Calibration, Options, directly in front
// of Help.
namespace HighlightMenus {

// The component that owns the items made for `menu`: the menu's owner, or
// the menu itself when nothing owns it.
QObject *ownerOf(TMainMenu *menu);

// The caption of a kind's top-level item, in the user's language.
QString captionOf(Guide::THighlightType type);

// The first top-level item captioned exactly `caption`, or none.
TMenuItem *topLevel(const TMainMenu *menu, const QString &caption);

// The top-level item of a kind, created (owned by the menu's owner) and put
// in its place when missing.
TMenuItem *topLevelFor(TMainMenu *menu, Guide::THighlightType type);

// The first entry of `item` captioned exactly `title`, or none.
TMenuItem *entry(const TMenuItem *item, const QString &title);

// The entry `step` places away from `from` (wrapping around) that has a
// click handler; `from` itself when no other has one.
TMenuItem *neighbour(const TMenuItem *from, int step);

} // namespace HighlightMenus
