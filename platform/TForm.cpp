/*
 * Runs a top-level window whose controls sit in a client widget below an optional menu bar; size
 * setters, menu changes and resize events all go through layoutClient, which divides the window
 * between the two. ShowModal runs a nested event loop that closeEvent ends, so SetModalResult and
 * Close leave a modal form by the same path, where OnClose can still refuse. An accepted close
 * only hides the form, which can then be shown again.
 */
#include "TForm.h"

#include "BackingStorePrefault.h"
#include "TApplication.h"
#include "TButton.h"
#include "TMainMenu.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>

TForm::TForm(QWidget *owner) : TControl(owner, Qt::Window), m_client(new QWidget(this))
{
    SetVisible(false);
    // Every window's layout is designed for the platform's standard 8-point
    // text, so that is what a window starts with.
    SetFontSize(8);
    m_client->setAutoFillBackground(true);
    SetColor(m_color);
    resize(320, 240);
    layoutClient();
}

TForm::~TForm() = default;

TForm *TForm::OfClientArea(const QWidget *w)
{
    auto *form = w ? qobject_cast<TForm *>(w->parentWidget()) : nullptr;
    // The parent being a form is not enough: its menu bar is a child too, so w must be the client
    // widget itself.
    return form && form->m_client == w ? form : nullptr;
}

QSize TForm::OuterSizeOf(const QWidget *parent)
{
    if (const TForm *form = OfClientArea(parent))
        return form->OuterSize();
    return parent ? parent->size() : QSize();
}

// The frame is only counted while the window is visible; before that frameGeometry has no frame to
// report.
QSize TForm::OuterSize() const { return isVisible() ? frameGeometry().size() : size(); }

void TForm::SetColor(TColor color)
{
    m_color = color;
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, color.toQColor());
    m_client->setPalette(pal);
}

// Depends on the width because a narrow window can wrap the menu onto more rows.
int TForm::menuBarHeight() const { return m_menuBar ? m_menuBar->heightForWidth(width()) : 0; }

void TForm::layoutClient()
{
    const int mh = m_menuBar ? qMax(0, menuBarHeight()) : 0;
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), mh);
    m_client->setGeometry(0, mh, width(), qMax(0, height() - mh));
}

void TForm::SetClientWidth(int w)
{
    resize(w, height());
    // A hidden window gets its resize event only when it shows, so the layout is done here for
    // ClientWidth to be right at once.
    layoutClient();
}

void TForm::SetClientHeight(int h)
{
    // The menu's height is added on top: 200 with a menu of 22 makes the window 222 high, and
    // layoutClient gives the client area 200 again.
    resize(width(), h + (m_menuBar ? qMax(0, menuBarHeight()) : 0));
    layoutClient();
}

void TForm::SetBounds(int left, int top, int w, int h)
{
    setGeometry(left, top, qMax(0, w), qMax(0, h));
    layoutClient();
}

void TForm::SetMinimumOuterSize(int w, int h) { setMinimumSize(w, h); }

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
    using Ctl::TFormBorderStyle;
    Qt::WindowFlags flags = Qt::Window;
    switch (m_borderStyle) {
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin: flags = Qt::Tool; break;
    case TFormBorderStyle::bsDialog: flags = Qt::Dialog; break;
    case TFormBorderStyle::bsNone: flags |= Qt::FramelessWindowHint; break;
    default: break;
    }
    if (m_formStyle == Ctl::TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // setWindowFlags hides a visible window, so the state is read before the call and restored
    // after it.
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
        // A child added to a window that is already visible stays hidden until it is shown.
        m_menuBar->show();
    }
    layoutClient();
}

void TForm::RegisterHandler(const QString &name, TNotifyEvent handler) { m_handlers.insert(name, std::move(handler)); }

// An unknown name gives an empty handler, so callers must test it before calling.
TNotifyEvent TForm::Handler(const QString &name) const { return m_handlers.value(name); }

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
    // With no main form, or when this form is the main form, the screen's area stays in use and
    // the form is centred there.
    if (m_position == TPosition::poMainFormCenter && Application()->MainForm() && Application()->MainForm() != this)
        area = Application()->MainForm()->frameGeometry();
    // Other positions leave the window where it is. On a 1920 by 1080 area at 0,0 the centre is
    // 959,539, so a 320 by 240 window moves to 799,419.
    if (m_position == TPosition::poScreenCenter || m_position == TPosition::poMainFormCenter)
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void TForm::Show()
{
    // Later calls skip this, so a window that was moved and hidden comes back where it was left.
    if (!m_placed) {
        m_placed = true;
        placeByPosition();
        if (m_initialFocus && !focusWidget())
            m_initialFocus->setFocus();
    }
    // Maximised before it shows, so that it appears at its final size at
    // once instead of showing at its restored size first.
    if (m_windowState == Ctl::TWindowState::wsMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    SetVisible(true);
    raise();
    activateWindow();
}

void TForm::Close() { close(); }

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    // Outside ShowModal the result is only stored and the window stays open.
    if (result != mrNone && m_modalLoop)
        close();
}

int TForm::ShowModal()
{
    m_modalResult = mrNone;
    // A change of modality has no effect on a window already on screen until it is shown again, so
    // this comes before Show.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_modalLoop = &loop;
    Show();
    loop.exec();
    // The loop lives on this stack frame, so the pointer must not outlive it.
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
    // Closing without a result, as from the title bar, counts as a cancel.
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
    if (e->type() == QEvent::Show && !m_shownBefore) {
        m_shownBefore = true;
        BackingStorePrefault::watch(this);
    }
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) {
        const bool active = e->type() == QEvent::WindowActivate;
        TApplication::guard([&] { Activated(active); });
    }
    return TControl::event(e);
}

void TForm::closeEvent(QCloseEvent *e)
{
    // Without an OnClose handler the window hides. A handler refuses by setting caNone; a modal
    // loop then keeps running.
    TCloseAction action = TCloseAction::caHide;
    TApplication::guard([&] {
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
    // The application does not quit when its last window closes, so the main form has to end it.
    if (Application()->MainForm() == this)
        Application()->quit();
}

void TForm::resizeEvent(QResizeEvent *e)
{
    layoutClient();
    TControl::resizeEvent(e);
}

// Gets the keys the focused control did not take. The first enabled, visible button that matches
// is clicked and uses up the key.
void TForm::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escape = e->key() == Qt::Key_Escape;
    if (enter || escape) {
        for (TButton *button : findChildren<TButton *>()) {
            // findChildren also goes into forms owned by this one, and their buttons must not
            // answer here.
            if (button->window() == this && button->isEnabled() && button->isVisible()
                && ((enter && button->Default()) || (escape && button->Cancel()))) {
                TApplication::guard([button] { button->Click(); });
                return;
            }
        }
    }
    TControl::keyPressEvent(e);
}
