#pragma once

#include <QPoint>
#include <QString>

class TForm;

// What the desktop shows of this program: where the pointer is and which of
// its windows exist.
namespace Desktop {

// The pointer's place on the screen.
QPoint pointerPosition();

// One of this program's windows, shown or hidden, inside the main window or
// not, with that caption and Tag; null when there is none.
TForm *findForm(const QString &caption, int tag);

} // namespace Desktop
