#pragma once

class QPainter;
class QRect;
class QWidget;

// The focus look of a drawn control, as the toolkit's own controls show it:
// only while the control has the focus and its window was last used from
// the keyboard, so that pointer users see the controls as they always were.
namespace FocusRing {

bool wanted(const QWidget *control);
// Draws the style's focus frame around area when wanted.
void draw(QPainter &painter, const QWidget *control, const QRect &area);
// Focuses control as a key would, so that its ring shows.
void focusFromKey(QWidget *control);

} // namespace FocusRing
