#pragma once

#include "Events.h"
#include "Messages.h"
#include "Types.h"

#include <QRegion>
#include <QWidget>

class QAccessibleInterface;
class QPainter;

// Base of every visual control: the platform's geometry (Left, Top, Width,
// Height, Align, Anchors), Visible as its own flag, Tag, tab order, font,
// click and the pointer-entered and pointer-left notifications.
class TControl : public QWidget, public TMessageTarget
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(Ctl::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(Ctl::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(Ctl::TFontStyles FontStyle READ FontStyle WRITE SetFontStyle)
    Q_PROPERTY(TColor FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick)

public:
    explicit TControl(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~TControl() override;

    // The control's bounds on its parent; a window's take in its frame.
    virtual QRect Bounds() const { return geometry(); }
    int Left() const { return Bounds().x(); }
    int Top() const { return Bounds().y(); }
    int Width() const { return Bounds().width(); }
    int Height() const { return Bounds().height(); }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    // The one place geometry changes; passes through CanAutoSize while
    // AutoSize is on, and becomes the new reference for anchoring.
    virtual void SetBounds(int left, int top, int width, int height);

    Ctl::TAlign Align() const { return m_align; }
    void SetAlign(Ctl::TAlign align);
    Ctl::TAnchors Anchors() const { return m_anchors; }
    void SetAnchors(Ctl::TAnchors anchors);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int order) { m_tabOrder = order; }
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool stop);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &hint) { setToolTip(hint); }

    QString FontName() const { return m_fontName.isEmpty() ? font().family() : m_fontName; }
    void SetFontName(const QString &name);
    int FontSize() const { return font().pointSize(); }
    void SetFontSize(int points);
    Ctl::TFontStyles FontStyle() const;
    void SetFontStyle(Ctl::TFontStyles style);
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor color);

    const TNotifyEvent &OnClick() const { return m_onClick; }
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }

    // Moves the control to another parent, keeping Visible as it was.
    void SetParent(QWidget *parent);

    // The dynamic click: fires OnClick. Overrides add their own work.
    virtual void Click();

    void Dispatch(TMessage &message) override;
    // The pointer-entered and pointer-left notifications; callable directly
    // with a message record.
    virtual void MouseEnter(TMessage &message);
    virtual void MouseLeave(TMessage &message);

    // The control's face to assistive technology for target, the control
    // itself or the toolkit widget it wraps; none keeps the toolkit's own.
    // Asked only while an assistive tool is active.
    virtual QAccessibleInterface *CreateAccessible(QWidget *target);

    // The widget that takes the keyboard focus: the wrapped toolkit widget, if any.
    QWidget *FocusTarget() { return m_inner ? m_inner : this; }

    // While layout data is applied, size rules wait; Loaded() applies them.
    void BeginLoading() { m_loading = true; }
    virtual void Loaded();
    // While one is alive, the next control made starts loading, so that
    // what its constructor would size by its defaults waits for Loaded().
    class MakeLoading
    {
    public:
        MakeLoading();
        ~MakeLoading();
        MakeLoading(const MakeLoading &) = delete;
        MakeLoading &operator=(const MakeLoading &) = delete;
    };

    // Re-applies the alignment of parent's aligned controls.
    static void Realign(QWidget *parent);

protected:
    // Makes a toolkit widget the control's body: it fills the control, takes
    // its focus and shows with it, also on a window already on screen.
    void Wrap(QWidget *inner);
    // How the control takes the focus with and without a tab stop.
    virtual Qt::FocusPolicy FocusPolicyFor(bool tabStop) const { return tabStop ? Qt::StrongFocus : Qt::NoFocus; }

    virtual void Paint(QPainter &canvas);
    // Whether the paint under way reaches area: what it does not reach may
    // be left out. Outside a paint event everything is reached.
    bool PaintReaches(const QRegion &area) const { return m_paintRegion.isEmpty() || m_paintRegion.intersects(area); }
    // While true, SetBounds passes sizes through CanAutoSize.
    virtual bool AutoSizing() const { return false; }
    virtual bool CanAutoSize(int &newWidth, int &newHeight);

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchParent();
    void parentResized();
    void takeAnchorReference();
    void applyAnchors();
    QSize parentClientSize() const;

    Ctl::TAlign m_align = Ctl::TAlign::alNone;
    Ctl::TAnchors m_anchors = Ctl::TAnchors(Ctl::TAnchorKind::akLeft) | Ctl::TAnchorKind::akTop;
    QRect m_anchorReference;
    QSize m_anchorParentSize;
    bool m_visible = true;
    bool m_loading = false;
    bool m_pressed = false;
    bool m_tabStop = false;
    int m_tag = 0;
    int m_tabOrder = -1;
    TColor m_fontColor = Colors::clWindowText;
    QString m_fontName; // as the layout named it, installed or not
    TNotifyEvent m_onClick;
    QWidget *m_watchedParent = nullptr; // a parent that is no control, whose resizes are watched
    QWidget *m_inner = nullptr;
    QRegion m_paintRegion;
};
