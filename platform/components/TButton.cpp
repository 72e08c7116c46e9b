/*
 * Wraps a QPushButton in a TControl and leads its clicked signal, whether a pointer, a key or
 * click() caused it, into the virtual Click(). That passes a non-zero modal result to the form
 * holding the button before the base class runs the click handler, so the handler can still change
 * the form's result.
 */
#include "TButton.h"

#include "FormHost.h"
#include "TForm.h"

#include <QKeyEvent>
#include <QPushButton>

TButton::TButton(QWidget *parent) : TControl(parent), m_button(new QPushButton(this))
{
    Wrap(m_button);
    m_button->installEventFilter(this);
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    connect(m_button, &QPushButton::clicked, this, [this] { FormHost::guard([this] { Click(); }); });
}

QString TButton::Caption() const { return m_button->text(); }

void TButton::SetCaption(const QString &caption) { m_button->setText(caption); }

void TButton::SetDefault(bool isDefault)
{
    m_default = isDefault;
    m_button->setDefault(isDefault);
}

bool TButton::eventFilter(QObject *watched, QEvent *event)
{
    // Enter presses the focused button, whichever is the window's default.
    if (watched == m_button && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the keypad carries KeypadModifier, so that one is allowed; Ctrl+Enter and the
        // like pass through.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~Qt::KeypadModifier)) {
            m_button->click();
            return true;
        }
    }
    return TControl::eventFilter(watched, event);
}

void TButton::Click()
{
    if (m_modalResult != 0)
        if (TForm *form = TForm::Of(this))
            form->SetModalResult(m_modalResult);
    TControl::Click();
}
