/*
 * Asks the toolkit for the pointer and searches its top-level widgets; the caption must match
 * exactly, letter case included.
 */
#include "Desktop.h"

#include "TForm.h"

#include <QApplication>
#include <QCursor>

namespace Desktop {

QPoint pointerPosition() { return QCursor::pos(); }

TForm *findForm(const QString &caption, int tag)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TForm *>(w); form && form->Caption() == caption && form->Tag() == tag)
            return form;
    return nullptr;
}

} // namespace Desktop
