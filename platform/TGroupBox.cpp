/*
 * Paints the frame itself: two offset rectangles, then the caption on a patch of background that
 * interrupts the top edge.
 */
#include "TGroupBox.h"

#include <QPainter>

TGroupBox::TGroupBox(QWidget *parent) : TControl(parent) { SetBounds(0, 0, 185, 105); }

void TGroupBox::SetCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    update();
}

void TGroupBox::Paint(QPainter &p)
{
    const QPalette pal = palette();
    const QFontMetrics metrics(font());
    // The top edge runs through the middle of the caption: a font height of 16 puts it at 8.
    const int lineY = metrics.height() / 2;
    // An etched frame: a dark line with a light one just inside it.
    const QRect frame(0, lineY, width() - 2, height() - lineY - 2);
    p.setPen(pal.color(QPalette::Dark));
    // drawRect reaches one pixel past the given size, so at width 185 the dark edge falls on x 183
    // and the light one on 184, the last column.
    p.drawRect(frame);
    p.setPen(pal.color(QPalette::Light));
    p.drawRect(frame.translated(1, 1));
    if (m_caption.isEmpty())
        return;
    const QRect text(8, 0, metrics.horizontalAdvance(m_caption) + 4, metrics.height());
    p.fillRect(text, pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter, m_caption);
}
