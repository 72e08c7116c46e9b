/*
 * Measures and draws a caption with the same text flags, so the size worked out fits what is
 * painted. Changes of caption, wrapping, AutoSize or font go through adjustSize, while alignment
 * and layout changes only repaint.
 */
#include "TLabel.h"

#include "AccessibleControl.h"

#include <QEvent>
#include <QPainter>

TLabel::TLabel(QWidget *parent) : TControl(parent) { adjustSize(); }

void TLabel::SetCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    adjustSize();
    update();
    // Comes after m_caption is set, because the accessible object reads the name from that field
    // when asked.
    AccessibleControl::NameChanged(this);
}

QAccessibleInterface *TLabel::CreateAccessible(QWidget *)
{
    return new AccessibleControl(this, QAccessible::StaticText, [this] { return m_caption; });
}

void TLabel::SetAlignment(Ctl::TAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void TLabel::SetLayout(Ctl::TTextLayout layout)
{
    m_layout = layout;
    update();
}

void TLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    adjustSize();
}

void TLabel::SetWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    adjustSize();
    update();
}

int TLabel::textFlags() const
{
    // Without wrapping, line breaks in the caption count as spaces, so the text stays on one line.
    int flags = m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    switch (m_alignment) {
    case Ctl::TAlignment::taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case Ctl::TAlignment::taCenter:
        flags |= Qt::AlignHCenter;
        break;
    case Ctl::TAlignment::taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    }
    switch (m_layout) {
    case Ctl::TTextLayout::tlCenter:
        flags |= Qt::AlignVCenter;
        break;
    case Ctl::TTextLayout::tlBottom:
        flags |= Qt::AlignBottom;
        break;
    case Ctl::TTextLayout::tlTop:
        flags |= Qt::AlignTop;
        break;
    }
    return flags;
}

bool TLabel::CanAutoSize(int &newWidth, int &newHeight)
{
    const QFontMetrics metrics(font());
    // Wrapped text is measured within the proposed width, other text within 100000 pixels, which
    // serves as no limit. A space stands in for an empty caption.
    const QRect text = metrics.boundingRect(QRect(0, 0, m_wordWrap ? newWidth : 100000, 100000), textFlags(),
                                            m_caption.isEmpty() ? QStringLiteral(" ") : m_caption);
    // Only an unwrapped label takes its text's width. A wrapped one needs its width as the
    // wrapping limit, and an alignment to top, bottom or client imposes one.
    if (!m_wordWrap && Align() != Ctl::TAlign::alTop && Align() != Ctl::TAlign::alBottom
        && Align() != Ctl::TAlign::alClient)
        newWidth = text.width();
    // At least one line of the font high, even when the caption is empty.
    newHeight = qMax(text.height(), metrics.height());
    return true;
}

void TLabel::adjustSize()
{
    if (m_autoSize)
        SetBounds(Left(), Top(), Width(), Height());
}

void TLabel::changeEvent(QEvent *event)
{
    // The size is measured with the font, so a new font needs a new measurement.
    if (event->type() == QEvent::FontChange)
        adjustSize();
    TControl::changeEvent(event);
}

void TLabel::Paint(QPainter &p)
{
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), textFlags(), m_caption);
}
