#include "TMemo.h"

#include "ScrollStyle.h"

#include <QPlainTextEdit>
#include <QTextDocument>

TMemo::TMemo(QWidget *parent) : TControl(parent), m_edit(new QPlainTextEdit(this))
{
    Wrap(m_edit);
    // Tab moves on to the next control, as in every other box.
    m_edit->setTabChangesFocus(true);
    // The text starts a pixel inside the box's border: the layouts give a
    // box of four 8-point lines just the height of its border and the lines.
    m_edit->document()->setDocumentMargin(1);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    SetScrollBars(m_scrollBars);
}

QStringList TMemo::Lines() const
{
    const QString text = m_edit->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}

void TMemo::SetLines(const QStringList &lines) { m_edit->setPlainText(lines.join('\n')); }

QString TMemo::Text() const { return m_edit->toPlainText(); }

void TMemo::SetText(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(plain);
}

void TMemo::Clear() { m_edit->clear(); }

void TMemo::AddLine(const QString &line) { m_edit->appendPlainText(line); }

bool TMemo::ReadOnly() const { return m_edit->isReadOnly(); }

void TMemo::SetReadOnly(bool readOnly) { m_edit->setReadOnly(readOnly); }

void TMemo::SetScrollBars(Ctl::TScrollStyle style)
{
    m_scrollBars = style;
    ScrollStyle::apply(m_edit, style);
}
