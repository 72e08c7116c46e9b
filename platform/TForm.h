#pragma once

#include "TControl.h"

#include <QHash>
#include <QPointer>
#include <functional>

class QEventLoop;
class QMenuBar;
class TMainMenu;
Q_MOC_INCLUDE("TMainMenu.h")

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(QObject *sender, TCloseAction &action)>;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A top-level window. Its controls live in a client area below the menu bar;
// Width and Height are the outer size, ClientWidth and ClientHeight the
// client area's. Closing hides the window; closing the main form ends the
// program.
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
    QSize OuterSize() const;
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

    // Handlers that layout data binds by name.
    void RegisterHandler(const QString &name, TNotifyEvent handler);
    TNotifyEvent Handler(const QString &name) const;

    void DoCreate();
    void DoDestroy();

    // Makes the window visible (placing it by Position the first time),
    // brings it to the front and activates it.
    void Show();
    void Close();
    int ShowModal();
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result);

    void SetBounds(int left, int top, int width, int height) override;

    // The control that holds the focus when the window first shows.
    void SetInitialFocus(QWidget *control) { m_initialFocus = control; }

protected:
    // Activation as the window sees it; fires OnActivate or OnDeactivate.
    virtual void Activated(bool active);

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutClient();
    void applyWindowFlags();
    void placeByPosition();
    int menuBarHeight() const;

    QWidget *m_client;
    QMenuBar *m_menuBar = nullptr;
    TMainMenu *m_menu = nullptr;
    TColor m_color = Colors::clBtnFace;
    Ctl::TPosition m_position = Ctl::TPosition::poDesigned;
    Ctl::TFormStyle m_formStyle = Ctl::TFormStyle::fsNormal;
    Ctl::TFormBorderStyle m_borderStyle = Ctl::TFormBorderStyle::bsSizeable;
    Ctl::TWindowState m_windowState = Ctl::TWindowState::wsNormal;
    bool m_placed = false;
    bool m_shownBefore = false;
    QPointer<QWidget> m_initialFocus;
    int m_modalResult = mrNone;
    QEventLoop *m_modalLoop = nullptr;
    TNotifyEvent m_onCreate, m_onDestroy, m_onActivate, m_onDeactivate;
    TCloseEvent m_onClose;
    QHash<QString, TNotifyEvent> m_handlers;
};
