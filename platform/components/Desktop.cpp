/*
 * Reads the pointer's position and finds this program's forms by searching the toolkit's live
 * top-level widgets.
 */
#include "Desktop.h"

#include "InWindowFrame.h"
#include "TForm.h"

#include <QApplication>
#include <QCursor>

namespace Desktop {

QPoint pointerPosition() { return QCursor::pos(); }

TForm *findForm(const QString &caption, int tag)
{
    const auto matches = [&](TForm *form) { return form && form->Caption() == caption && form->Tag() == tag; };
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<TForm *>(w); matches(form))
            return form;
        // A form shown inside another window is not top-level, so it is reached through the frames
        // directly under each one.
        for (const InWindowFrame *frame : w->findChildren<InWindowFrame *>(Qt::FindDirectChildrenOnly))
            if (matches(frame->Form()))
                return frame->Form();
    }
    return nullptr;
}

} // namespace Desktop
