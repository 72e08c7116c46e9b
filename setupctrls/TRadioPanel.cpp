/*
 * Keeps a popup's content hidden until HostIn moves it into the popup; anchors chosen before then
 * wait for that move.
 */
#include "TRadioPanel.h"

TRadioPanel::TRadioPanel(QWidget *parent) : TCustomPanel(parent)
{
    SetAnchors(m_finalAnchors);
    SetBevelOuter(Ctl::TBevelCut::bvNone);
    SetBounds(Left(), Top(), Width(), 100);
    SetBounds(Left(), Top(), 194, Height());
    SetVisible(false);
}

void TRadioPanel::SetFinalAnchors(Ctl::TAnchors anchors)
{
    // Before hosting, the value is only stored; HostIn applies it.
    if (m_hosted)
        SetAnchors(anchors);
    m_finalAnchors = anchors;
}

void TRadioPanel::HostIn(QWidget *popupClient)
{
    SetBounds(0, 0, Width(), Height());
    SetVisible(true);
    SetParent(popupClient);
    SetAnchors(m_finalAnchors);
    m_hosted = true;
}
