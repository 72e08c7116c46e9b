/*
 * Wraps a QLineEdit, which holds the text itself.
 */
#include "TEdit.h"

#include <QLineEdit>
#include <limits>

TEdit::TEdit(QWidget *parent) : TControl(parent), m_edit(new QLineEdit(this))
{
    Wrap(m_edit);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
    SetMaxLength(0);
}

QString TEdit::Text() const { return m_edit->text(); }

void TEdit::SetText(const QString &text) { m_edit->setText(text); }

void TEdit::SetMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    // QLineEdit starts with a limit of 32767 characters, so no limit has to be set as the largest
    // int.
    m_edit->setMaxLength(m_maxLength > 0 ? m_maxLength : std::numeric_limits<int>::max());
}
