/*
 * Draws a three-pin jumper and moves its cap on when clicked. The setters store a changed value
 * and request a repaint, and Paint rebuilds both bitmaps from the stored fields, so no setter has
 * to discard an old drawing. A click and the accessible press action share one path, through
 * Click, NextState and SetJumperState.
 */
#include "TThreeJumper.h"

#include "AccessibleControl.h"
#include "ComponentNames.h"
#include "JumperDrawing.h"
#include "TCustomPanel.h"

#include <QPainter>

using Guide::TJumperState;
using Guide::TOrientationType;

TThreeJumper::TThreeJumper(QWidget *parent) : TControl(parent) { SetBounds(Left(), Top(), 43, 18); }

void TThreeJumper::SetJumperState(TJumperState state)
{
    // While open is disallowed, a request for jsOpen is dropped and the old position stays.
    if (state == m_state || (state == TJumperState::jsOpen && !m_allowOpen))
        return;
    m_state = state;
    update();
    AccessibleControl::NameChanged(this);
}

QAccessibleInterface *TThreeJumper::CreateAccessible(QWidget *)
{
    // The lambda reads m_state when it is called, so the name follows the cap; SetJumperState
    // announces the change.
    auto *face = new AccessibleControl(this, QAccessible::Button, [this] {
        switch (m_state) {
        case TJumperState::jsLeft:
            return tr("Jumper: left and middle pins joined");
        case TJumperState::jsRight:
            return tr("Jumper: middle and right pins joined");
        case TJumperState::jsOpen:
            break;
        }
        return tr("Jumper: open");
    });
    face->AddAction(QAccessibleActionInterface::pressAction(), [this] { Click(); });
    return face;
}

void TThreeJumper::SetBaseColor(TColor color)
{
    if (m_baseColor == color)
        return;
    m_baseColor = color;
    update();
}

void TThreeJumper::SetPinColor(TColor color)
{
    if (m_pinColor == color)
        return;
    m_pinColor = color;
    update();
}

void TThreeJumper::SetJumperColor(TColor color)
{
    if (m_jumperColor == color)
        return;
    m_jumperColor = color;
    update();
}

void TThreeJumper::SetOrientation(TOrientationType orientation)
{
    if (m_orientation == orientation)
        return;
    // A quarter turn exchanges the control's width and height, a half turn does not; the exchange
    // itself waits for Paint.
    if (JumperDrawing::isVertical(m_orientation) != JumperDrawing::isVertical(orientation))
        m_swapPending = true;
    m_orientation = orientation;
    update();
}

void TThreeJumper::SetBorderStyle(Ctl::TBorderStyle style)
{
    if (m_borderStyle == style)
        return;
    m_borderStyle = style;
    update();
}

void TThreeJumper::SetAllowOpen(bool allow)
{
    if (m_allowOpen == allow)
        return;
    m_allowOpen = allow;
    // m_allowOpen is already false here, so the cap has to leave the open position, and it goes to
    // the left pair.
    if (!allow && m_state == TJumperState::jsOpen)
        SetJumperState(TJumperState::jsLeft);
    update();
}

// With open allowed the cycle is open, left, right, open; without it the cap alternates between
// left and right.
TJumperState TThreeJumper::NextState(TJumperState state, bool allowOpen)
{
    switch (state) {
    case TJumperState::jsOpen:
        return TJumperState::jsLeft;
    case TJumperState::jsLeft:
        return TJumperState::jsRight;
    case TJumperState::jsRight:
        break;
    }
    return allowOpen ? TJumperState::jsOpen : TJumperState::jsLeft;
}

void TThreeJumper::Click()
{
    // The state moves before the base class's Click runs, so whatever that triggers reads the new
    // position.
    SetJumperState(NextState(m_state, m_allowOpen));
    TControl::Click();
}

TColor TThreeJumper::backgroundColor() const
{
    QWidget *p = parentWidget();
    // The cast relies on this class check; other parents give the standard button face colour.
    if (ComponentNames::isClass(p, "TRadioPanel"))
        return static_cast<TCustomPanel *>(p)->Color();
    return Colors::clBtnFace;
}

void TThreeJumper::Paint(QPainter &canvas)
{
    const bool vertical = JumperDrawing::isVertical(m_orientation);
    // The upright drawing is made unturned: a vertical control 18 wide and 43 high gives wb 43 and
    // hb 18.
    const int wb = vertical ? Height() : Width();
    const int hb = vertical ? Width() : Height();
    m_uprightBitmap = JumperDrawing::upright(
        wb, hb, m_state, {backgroundColor(), m_baseColor, m_pinColor, m_jumperColor}, m_borderStyle);
    m_orientedBitmap = JumperDrawing::orient(m_uprightBitmap, m_orientation);
    if (m_swapPending) {
        m_swapPending = false;
        // Before the first paint the bounds are kept as they were set, and the pending exchange is
        // simply dropped.
        if (m_painted) {
            // Both sizes are saved first, because SetWidth changes what Width returns.
            const int oldWidth = Width();
            const int oldHeight = Height();
            SetWidth(oldHeight);
            SetHeight(oldWidth);
        }
    }
    canvas.drawImage(QRect(0, 0, Width(), Height()), m_orientedBitmap, QRect(0, 0, Width(), Height()));
    m_painted = true;
}
