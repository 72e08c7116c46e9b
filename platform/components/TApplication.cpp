#include "TApplication.h"

#include "AppStyle.h"
#include "CursorBlinkTimeout.h"
#include "IdleDetector.h"
#include "PlatformStart.h"
#include "StartupMarks.h"
#include "SystemDialogs.h"
#include "TForm.h"

#include <QIcon>
#include <QTimer>
#include <utility>

namespace {
// A fault that repeats must not bury the desktop in boxes.
constexpr int kMaxPendingErrors = 3;
} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(PlatformStart::guard(argc), argv),
      m_placesWindows(!platformName().startsWith(QLatin1String("wayland"))), m_idleMoments(new IdleDetector(this))
{
    PlatformStart::confirm();
    // A form asks for its native window early (its frame is read from it).
    // For a form with an owner the toolkit would then give every control of
    // the owner a native window too. Those sit at rounded device offsets, and
    // at a fractional scale the toolkit's copy to them misses their last row
    // or column, leaving there what a closed window had covered.
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setQuitOnLastWindowClosed(false);
    setStyle(new AppStyle);
    // Ten seconds, as the common desktops wait before a cursor stops blinking.
    new CursorBlinkTimeout(std::chrono::seconds(10), this);
    connect(m_idleMoments, &IdleDetector::idle, this, &TApplication::onIdleMoment);
}

void TApplication::ReportMark(const char *mark, QWidget *window)
{
    TApplication *application = instance();
    if (application && application->m_startupMarks && window)
        application->m_startupMarks->await(mark, window);
}

void TApplication::SetStartupMarks(StartupMarks *marks)
{
    m_startupMarks = marks;
    updateIdleListening();
}

TApplication::~TApplication() = default;

TApplication *TApplication::instance() { return static_cast<TApplication *>(QCoreApplication::instance()); }

void TApplication::PreferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void TApplication::SetDesktopIdentity(const QString &desktopFileName)
{
    setDesktopFileName(desktopFileName);
    // Finding the themed icon searches the whole icon theme: it waits for
    // the main window to be up rather than delaying its first frame.
    WhenIdle(this, [this, desktopFileName] { setWindowIcon(QIcon::fromTheme(desktopFileName)); });
}

void TApplication::WhenIdle(QObject *context, std::function<void()> work)
{
    m_idleWork.push_back({context, std::move(work)});
    updateIdleListening();
}

bool TApplication::idleWorkDue() const { return !m_idleWork.empty() && (!m_mainForm || m_mainFormPainted); }

void TApplication::runIdleWork()
{
    // Work may add work; that waits for the next idle moment.
    const std::vector<IdleWork> due = std::exchange(m_idleWork, {});
    for (const IdleWork &item : due)
        if (item.context)
            guard(item.work);
    updateIdleListening();
}

TForm *TApplication::MainForm() const { return m_mainForm; }

void TApplication::SetMainForm(TForm *form)
{
    m_mainForm = form;
    m_mainFormPainted = false;
    m_firstFrameOut = false;
    updateIdleListening();
}

void TApplication::SetOnIdle(TIdleEvent handler)
{
    m_onIdle = std::move(handler);
    updateIdleListening();
}

void TApplication::updateIdleListening()
{
    m_idleMoments->setActive(m_startupMarks || (m_onIdle && m_mainFormPainted) || idleWorkDue());
}

void TApplication::onIdleMoment()
{
    if (m_startupMarks)
        m_startupMarks->idleMoment();
    if (m_mainFormPainted && !m_firstFrameOut) {
        // This moment completes the main form's first frame, which reaches
        // the display as this pass of the loop ends: the program's idle
        // work waits for the next moment, which the queued call brings.
        m_firstFrameOut = true;
        QMetaObject::invokeMethod(
            this, [] {}, Qt::QueuedConnection);
        return;
    }
    if (m_mainFormPainted && m_onIdle) {
        const TIdleEvent handler = m_onIdle; // the handler may clear or replace OnIdle
        bool done = true;
        guard([&] { handler(this, done); });
    }
    // After the program's own idle work: its header line and help window
    // matter more to the user than a taskbar icon.
    if (idleWorkDue())
        runIdleWork();
}

int TApplication::Run()
{
    const int result = exec();
    if (m_mainForm) {
        TForm *form = m_mainForm;
        guard([&] { form->DoDestroy(); });
        delete form;
    }
    return result;
}

void TApplication::Terminate() { QMetaObject::invokeMethod(this, &QCoreApplication::quit, Qt::QueuedConnection); }

void TApplication::EndNow()
{
    SystemDialogs::dismissAll();
    const QWidgetList windows = topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *form = qobject_cast<TForm *>(window); form && form->InModalLoop())
            form->SetModalResult(mrCancel);
    }
    // Ends every loop at once; before the main loop runs, the queued quit
    // ends it as soon as it starts.
    exit(0);
    Terminate();
}

void TApplication::handleException(const std::exception &error) { handleError(QString::fromUtf8(error.what())); }

void TApplication::handleError(const QString &text)
{
    if (m_pendingErrors.size() >= kMaxPendingErrors || m_pendingErrors.contains(text))
        return;
    m_pendingErrors.append(text);
    if (m_pendingErrors.size() == 1 && !m_showingError)
        QTimer::singleShot(0, this, &TApplication::showPendingErrors);
}

void TApplication::showPendingErrors()
{
    m_showingError = true;
    while (!m_pendingErrors.isEmpty()) {
        SystemDialogs::Request box;
        box.text = m_pendingErrors.first();
        box.caption = applicationDisplayName();
        box.icon = SystemDialogs::Icon::Error;
        SystemDialogs::messageBox(box);
        m_pendingErrors.removeFirst();
    }
    m_showingError = false;
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // The main form's first frame is out once any of its widgets paints:
    // its client area may lie wholly under a control and never paint.
    if (!m_mainFormPainted && event->type() == QEvent::Paint && m_mainForm && receiver->isWidgetType()
        && static_cast<QWidget *>(receiver)->window() == m_mainForm) {
        m_mainFormPainted = true;
        updateIdleListening();
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        handleException(e);
    } catch (...) {
        handleError(tr("Unknown error"));
    }
    return false;
}
