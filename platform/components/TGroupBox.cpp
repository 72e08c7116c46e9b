#include "TGroupBox.h"

#include "AccessibleControl.h"
#include "PixelOutline.h"

#include <QPainter>

TGroupBox::TGroupBox(QWidget *parent) : TControl(parent) { SetBounds(0, 0, 185, 105); }

void TGroupBox::SetCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    update();
    AccessibleControl::NameChanged(this);
}

QAccessibleInterface *TGroupBox::CreateAccessible(QWidget *)
{
    return new AccessibleControl(this, QAccessible::Grouping,
                                 [this] { return AccessibleControl::WithoutAccelerator(m_caption); });
}

void TGroupBox::Paint(QPainter &p)
{
    const QPalette pal = palette();
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    // An etched frame: a dark line with a light one just inside it.
    const QRect frame(0, lineY, width() - 2, height() - lineY - 2);
    // A focused edit box inside blinks its cursor twice a second; the frame
    // and caption are drawn again only when that repaint reaches them.
    const QRegion lines = QRegion(frame.adjusted(0, 0, 2, 2)).subtracted(frame.adjusted(2, 2, -1, -1));
    if (PaintReaches(lines)) {
        // Each outline one pixel larger than frame, as a pen draws it.
        const QRect outline = frame.adjusted(0, 0, 1, 1);
        for (const QRect &edge : PixelOutline::edges(outline))
            p.fillRect(edge, pal.color(QPalette::Dark));
        for (const QRect &edge : PixelOutline::edges(outline.translated(1, 1)))
            p.fillRect(edge, pal.color(QPalette::Light));
    }
    if (m_caption.isEmpty())
        return;
    const QRect text(8, 0, metrics.horizontalAdvance(m_caption) + 4, metrics.height());
    if (!PaintReaches(text))
        return;
    p.fillRect(text, pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter, m_caption);
}
