/*
 * Wraps a toolkit status bar; the text is its current message, shown without a time limit.
 */
#include "TStatusBar.h"

#include <QStatusBar>

TStatusBar::TStatusBar(QWidget *parent) : TControl(parent), m_bar(new QStatusBar(this))
{
    Wrap(m_bar);
    SetBounds(0, 0, 185, 19);
}

QString TStatusBar::SimpleText() const { return m_bar->currentMessage(); }

void TStatusBar::SetSimpleText(const QString &text) { m_bar->showMessage(text); }
