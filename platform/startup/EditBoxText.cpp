/*
 * Pure calculations on text and widths, without a widget.
 */
#include "EditBoxText.h"

namespace EditBoxText {

QString displayed(const QString &text)
{
    QString shown = text;
    // Replaces one character by one, so the length and cursor positions stay valid; tabs are kept.
    for (QChar &c : shown)
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    return shown;
}

int scroll(int naturalWidth, int cursorX, int lineWidth, Qt::LayoutDirection direction)
{
    const int widthUsed = naturalWidth + 1; // room for the cursor
    // Right-to-left text of width 49 in a line of 100 gives -49, which shifts it right.
    if (widthUsed <= lineWidth)
        return direction == Qt::RightToLeft ? widthUsed - lineWidth + 1 : 0;
    // With the cursor at 149 in a line of 100, the scroll is 50.
    return qMax(0, cursorX - lineWidth + 1);
}

Qt::LayoutDirection direction(const QString &text, Qt::LayoutDirection widgetDirection)
{
    if (text.isEmpty())
        return widgetDirection;
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QString limited(const QString &text, int maxLength) { return maxLength > 0 ? text.left(maxLength) : text; }

} // namespace EditBoxText
