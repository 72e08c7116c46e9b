#pragma once

#include "TCustomPanel.h"

using TRadioPanelChangeEvent = TNotifyEvent;

// The content of one highlight's popup: its explanation text (Lines) and,
// as children, its live controls. Hidden on the main window; once its popup
// is built it lives in that popup (hosted) for the rest of the run.
class TRadioPanel : public TCustomPanel
{
    Q_OBJECT
    Q_PROPERTY(bool RadioEnabled READ RadioEnabled WRITE SetRadioEnabled)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(int MemoHeight READ MemoHeight WRITE SetMemoHeight)
    Q_PROPERTY(Ctl::TAnchors FinalAnchors READ FinalAnchors WRITE SetFinalAnchors)
    Q_PROPERTY(TRadioPanelChangeEvent OnRadioChange READ OnRadioChange WRITE SetOnRadioChange)
    Q_PROPERTY(TNotifyEvent OnActivate READ OnActivate WRITE SetOnActivate)
    Q_PROPERTY(TNotifyEvent OnDeactivate READ OnDeactivate WRITE SetOnDeactivate)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(Ctl::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(Ctl::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)

public:
    explicit TRadioPanel(QWidget *parent = nullptr);

    bool RadioEnabled() const { return m_radioEnabled; }
    void SetRadioEnabled(bool enabled) { m_radioEnabled = enabled; }
    QStringList Lines() const { return m_lines; }
    void SetLines(const QStringList &lines) { m_lines = lines; }
    int MemoHeight() const { return m_memoHeight; }
    void SetMemoHeight(int height) { m_memoHeight = height; }
    Ctl::TAnchors FinalAnchors() const { return m_finalAnchors; }
    void SetFinalAnchors(Ctl::TAnchors anchors);
    const TRadioPanelChangeEvent &OnRadioChange() const { return m_onRadioChange; }
    void SetOnRadioChange(TRadioPanelChangeEvent h) { m_onRadioChange = std::move(h); }
    const TNotifyEvent &OnActivate() const { return m_onActivate; }
    void SetOnActivate(TNotifyEvent h) { m_onActivate = std::move(h); }
    const TNotifyEvent &OnDeactivate() const { return m_onDeactivate; }
    void SetOnDeactivate(TNotifyEvent h) { m_onDeactivate = std::move(h); }

    bool Hosted() const { return m_hosted; }
    // Moves the panel into its popup's client area, visible, at (0, 0),
    // anchored by FinalAnchors.
    void HostIn(QWidget *popupClient);

private:
    bool m_radioEnabled = false;
    TRadioPanelChangeEvent m_onRadioChange;
    QStringList m_lines;
    int m_memoHeight = 58;
    TNotifyEvent m_onActivate;
    TNotifyEvent m_onDeactivate;
    Ctl::TAnchors m_finalAnchors = Ctl::TAnchors(Ctl::TAnchorKind::akLeft) | Ctl::TAnchorKind::akTop;
    bool m_hosted = false;
};
