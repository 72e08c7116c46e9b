#pragma once

#include "FormHost.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class IdleDetector;
class StartupMarks;
class TForm;

using TIdleEvent = std::function<void(QObject *sender, bool &done)>;

// The application object: main form, idle event and the standard error
// display.
class TApplication : public QApplication, public FormHost
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    static TApplication *instance();

    // Prefer the X11 plugin (XWayland) so windows can be placed at screen
    // coordinates; a platform the user chose is kept. Call before construction.
    static void PreferX11();

    // Ties the program's windows to its desktop entry at once and to its
    // themed icon at the first idle moment after the main form painted.
    void SetDesktopIdentity(const QString &desktopFileName);

    // Runs work at the first idle moment after the main form's first frame
    // (at the first one when there is no main form), unless context is gone.
    void WhenIdle(QObject *context, std::function<void()> work);

    TForm *MainForm() const override;
    void SetMainForm(TForm *form);
    // Wayland lets no client place its own windows; every other platform
    // Qt ships does. Set before the forms are made, for a test of the other.
    bool PlacesWindows() const override { return m_placesWindows; }
    void SetPlacesWindows(bool places) { m_placesWindows = places; }

    // Fires at the first moment the queue is empty (paints included) after
    // the one that completed the main form's first frame, and at every
    // later one while set.
    const TIdleEvent &OnIdle() const { return m_onIdle; }
    void SetOnIdle(TIdleEvent handler);

    // Runs the message loop, then destroys the main form (firing its OnDestroy).
    int Run();
    void Terminate();
    // The end the system asks for (a signal): every message box and modal
    // form is dismissed, the message loop ends, and from then on no box
    // waits for a person. Run still destroys the main form, which saves
    // what it holds.
    void EndNow();

    void handleException(const std::exception &error) override;
    void handleError(const QString &text) override;

    bool notify(QObject *receiver, QEvent *event) override;

    // Start-up measuring only: hands `mark` for `window`, about to be shown,
    // to the installed marks. Does nothing when none are installed.
    static void ReportMark(const char *mark, QWidget *window);
    // The marks see every idle moment first, before OnIdle and idle work.
    void SetStartupMarks(StartupMarks *marks);

private:
    void onIdleMoment();
    void updateIdleListening();
    bool idleWorkDue() const;
    void runIdleWork();
    void showPendingErrors();

    QPointer<TForm> m_mainForm;
    bool m_placesWindows;
    TIdleEvent m_onIdle;
    bool m_mainFormPainted = false;
    bool m_firstFrameOut = false;
    IdleDetector *const m_idleMoments;
    StartupMarks *m_startupMarks = nullptr;
    struct IdleWork
    {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    std::vector<IdleWork> m_idleWork;
    QStringList m_pendingErrors;
    bool m_showingError = false;
};

inline TApplication *Application() { return TApplication::instance(); }
