/*
 * Lets the style paint a focus frame, depending on a keyboard-use flag that the toolkit keeps on
 * the window.
 */
#include "FocusRing.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace FocusRing {

bool wanted(const QWidget *control)
{
    return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void draw(QPainter &painter, const QWidget *control, const QRect &area)
{
    if (!wanted(control))
        return;
    QStyleOptionFocusRect option;
    option.initFrom(control);
    option.rect = area;
    option.backgroundColor = control->palette().color(QPalette::Window);
    control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, control);
}

void focusFromKey(QWidget *control)
{
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::ShortcutFocusReason);
    // setFocus() sends no focus event to a control that already has the focus, so the repaint is
    // requested here.
    control->update();
}

} // namespace FocusRing
