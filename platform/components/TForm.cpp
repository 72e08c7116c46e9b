#include "TForm.h"

#include "AccessibleControl.h"

#include "BackingStorePrefault.h"
#include "FontFamilies.h"
#include "FormHost.h"
#include "FrameExtents.h"
#include "InWindowFrame.h"
#include "TButton.h"
#include "TMainMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace {

// Not so where the compositor places and sizes every window itself.
bool windowsPlaceThemselves()
{
    const FormHost *host = FormHost::current();
    return !host || host->PlacesWindows();
}

} // namespace

TForm::TForm(QWidget *owner) : TControl(owner, Qt::Window), m_owner(owner), m_client(new QWidget(this))
{
    m_mayGoInWindow = owner && !windowsPlaceThemselves();
    SetVisible(false);
    // Every window's layout is designed for the platform's standard 8-point
    // text, so that is what a window starts with.
    SetFontName(FontFamilies::windowFont());
    SetFontSize(8);
    m_client->setAutoFillBackground(true);
    SetColor(m_color);
    // The size every new window starts with, frame included.
    applyOuter(QRect(0, 0, 320, 240), false);
}

TForm::~TForm()
{
    // A form that goes is neither activated nor deactivated any more.
    disconnect(m_keyboardWatch);
    if (InWindowFrame *frame = m_inWindow) {
        frame->hide();
        frame->deleteLater();
    }
}

TForm *TForm::OfClientArea(const QWidget *w)
{
    auto *form = w ? qobject_cast<TForm *>(w->parentWidget()) : nullptr;
    return form && form->m_client == w ? form : nullptr;
}

TForm *TForm::Of(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *form = qobject_cast<TForm *>(w))
            return form;
    return nullptr;
}

QSize TForm::OuterSizeOf(const QWidget *parent)
{
    if (const TForm *form = OfClientArea(parent))
        return form->OuterSize();
    return parent ? parent->size() : QSize();
}

QRect TForm::Bounds() const { return m_inWindow ? m_inWindow->Outer() : geometry().marginsAdded(FrameMargins()); }

QMargins TForm::FrameMargins() const
{
    if (m_inWindow || m_mayGoInWindow)
        return InWindowFrame::margins(this);
    if (!m_frame)
        m_frame = FrameExtents::current(this);
    if (m_frame)
        return *m_frame;
    const QWindow *handle = windowHandle();
    return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

void TForm::RequestFrame()
{
    if (m_inWindow || m_mayGoInWindow)
        return; // its frame is its own and known
    winId();    // where the window manager says nothing, the toolkit's frame is known from here on
    m_frame = FrameExtents::request(this);
    giveOuterAgain();
}

void TForm::giveOuterAgain()
{
    if (m_outerGiven && geometry() == m_outerGiven->geometry)
        applyOuter(m_outerGiven->bounds, m_outerGiven->withPosition);
}

void TForm::awaitFrame()
{
    winId();
    m_frame = FrameExtents::known(this);
    if (m_frame || !FrameExtents::ask(this, [this](std::optional<QMargins> frame) { frameAnswered(frame); }))
        giveOuterAgain();
    else
        m_awaitingFrame = true;
}

void TForm::frameAnswered(std::optional<QMargins> frame)
{
    m_awaitingFrame = false;
    // Without an answer the toolkit's guess stands; the frame stated later
    // is read when next needed, and the window is not moved for it.
    if (frame)
        m_frame = frame;
    giveOuterAgain();
    placeByPosition();
    if (std::exchange(m_showWhenFramed, false)) {
        TControl::setVisible(true);
        if (std::exchange(m_activateWhenFramed, false)) {
            raise();
            activateWindow();
        }
    }
}

void TForm::SetColor(TColor color)
{
    m_color = color;
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, color.ToQColor());
    m_client->setPalette(pal);
}

int TForm::menuBarHeight() const { return m_menuBar ? m_menuBar->heightForWidth(width()) : 0; }

void TForm::layoutClient()
{
    const int mh = m_menuBar ? qMax(0, menuBarHeight()) : 0;
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), mh);
    m_client->setGeometry(0, mh, width(), qMax(0, height() - mh));
    if (m_inWindow)
        m_inWindow->FollowForm();
}

void TForm::SetClientWidth(int w)
{
    resize(w, height());
    layoutClient();
}

void TForm::SetClientHeight(int h)
{
    resize(width(), h + (m_menuBar ? qMax(0, menuBarHeight()) : 0));
    layoutClient();
}

void TForm::SetBounds(int left, int top, int w, int h) { applyOuter(QRect(left, top, w, h), true); }

void TForm::applyOuter(const QRect &outer, bool withPosition)
{
    const QRect inner = outer.marginsRemoved(FrameMargins());
    const QSize size(qMax(0, inner.width()), qMax(0, inner.height()));
    // A window given no place is left to the window manager to place.
    if (withPosition && !m_inWindow)
        setGeometry(QRect(inner.topLeft(), size));
    else
        resize(size);
    layoutClient();
    if (withPosition && m_inWindow)
        m_inWindow->MoveOuterTo(outer.topLeft());
    if (m_inWindow || m_frame || (windowHandle() && windowHandle()->handle()))
        m_outerGiven.reset();
    else
        m_outerGiven = OuterGiven{outer, withPosition, geometry()};
}

void TForm::MoveOuterTo(const QPoint &topLeft)
{
    // The inside is placed, not the frame: placing the frame would have the
    // toolkit ask the window manager for a different reference point, which
    // it takes only for windows not yet made.
    if (m_inWindow) {
        m_inWindow->MoveOuterTo(topLeft);
        return;
    }
    const QMargins frame = FrameMargins();
    setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), size()));
}

void TForm::SetMinimumOuterSize(int w, int h)
{
    const QMargins frame = FrameMargins();
    setMinimumSize(qMax(0, w - frame.left() - frame.right()), qMax(0, h - frame.top() - frame.bottom()));
}

void TForm::SetFormStyle(Ctl::TFormStyle style)
{
    m_formStyle = style;
    applyWindowFlags();
}

void TForm::SetBorderStyle(Ctl::TFormBorderStyle style)
{
    m_borderStyle = style;
    applyWindowFlags();
}

void TForm::applyWindowFlags()
{
    if (m_inWindow)
        return; // its frame is the same for every style
    using Ctl::TFormBorderStyle;
    Qt::WindowFlags flags = Qt::Window;
    switch (m_borderStyle) {
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
        // A caption with a close box alone: no icon and no minimise box.
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case TFormBorderStyle::bsDialog:
        flags = Qt::Dialog;
        break;
    case TFormBorderStyle::bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    default:
        break;
    }
    if (m_formStyle == Ctl::TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void TForm::SetMenu(TMainMenu *menu)
{
    if (m_menu == menu)
        return;
    m_menu = menu;
    delete m_menuBar;
    m_menuBar = nullptr;
    if (menu) {
        m_menuBar = new QMenuBar(this);
        menu->AttachTo(m_menuBar);
        m_menuBar->show();
    }
    layoutClient();
}

TNotifyEvent TForm::Handler(const QString &name)
{
    // Only the form classes' own methods: what the platform and the toolkit
    // declare (the destroyed signal among them) is no handler.
    const QMetaObject *meta = metaObject();
    const int index = meta->indexOfMethod((name.toUtf8() + "(QObject*)").constData());
    if (index < TForm::staticMetaObject.methodCount() || meta->method(index).methodType() == QMetaMethod::Signal)
        return {};
    // Found once, when the layout is read: a call goes by the method's index.
    return [this, method = meta->method(index)](QObject *sender) {
        method.invoke(this, Qt::DirectConnection, Q_ARG(QObject *, sender));
    };
}

void TForm::DoCreate()
{
    if (m_onCreate)
        m_onCreate(this);
}

void TForm::DoDestroy()
{
    if (m_onDestroy)
        m_onDestroy(this);
}

void TForm::placeByPosition()
{
    using Ctl::TPosition;
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect();
    const TForm *mainForm = FormHost::current()->MainForm() != this ? FormHost::current()->MainForm() : nullptr;
    // Inside the main window, it is centred on the main window's inside.
    if (m_position == TPosition::poMainFormCenter && mainForm)
        area = m_inWindow ? QRect(mainForm->mapToGlobal(QPoint(0, 0)), mainForm->size()) : mainForm->Bounds();
    const QSize outer = OuterSize();
    if (m_position == TPosition::poScreenCenter || m_position == TPosition::poMainFormCenter)
        MoveOuterTo(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
    // Left to the window manager, a window lands on the free space, and on
    // a maximised main window that is its menu bar: it opens where the main
    // window's controls begin instead, as the system's first default place
    // is the top-left of the space for windows.
    if (m_position == TPosition::poDefaultPosOnly && mainForm && mainForm->isVisible())
        MoveOuterTo(mainForm->ClientArea()->mapToGlobal(QPoint(0, 0)));
}

void TForm::Show()
{
    // Placed first: placing a window restores it.
    if (!isVisible())
        prepareToShow();
    // Maximised before it shows, so that it appears at its final size at
    // once instead of showing at its restored size first.
    if (m_windowState == Ctl::TWindowState::wsMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    SetVisible(true);
    if (m_awaitingFrame) {
        m_activateWhenFramed = true;
        return;
    }
    if (m_inWindow) {
        // Its activation is holding the keyboard in the main window.
        QWidget *last = focusWidget();
        (last ? last : this)->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    raise();
    activateWindow();
}

void TForm::setVisible(bool visible)
{
    // However it is made visible, a window is placed the first time.
    if (visible && !isVisible())
        prepareToShow();
    // It shows once its place is known: when the window manager has said
    // which frame it gets, or the short wait for that is over.
    if (visible && m_awaitingFrame) {
        m_showWhenFramed = true;
        return;
    }
    if (!visible)
        m_showWhenFramed = m_activateWhenFramed = false;
    if (m_inWindow && visible) {
        m_inWindow->show();
        m_inWindow->raise();
    }
    TControl::setVisible(visible);
    if (m_inWindow && !visible)
        m_inWindow->hide();
}

void TForm::prepareToShow()
{
    if (!m_placed) {
        m_placed = true;
        if (m_mayGoInWindow)
            goInWindow();
        // A window that opens maximised shows no frame numbers until it is
        // restored: its frame is not waited for, and its designed bounds are
        // given again at the first restore, when the frame is stated.
        if (m_inWindow)
            m_outerGiven.reset(); // its frame is its own
        else if (m_windowState == Ctl::TWindowState::wsMaximized)
            winId();
        else
            awaitFrame();
        if (!m_awaitingFrame)
            placeByPosition();
        if (m_initialFocus && !focusWidget())
            m_initialFocus->setFocus();
    }
    // An X11 window manager minimises a window together with the window it
    // is transient for; a tool window that is minimised anyway (see event())
    // must not take its program with it. The toolkit makes a window with a
    // parent transient for the parent's window again at every show. A
    // Wayland client is never minimised that way, and there the parent is
    // what keeps a tiling compositor from tiling the window beside it.
    QWindow *handle = windowHandle();
    if (isToolWindow() && handle && handle != m_untiedHandle
        && !QGuiApplication::platformName().startsWith(u"wayland")) {
        m_untiedHandle = handle;
        handle->setTransientParent(nullptr);
        connect(handle, &QWindow::transientParentChanged, this, [handle](QWindow *parent) {
            if (parent)
                handle->setTransientParent(nullptr);
        });
    }
}

void TForm::goInWindow()
{
    TForm *mainForm = FormHost::current() ? FormHost::current()->MainForm() : nullptr;
    // Only over a main window on the screen, for a part of it; a modal
    // window, which holds the main window back, keeps a window of its own.
    const bool fits = mainForm && mainForm != this && mainForm->isVisible() && windowModality() == Qt::NonModal
        && m_owner && (m_owner == mainForm || mainForm->isAncestorOf(m_owner));
    if (fits)
        m_inWindow = new InWindowFrame(this, mainForm);
    m_mayGoInWindow = false;
    m_frame.reset();
    if (!fits)
        return;
    // The owner's size is no anchor for it any more than for a window.
    m_owner->removeEventFilter(this);
    m_keyboardWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        activeInWindow(now && (now == this || isAncestorOf(now)));
    });
}

void TForm::activeInWindow(bool active)
{
    if (m_activeInWindow == active)
        return;
    m_activeInWindow = active;
    m_inWindow->SetActive(active);
    if (active)
        m_inWindow->raise();
    FormHost::guard([&] { Activated(active); });
}

bool TForm::isToolWindow() const
{
    return m_borderStyle == Ctl::TFormBorderStyle::bsToolWindow
        || m_borderStyle == Ctl::TFormBorderStyle::bsSizeToolWin;
}

void TForm::Close() { close(); }

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    if (result != mrNone && m_modalLoop)
        close();
}

int TForm::ShowModal()
{
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_modalLoop = &loop;
    Show();
    loop.exec();
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
    if (m_modalResult == mrNone)
        m_modalResult = mrCancel;
    return m_modalResult;
}

void TForm::Activated(bool active)
{
    const TNotifyEvent &handler = active ? m_onActivate : m_onDeactivate;
    if (handler)
        handler(this);
}

bool TForm::event(QEvent *e)
{
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::WindowStateChange)
        m_frame.reset();
    // The first restore of a window that opened maximised gets its designed
    // bounds once the window manager has framed it restored (its frame
    // numbers are stated by the time it moves or resizes the window). A
    // compositor that sizes windows itself keeps the restored size: a tiling
    // one gives a window that asked to be maximised its tile instead.
    if (e->type() == QEvent::WindowStateChange && m_outerGiven && m_placed && windowsPlaceThemselves()
        && m_windowState == Ctl::TWindowState::wsMaximized
        && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        m_restoreGivesOuter = true;
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Move) && m_restoreGivesOuter && m_outerGiven) {
        m_restoreGivesOuter = false;
        const OuterGiven given = *m_outerGiven;
        QTimer::singleShot(0, this, [this, given] { applyOuter(given.bounds, given.withPosition); });
    }
    // A window manager that offers to minimise a tool window all the same
    // leaves nothing to bring it back from: it is closed instead, so that
    // what opened it can open it again.
    if (e->type() == QEvent::WindowStateChange && isToolWindow() && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            Close();
        });
    if (e->type() == QEvent::Show && !m_shownBefore) {
        m_shownBefore = true;
        BackingStorePrefault::watch(this);
    }
    // Inside the main window it hears of the main window's activation,
    // which is not its own.
    if (!m_inWindow && (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)) {
        const bool active = e->type() == QEvent::WindowActivate;
        FormHost::guard([&] { Activated(active); });
    }
    return TControl::event(e);
}

void TForm::closeEvent(QCloseEvent *e)
{
    TCloseAction action = TCloseAction::caHide;
    FormHost::guard([&] {
        if (m_onClose)
            m_onClose(this, action);
    });
    if (action == TCloseAction::caNone) {
        e->ignore();
        return;
    }
    e->accept();
    SetVisible(false);
    if (m_modalLoop)
        m_modalLoop->quit();
    if (FormHost::current()->MainForm() == this)
        QCoreApplication::quit();
}

void TForm::resizeEvent(QResizeEvent *e)
{
    layoutClient();
    TControl::resizeEvent(e);
}

void TForm::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escape = e->key() == Qt::Key_Escape;
    if (enter || escape) {
        for (TButton *button : findChildren<TButton *>()) {
            if (Of(button) == this && button->isEnabled() && button->isVisible()
                && ((enter && button->Default()) || (escape && button->Cancel()))) {
                FormHost::guard([button] { button->Click(); });
                return;
            }
        }
    }
    TControl::keyPressEvent(e);
}

QAccessibleInterface *TForm::CreateAccessible(QWidget *)
{
    const FormHost *host = FormHost::current();
    const bool main = host ? host->MainForm() == this : !parentWidget();
    // Named by its caption also where it is no window of its own.
    return new AccessibleControl(this, main ? QAccessible::Window : QAccessible::Dialog, [this] { return Caption(); });
}
