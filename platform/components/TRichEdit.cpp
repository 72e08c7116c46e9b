/*
 * Shows an RTF document in a QTextEdit. LoadRtf has RtfReader fill the editor's own document in
 * place, while the setters apply their value straight to the editor.
 */
#include "TRichEdit.h"

#include "RtfReader.h"
#include "ScrollStyle.h"

#include <QTextDocument>
#include <QTextEdit>

TRichEdit::TRichEdit(QWidget *parent) : TControl(parent), m_edit(new QTextEdit(this))
{
    Wrap(m_edit);
    // Tab moves on to the next control, as in every other box.
    m_edit->setTabChangesFocus(true);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    SetScrollBars(m_scrollBars);
}

void TRichEdit::LoadRtf(const QByteArray &rtf)
{
    QTextDocument *doc = m_edit->document();
    // The document is reused between loads, so the earlier text has to go first.
    doc->clear();
    RtfReader::read(rtf, *doc);
    m_edit->moveCursor(QTextCursor::Start); // show the document from its beginning
}

QString TRichEdit::PlainText() const { return m_edit->toPlainText(); }

bool TRichEdit::ReadOnly() const { return m_edit->isReadOnly(); }

void TRichEdit::SetReadOnly(bool readOnly) { m_edit->setReadOnly(readOnly); }

void TRichEdit::SetScrollBars(Ctl::TScrollStyle style)
{
    m_scrollBars = style;
    ScrollStyle::apply(m_edit, style);
}

void TRichEdit::SetColor(TColor color)
{
    m_color = color;
    // Edits a copy of the present palette, so that only Base, the background behind the text,
    // changes and the other roles stay.
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, color.ToQColor());
    m_edit->setPalette(pal);
}
