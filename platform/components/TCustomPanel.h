#pragma once

#include "TControl.h"

// A container with a colour, bevels and a centred caption. It publishes
// nothing itself: derived classes choose which of these settings to publish.
// A panel with a click handler is a button to the keyboard (a tab stop when
// TabStop is set; Space or Enter clicks it) and to assistive technology.
class TCustomPanel : public TControl
{
    Q_OBJECT

public:
    explicit TCustomPanel(QWidget *parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    Ctl::TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(Ctl::TBevelCut cut);
    Ctl::TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(Ctl::TBevelCut cut);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);

    QAccessibleInterface *CreateAccessible(QWidget *target) override;

protected:
    void Paint(QPainter &canvas) override;
    // Tab reaches it; a pointer click leaves the focus where it was.
    Qt::FocusPolicy FocusPolicyFor(bool tabStop) const override { return tabStop ? Qt::TabFocus : Qt::NoFocus; }
    void keyPressEvent(QKeyEvent *event) override;

private:
    TColor m_color = Colors::clBtnFace;
    QString m_caption;
    Ctl::TBevelCut m_bevelOuter = Ctl::TBevelCut::bvRaised;
    Ctl::TBevelCut m_bevelInner = Ctl::TBevelCut::bvNone;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
};
