#include "TPopupForm.h"

#include "TBoardHighlight.h"

#include <QCursor>

TPopupForm::TPopupForm(TBoardHighlight *highlight) : TForm(highlight), m_highlight(highlight) {}

bool TPopupForm::ContainsScreenPoint(const QPoint &point) const
{
    // QRect::contains treats right() and bottom() as inside, which is what
    // "right and bottom edges outside" of the platform's rectangles means.
    return Bounds().contains(point);
}

void TPopupForm::MouseLeave(TMessage &message)
{
    if (!ContainsScreenPoint(QCursor::pos()) && m_closeOnLeave)
        Close();
    else
        TForm::MouseLeave(message);
}

void TPopupForm::Activated(bool active)
{
    m_highlight->SetPopupActive(active, true);
    if (active) {
        if (m_onActivateNotify)
            m_onActivateNotify(this);
        else if (m_onActivateFallback)
            m_onActivateFallback(this);
    }
    TForm::Activated(active);
}
