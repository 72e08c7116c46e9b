#pragma once

#include "InWindowFrame.h"
#include "TControl.h"

#include <QPointer>
#include <functional>
#include <optional>

class QEventLoop;
class QWindow;
class QMenuBar;
class TMainMenu;
Q_MOC_INCLUDE("TMainMenu.h")

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(QObject *sender, TCloseAction &action)>;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A top-level window. Its controls live in a client area below the menu bar.
// Bounds, sizes and positions given to the window are those of the whole
// window, the frame the window manager adds included, once that frame is
// known; ClientWidth and ClientHeight are the client area's. Closing hides
// the window; closing the main form ends the program. Where the platform
// lets no program place its own windows, a window made for a part of the
// main window shows inside the main window, in a frame of its own, at the
// same screen places.
class TForm : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(Ctl::TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(Ctl::TFormStyle FormStyle READ FormStyle WRITE SetFormStyle)
    Q_PROPERTY(Ctl::TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(Ctl::TWindowState WindowState READ WindowState WRITE SetWindowState)
    Q_PROPERTY(TMainMenu *Menu READ Menu WRITE SetMenu)
    Q_PROPERTY(TNotifyEvent OnCreate READ OnCreate WRITE SetOnCreate)
    Q_PROPERTY(TNotifyEvent OnDestroy READ OnDestroy WRITE SetOnDestroy)
    Q_PROPERTY(TNotifyEvent OnActivate READ OnActivate WRITE SetOnActivate)
    Q_PROPERTY(TNotifyEvent OnDeactivate READ OnDeactivate WRITE SetOnDeactivate)

public:
    explicit TForm(QWidget *owner = nullptr);
    ~TForm() override;

    // Constructs a form and runs its creation event, as the platform does.
    template <class T, class... Args> static T *Create(Args &&...args)
    {
        T *form = new T(std::forward<Args>(args)...);
        form->DoCreate();
        return form;
    }

    QWidget *ClientArea() const { return m_client; }
    // The form whose client area is w, if any.
    static TForm *OfClientArea(const QWidget *w);
    // The form w lies in, if any: w itself when it is one.
    static TForm *Of(QWidget *w);
    // The window or control the form was made for.
    QWidget *Owner() const { return m_owner; }
    // Whether the form shows inside the main window.
    bool InWindow() const { return m_inWindow; }
    // The outer size of parent: a form's frame, caption and menu included.
    static QSize OuterSizeOf(const QWidget *parent);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int ClientWidth() const { return m_client->width(); }
    int ClientHeight() const { return m_client->height(); }
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // The frame around the window: as the window manager states it, else as
    // the toolkit knows it, which is none before its native window exists.
    QMargins FrameMargins() const;
    // Asks the window manager now for the frame the window will get, and
    // waits a short while for the answer, so that sizes and places given
    // from here on are met before it shows. A window that is not maximised
    // asks by itself when it first shows, without waiting.
    void RequestFrame();
    QRect Bounds() const override;
    QSize OuterSize() const { return Bounds().size(); }
    void SetMinimumOuterSize(int width, int height);

    Ctl::TPosition Position() const { return m_position; }
    void SetPosition(Ctl::TPosition position) { m_position = position; }
    Ctl::TFormStyle FormStyle() const { return m_formStyle; }
    void SetFormStyle(Ctl::TFormStyle style);
    Ctl::TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(Ctl::TFormBorderStyle style);
    Ctl::TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(Ctl::TWindowState state) { m_windowState = state; }

    TMainMenu *Menu() const { return m_menu; }
    void SetMenu(TMainMenu *menu);

    const TNotifyEvent &OnCreate() const { return m_onCreate; }
    void SetOnCreate(TNotifyEvent h) { m_onCreate = std::move(h); }
    const TNotifyEvent &OnDestroy() const { return m_onDestroy; }
    void SetOnDestroy(TNotifyEvent h) { m_onDestroy = std::move(h); }
    const TNotifyEvent &OnActivate() const { return m_onActivate; }
    void SetOnActivate(TNotifyEvent h) { m_onActivate = std::move(h); }
    const TNotifyEvent &OnDeactivate() const { return m_onDeactivate; }
    void SetOnDeactivate(TNotifyEvent h) { m_onDeactivate = std::move(h); }
    const TCloseEvent &OnClose() const { return m_onClose; }
    void SetOnClose(TCloseEvent h) { m_onClose = std::move(h); }

    // The handler that layout data names, bound to this form: a method
    // `void Name(QObject *sender)` that a form class declares as a slot or
    // Q_INVOKABLE. Empty when the form's own classes declare none.
    TNotifyEvent Handler(const QString &name);

    void DoCreate();
    void DoDestroy();

    // Makes the window visible, maximised when its state says so, brings it
    // to the front and activates it. However a window is made visible, it
    // is placed by Position the first time.
    void Show();
    void Close();
    int ShowModal();
    bool InModalLoop() const { return m_modalLoop != nullptr; }
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result);

    // The whole window's bounds.
    void SetBounds(int left, int top, int width, int height) override;
    void setVisible(bool visible) override;
    // Places the whole window's top-left corner.
    void MoveOuterTo(const QPoint &topLeft);

    // The control that holds the focus when the window first shows.
    void SetInitialFocus(QWidget *control) { m_initialFocus = control; }

    // The main window is a frame, every other window a dialog.
    QAccessibleInterface *CreateAccessible(QWidget *target) override;

protected:
    // Activation as the window sees it; fires OnActivate or OnDeactivate.
    virtual void Activated(bool active);

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutClient();
    bool isToolWindow() const;
    void prepareToShow();
    void awaitFrame();
    void frameAnswered(std::optional<QMargins> frame);
    void giveOuterAgain();
    void applyOuter(const QRect &outer, bool withPosition);
    void applyWindowFlags();
    void placeByPosition();
    void goInWindow();
    void activeInWindow(bool active);
    int menuBarHeight() const;

    // Before the client area: the events its making sends read them.
    QPointer<QWidget> m_owner;
    // Shown inside the main window when it first shows, if it may; its
    // frame is that frame from its making on.
    bool m_mayGoInWindow = false;
    QPointer<InWindowFrame> m_inWindow;
    bool m_activeInWindow = false;
    QMetaObject::Connection m_keyboardWatch;
    QWidget *m_client;
    QMenuBar *m_menuBar = nullptr;
    TMainMenu *m_menu = nullptr;
    TColor m_color = Colors::clBtnFace;
    Ctl::TPosition m_position = Ctl::TPosition::poDesigned;
    Ctl::TFormStyle m_formStyle = Ctl::TFormStyle::fsNormal;
    Ctl::TFormBorderStyle m_borderStyle = Ctl::TFormBorderStyle::bsSizeable;
    Ctl::TWindowState m_windowState = Ctl::TWindowState::wsNormal;
    // The frame as the window manager last stated it; forgotten whenever
    // the window changes, since maximising may change it.
    mutable std::optional<QMargins> m_frame;
    // Outer bounds given before the frame was known, and the geometry they
    // gave then: given again once it is known, unless changed since.
    struct OuterGiven
    {
        QRect bounds;
        bool withPosition;
        QRect geometry;
    };
    std::optional<OuterGiven> m_outerGiven;
    bool m_placed = false;
    // Asked for its frame as it first showed: shown once that is answered.
    bool m_awaitingFrame = false;
    bool m_showWhenFramed = false;
    bool m_activateWhenFramed = false;
    bool m_restoreGivesOuter = false;
    QPointer<QWindow> m_untiedHandle; // a tool window's, transient for nothing
    bool m_shownBefore = false;
    QPointer<QWidget> m_initialFocus;
    int m_modalResult = mrNone;
    QEventLoop *m_modalLoop = nullptr;
    TNotifyEvent m_onCreate, m_onDestroy, m_onActivate, m_onDeactivate;
    TCloseEvent m_onClose;
};
