#include "TGroupBox.h"

#include <QGroupBox>

TGroupBox::TGroupBox(QWidget *parent) : TControl(parent), m_frame(new QGroupBox(this))
{
    Wrap(m_frame);
    SetBounds(0, 0, 185, 105);
}

QString TGroupBox::Caption() const { return m_frame->title(); }

void TGroupBox::SetCaption(const QString &caption) { m_frame->setTitle(caption); }
