/*
 * Wraps a QStatusBar, with its message as the simple text and a label as the permanent one.
 */
#include "TStatusBar.h"

#include <QLabel>
#include <QStatusBar>

TStatusBar::TStatusBar(QWidget *parent) : TControl(parent), m_bar(new QStatusBar(this))
{
    Wrap(m_bar);
    SetBounds(0, 0, 185, 19);
}

QString TStatusBar::SimpleText() const { return m_bar->currentMessage(); }

// Without a timeout the message stays until it is replaced or cleared.
void TStatusBar::SetSimpleText(const QString &text) { m_bar->showMessage(text); }

QString TStatusBar::PermanentText() const { return m_permanent ? m_permanent->text() : QString(); }

void TStatusBar::SetPermanentText(const QString &text)
{
    if (!m_permanent) {
        // Needs no parent here, as addPermanentWidget hands the label to the bar.
        m_permanent = new QLabel;
        m_bar->addPermanentWidget(m_permanent);
    }
    m_permanent->setText(text);
}
