/*
 * Polls the application's top-level windows on a timer until a visible selection window turns up,
 * then answers it.
 */
#include "SelectionAnswer.h"

#include "DetectUnit.h"
#include "TButton.h"
#include "TListBox.h"

#include <QApplication>

SelectionAnswer::SelectionAnswer(int line) : m_line(line)
{
    connect(&m_timer, &QTimer::timeout, this, &SelectionAnswer::answer);
    m_timer.start(5);
}

void SelectionAnswer::answer()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *selection = qobject_cast<TDetectForm *>(window);
        if (!selection || !selection->isVisible())
            continue;
        m_seen = true;
        // Stopped before the answer is given, so that a later tick cannot answer a second time.
        m_timer.stop();
        if (m_line < 0) {
            selection->Close();
        } else {
            selection->DeviceList->SetItemIndex(m_line);
            selection->GoButton->Click();
        }
    }
}
