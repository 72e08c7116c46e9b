/*
 * Wraps a QPushButton as a control: a click on the inner button and a direct call to Click take
 * the same path, which hands a modal result to the form.
 */
#include "TButton.h"

#include "TApplication.h"
#include "TForm.h"

#include <QPushButton>

TButton::TButton(QWidget *parent) : TControl(parent), m_button(new QPushButton(this))
{
    Wrap(m_button);
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    connect(m_button, &QPushButton::clicked, this, [this] { TApplication::guard([this] { Click(); }); });
}

QString TButton::Caption() const { return m_button->text(); }

void TButton::SetCaption(const QString &caption) { m_button->setText(caption); }

void TButton::SetDefault(bool isDefault)
{
    m_default = isDefault;
    m_button->setDefault(isDefault);
}

void TButton::Click()
{
    // The result goes first, so a form running modally is already asked to close when
    // TControl::Click runs.
    if (m_modalResult != 0)
        if (auto *form = qobject_cast<TForm *>(window()))
            form->SetModalResult(m_modalResult);
    TControl::Click();
}
