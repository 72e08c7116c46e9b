/*
 * Paints a container from the outside in and lets it act as a button once a click handler is set.
 * The setters store a value and schedule a repaint, and Paint reads all of them afresh. Keyboard
 * and assistive technology both end in the same Click().
 */
#include "TCustomPanel.h"

#include "AccessibleControl.h"
#include "FocusRing.h"
#include "FormHost.h"
#include "PixelOutline.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Draws a bevel of `width` rings inside r and returns what is left inside.
QRect drawBevel(QPainter &p, QRect r, Ctl::TBevelCut cut, int width, const QPalette &pal)
{
    if (cut == Ctl::TBevelCut::bvNone)
        return r;
    const bool raised = cut == Ctl::TBevelCut::bvRaised;
    const QColor topLeft = raised ? pal.color(QPalette::Light) : pal.color(QPalette::Dark);
    const QColor bottomRight = raised ? pal.color(QPalette::Dark) : pal.color(QPalette::Light);
    // Stops once a side is down to one pixel, so a wide bevel on a small panel cannot turn the
    // rectangle inside out.
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        // A bvSpace ring paints nothing but still takes its room, unlike bvNone.
        if (cut != Ctl::TBevelCut::bvSpace) {
            const auto [top, left, bottom, right] = PixelOutline::edges(r);
            p.fillRect(top, topLeft);
            p.fillRect(left, topLeft);
            p.fillRect(bottom, bottomRight);
            p.fillRect(right, bottomRight);
        }
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

} // namespace

TCustomPanel::TCustomPanel(QWidget *parent) : TControl(parent) { }

void TCustomPanel::SetColor(TColor color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void TCustomPanel::SetCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    update();
    // Sent after the new caption is stored, since the accessible name is read from it.
    AccessibleControl::NameChanged(this);
}

void TCustomPanel::SetBevelOuter(Ctl::TBevelCut cut)
{
    m_bevelOuter = cut;
    update();
}

void TCustomPanel::SetBevelInner(Ctl::TBevelCut cut)
{
    m_bevelInner = cut;
    update();
}

void TCustomPanel::SetBevelWidth(int width)
{
    m_bevelWidth = qMax(1, width);
    update();
}

void TCustomPanel::SetBorderWidth(int width)
{
    m_borderWidth = qMax(0, width);
    update();
}

// Each step narrows r for the next: at 100x40, an outer bevel of 1, a border of 3 and no inner
// bevel leave 92x32 for the caption.
void TCustomPanel::Paint(QPainter &p)
{
    const QPalette pal = palette();
    QRect r = rect();
    p.fillRect(r, m_color.ToQColor());
    r = drawBevel(p, r, m_bevelOuter, m_bevelWidth, pal);
    r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    r = drawBevel(p, r, m_bevelInner, m_bevelWidth, pal);
    if (!m_caption.isEmpty()) {
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, m_caption);
    }
    FocusRing::draw(p, this, rect().adjusted(2, 2, -2, -2));
}

void TCustomPanel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Keypad Enter carries the keypad modifier, so that one is allowed.
    if (OnClick() && !(event->modifiers() & ~Qt::KeypadModifier)
        && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        FormHost::guard([this] { Click(); });
        // Not passed on, or the form would also click its default button.
        return;
    }
    TControl::keyPressEvent(event);
}

QAccessibleInterface *TCustomPanel::CreateAccessible(QWidget *)
{
    // The role is settled here, by whether a handler is set at this call.
    if (!OnClick())
        return new AccessibleControl(this, QAccessible::Pane, [this] { return m_caption; });
    auto *face = new AccessibleControl(this, QAccessible::Button, [this] { return m_caption; });
    face->AddAction(QAccessibleActionInterface::pressAction(), [this] { Click(); });
    return face;
}
