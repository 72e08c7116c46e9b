#pragma once

class QWidget;
class TButton;
class TMemo;

// The parts the support and installed-cards windows have in common: a
// read-only text box over a Close button that Esc presses.
namespace MemoWindowParts {

// "<name>" at 8, 8, 305 by 89, read-only, vertical scroll bar.
TMemo *createMemo(QWidget *client, const char *name);
// "CloseButton" at left, 105, 73 by 25, cancel button, first in tab order.
TButton *createCloseButton(QWidget *client, int left);
// The memo follows every edge of the window, the button the bottom edge only.
void anchor(TMemo *memo, TButton *closeButton);

} // namespace MemoWindowParts
