#pragma once

#include "GuideTypes.h"
#include "TControl.h"

#include <QImage>

// A drawn three-pin header with a jumper cap that a click advances:
// open, left and middle pins, middle and right pins. The drawing turns to
// four orientations; it is drawn off screen and copied in one step.
class TThreeJumper : public TControl
{
    Q_OBJECT
    Q_PROPERTY(Guide::TJumperState JumperState READ JumperState WRITE SetJumperState)
    Q_PROPERTY(TColor BaseColor READ BaseColor WRITE SetBaseColor)
    Q_PROPERTY(TColor PinColor READ PinColor WRITE SetPinColor)
    Q_PROPERTY(TColor JumperColor READ JumperColor WRITE SetJumperColor)
    Q_PROPERTY(Guide::TOrientationType Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(Ctl::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool AllowOpen READ AllowOpen WRITE SetAllowOpen)

public:
    explicit TThreeJumper(QWidget *parent = nullptr);

    Guide::TJumperState JumperState() const { return m_state; }
    void SetJumperState(Guide::TJumperState state);
    TColor BaseColor() const { return m_baseColor; }
    void SetBaseColor(TColor color);
    TColor PinColor() const { return m_pinColor; }
    void SetPinColor(TColor color);
    TColor JumperColor() const { return m_jumperColor; }
    void SetJumperColor(TColor color);
    Guide::TOrientationType Orientation() const { return m_orientation; }
    void SetOrientation(Guide::TOrientationType orientation);
    Ctl::TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(Ctl::TBorderStyle style);
    bool AllowOpen() const { return m_allowOpen; }
    void SetAllowOpen(bool allow);

    bool SwapPending() const { return m_swapPending; }
    bool Painted() const { return m_painted; }
    const QImage &OrientedBitmap() const { return m_orientedBitmap; }

    // The state a click moves to from `state`.
    static Guide::TJumperState NextState(Guide::TJumperState state, bool allowOpen);

    void Click() override;

    // A button that moves the cap on, named by where the cap sits unless
    // the window gives it a name that says what that means.
    QAccessibleInterface *CreateAccessible(QWidget *target) override;

protected:
    void Paint(QPainter &canvas) override;

private:
    TColor backgroundColor() const;

    Guide::TOrientationType m_orientation = Guide::TOrientationType::otUp;
    Guide::TJumperState m_state = Guide::TJumperState::jsOpen;
    QImage m_orientedBitmap;
    QImage m_uprightBitmap;
    bool m_swapPending = false;
    bool m_painted = false;
    TColor m_baseColor{0x808080};
    TColor m_jumperColor{0x000080};
    TColor m_pinColor{0x00FFFF};
    Ctl::TBorderStyle m_borderStyle = Ctl::TBorderStyle::bsSingle;
    bool m_allowOpen = true;
};
