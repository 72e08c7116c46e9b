#pragma once

#include <QString>
#include <Qt>

// Where a single-line edit box shows its text while it is not being edited,
// as the toolkit's line edit shows it with the cursor at the end.
namespace EditBoxText {

// The text as drawn: control characters and line breaks become spaces.
QString displayed(const QString &text);

// How far the text is scrolled left in a line of lineWidth pixels: when it
// fits, not at all, or back to the right edge for right-to-left text; else
// so that the cursor at cursorX stays in view.
int scroll(int naturalWidth, int cursorX, int lineWidth, Qt::LayoutDirection direction);

// The direction a line edit lays its text out in: the text's own, if any.
Qt::LayoutDirection direction(const QString &text, Qt::LayoutDirection widgetDirection);

// The text the box keeps when at most maxLength characters fit (0: any).
QString limited(const QString &text, int maxLength);

} // namespace EditBoxText
