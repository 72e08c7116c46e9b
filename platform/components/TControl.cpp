/*
 * Gives controls their placement, font, focus and click behaviour on top of QWidget, and turns the
 * toolkit's paint and pointer events into calls of overridable methods. A control may be filled by
 * one inner toolkit widget, which then takes the focus for it. When a parent changes size,
 * parentResized() either moves the control by its anchors, measured from a reference taken when it
 * was last placed, or has Realign() lay out all aligned siblings together.
 */
#include "TControl.h"

#include "ControlGeometry.h"
#include "FontFamilies.h"
#include "FormHost.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

using Ctl::TAlign;

namespace {

// Asks a control, or the control that wraps a toolkit widget, for its face.
QAccessibleInterface *controlAccessible(const QString &, QObject *object)
{
    if (auto *control = qobject_cast<TControl *>(object))
        return control->CreateAccessible(control);
    auto *wrapper = object ? qobject_cast<TControl *>(object->parent()) : nullptr;
    // An inner widget counts as wrapped only if it is its parent's focus target. For anything else
    // the null result lets Qt ask its other factories.
    if (wrapper && wrapper->FocusTarget() == object)
        return wrapper->CreateAccessible(wrapper->FocusTarget());
    return nullptr;
}

// Controls are made on the main thread only.
bool nextMadeLoading = false;
} // namespace

// Marks only the next control constructed: the TControl constructor takes the flag and resets it,
// so controls made later in a derived constructor do not count as loading. The destructor clears a
// flag that no control took.
TControl::MakeLoading::MakeLoading() { nextMadeLoading = true; }

TControl::MakeLoading::~MakeLoading() { nextMadeLoading = false; }

TControl::TControl(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_loading(std::exchange(nextMadeLoading, false))
{
    // Only a registration: interfaces are made when a tool asks for them.
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(controlAccessible);
        return true;
    }();
    setFocusPolicy(Qt::NoFocus);
    if (parent && !isWindow())
        setVisible(true);
    watchParent();
    takeAnchorReference();
}

TControl::~TControl() = default;

QAccessibleInterface *TControl::CreateAccessible(QWidget *) { return nullptr; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    // CanAutoSize() gets the size by reference and may change it. During loading the size is used
    // as given, and Loaded() makes up for the skipped step.
    if (!m_loading && AutoSizing())
        CanAutoSize(width, height);
    setGeometry(left, top, qMax(0, width), qMax(0, height));
    // Without a new reference, the next resize of the parent would move the control back towards
    // its old place.
    takeAnchorReference();
    if (m_align != TAlign::alNone)
        Realign(parentWidget());
}

bool TControl::CanAutoSize(int &, int &) { return true; }

void TControl::Loaded()
{
    // Cleared first, because SetBounds() skips auto-sizing while it is set.
    m_loading = false;
    if (AutoSizing())
        SetBounds(Left(), Top(), Width(), Height());
}

void TControl::SetAlign(TAlign align)
{
    if (m_align == align)
        return;
    m_align = align;
    // Runs for alNone too, so that the siblings still aligned take up the space this control gives
    // back.
    Realign(parentWidget());
}

void TControl::SetAnchors(Ctl::TAnchors anchors)
{
    m_anchors = anchors;
    takeAnchorReference();
}

void TControl::SetVisible(bool visible)
{
    // Keeps the control's own setting, since isVisible() is false as long as a parent is hidden.
    // Realign() relies on it to lay out a window before it is shown.
    m_visible = visible;
    setVisible(visible);
    if (m_align != TAlign::alNone)
        Realign(parentWidget());
}

void TControl::SetTabStop(bool stop)
{
    m_tabStop = stop;
    if (QWidget *target = FocusTarget())
        target->setFocusPolicy(FocusPolicyFor(stop));
}

void TControl::SetFontName(const QString &name)
{
    m_fontName = name;
    QFont f = font();
    f.setFamilies(FontFamilies::forName(name));
    setFont(f);
}

void TControl::SetFontSize(int points)
{
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

Ctl::TFontStyles TControl::FontStyle() const
{
    Ctl::TFontStyles style;
    const QFont f = font();
    if (f.bold())
        style |= Ctl::TFontStyle::fsBold;
    if (f.italic())
        style |= Ctl::TFontStyle::fsItalic;
    if (f.underline())
        style |= Ctl::TFontStyle::fsUnderline;
    if (f.strikeOut())
        style |= Ctl::TFontStyle::fsStrikeOut;
    return style;
}

void TControl::SetFontStyle(Ctl::TFontStyles style)
{
    QFont f = font();
    f.setBold(style.testFlag(Ctl::TFontStyle::fsBold));
    f.setItalic(style.testFlag(Ctl::TFontStyle::fsItalic));
    f.setUnderline(style.testFlag(Ctl::TFontStyle::fsUnderline));
    f.setStrikeOut(style.testFlag(Ctl::TFontStyle::fsStrikeOut));
    setFont(f);
}

void TControl::SetFontColor(TColor color)
{
    m_fontColor = color;
    QPalette pal = palette();
    // Labels, text fields and buttons draw their text with different palette roles, so all three
    // are set.
    pal.setColor(QPalette::WindowText, color.ToQColor());
    pal.setColor(QPalette::Text, color.ToQColor());
    pal.setColor(QPalette::ButtonText, color.ToQColor());
    setPalette(pal);
}

void TControl::SetParent(QWidget *parent)
{
    setParent(parent);
    // The toolkit hides a widget when its parent changes, so the control's own setting is applied
    // again.
    setVisible(m_visible);
    watchParent();
    takeAnchorReference();
    if (m_align != TAlign::alNone)
        Realign(parent);
}

void TControl::Click()
{
    if (m_onClick)
        m_onClick(this);
}

void TControl::Dispatch(TMessage &message)
{
    switch (message.Msg) {
    case Messages::CM_MOUSEENTER:
        MouseEnter(message);
        break;
    case Messages::CM_MOUSELEAVE:
        MouseLeave(message);
        break;
    default:
        break;
    }
}

void TControl::Paint(QPainter &) { }
void TControl::MouseEnter(TMessage &) { }
void TControl::MouseLeave(TMessage &) { }

void TControl::paintEvent(QPaintEvent *event)
{
    // Valid only while Paint() runs; it is emptied again afterwards.
    m_paintRegion = event->region();
    FormHost::guard([this] {
        QPainter canvas(this);
        Paint(canvas);
    });
    m_paintRegion = QRegion();
}

void TControl::enterEvent(QEnterEvent *)
{
    FormHost::guard([this] { Messages::send(this, Messages::CM_MOUSEENTER); });
}

void TControl::leaveEvent(QEvent *)
{
    FormHost::guard([this] { Messages::send(this, Messages::CM_MOUSELEAVE); });
}

void TControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    // Accepting keeps the press from going on to the parent widget.
    event->accept();
}

void TControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Reset before Click(), whose handler may run an event loop that delivers further pointer
    // events. A release outside the control clears it without a click.
    m_pressed = false;
    if (click)
        FormHost::guard([this] { Click(); });
}

void TControl::Wrap(QWidget *inner)
{
    m_inner = inner;
    inner->setGeometry(rect());
    setFocusProxy(inner);
    inner->setFocusPolicy(FocusPolicyFor(m_tabStop));
    // A child made on a visible parent stays hidden until shown.
    inner->show();
}

void TControl::resizeEvent(QResizeEvent *event)
{
    if (m_inner)
        m_inner->setGeometry(rect());
    QWidget::resizeEvent(event);
    // Child windows are left out because their geometry is in screen coordinates, not relative to
    // this control.
    for (QObject *child : children())
        if (auto *control = qobject_cast<TControl *>(child); control && !control->isWindow())
            control->parentResized();
}

void TControl::watchParent()
{
    // A control tells the controls on it of its new size itself: an event
    // filter per child would see every event of a parent that holds dozens.
    QWidget *parent = parentWidget();
    // Null as well when there is no parent; the old filter is then removed and none installed.
    QWidget *watched = qobject_cast<TControl *>(parent) ? nullptr : parent;
    if (m_watchedParent == watched)
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = watched;
    if (m_watchedParent)
        m_watchedParent->installEventFilter(this);
}

void TControl::parentResized()
{
    if (m_align == TAlign::alNone)
        applyAnchors();
    else
        Realign(parentWidget());
}

QSize TControl::parentClientSize() const { return parentWidget() ? parentWidget()->size() : QSize(); }

// The rectangle and the parent's size must come from the same moment, as applyAnchors() compares
// later parent sizes with this pair.
void TControl::takeAnchorReference()
{
    m_anchorReference = geometry();
    m_anchorParentSize = parentClientSize();
}

// Works from the stored reference, not the present geometry, so rounding does not build up over
// many resizes and the reference stays as it was. A parent with even one side at zero counts as
// having no size yet.
void TControl::applyAnchors()
{
    const QSize parentSize = parentClientSize();
    if (m_anchorParentSize.isEmpty()) {
        // The parent had no size when this control was placed: take it now.
        m_anchorParentSize = parentSize;
        return;
    }
    setGeometry(ControlGeometry::anchored(m_anchorReference, m_anchorParentSize, parentSize, m_anchors));
}

bool TControl::eventFilter(QObject *watched, QEvent *event)
{
    // The second test ignores a former parent whose filter is still installed because the
    // toolkit's setParent() was used directly. The parent already has its new size when this event
    // arrives.
    if (watched == m_watchedParent && watched == parentWidget() && event->type() == QEvent::Resize && !isWindow())
        parentResized();
    return QWidget::eventFilter(watched, event);
}

// Lays out the visible aligned children of parent in one pass, in child order, with rects[i]
// belonging to controls[i]. Hidden ones are left out and so take no space.
void TControl::Realign(QWidget *parent)
{
    if (!parent)
        return;
    QList<TControl *> controls;
    QList<ControlGeometry::Aligned> aligned;
    for (QObject *child : parent->children()) {
        auto *c = qobject_cast<TControl *>(child);
        if (c && !c->isWindow() && c->m_align != TAlign::alNone && c->m_visible) {
            controls.append(c);
            aligned.append({c->m_align, c->geometry()});
        }
    }
    const QList<QRect> rects = ControlGeometry::align(parent->rect(), aligned);
    for (int i = 0; i < controls.size(); ++i)
        controls[i]->setGeometry(rects[i]);
}
