#include "TApplication.h"

#include "SystemDialogs.h"
#include "TForm.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

namespace {
// A fault that repeats must not bury the desktop in boxes.
constexpr int kMaxPendingErrors = 3;
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() = default;

TApplication *TApplication::instance() { return static_cast<TApplication *>(QCoreApplication::instance()); }

void TApplication::preferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

TForm *TApplication::MainForm() const { return m_mainForm; }

void TApplication::setMainForm(TForm *form)
{
    if (m_mainForm)
        m_mainForm->ClientArea()->removeEventFilter(this);
    m_mainForm = form;
    m_mainFormPainted = false;
    // The client area covers the whole window, so the form itself may never
    // be asked to paint; its client area always is.
    if (form)
        form->ClientArea()->installEventFilter(this);
}

void TApplication::setOnIdle(TIdleEvent handler)
{
    m_onIdle = std::move(handler);
    auto *dispatcher = QAbstractEventDispatcher::instance();
    if (m_onIdle && !m_idleConnected && dispatcher) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TApplication::onAboutToBlock);
        m_idleConnected = true;
    } else if (!m_onIdle && m_idleConnected) {
        // Deferred: this may run inside the idle handler itself.
        QTimer::singleShot(0, this, [this] {
            if (!m_onIdle && m_idleConnected) {
                disconnect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                           &TApplication::onAboutToBlock);
                m_idleConnected = false;
            }
        });
    }
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_mainForm && watched == m_mainForm->ClientArea())
        m_mainFormPainted = true;
    return QApplication::eventFilter(watched, event);
}

void TApplication::onAboutToBlock()
{
    if (!m_mainFormPainted || !m_onIdle)
        return;
    const TIdleEvent handler = m_onIdle; // the handler may clear or replace OnIdle
    bool done = true;
    guard([&] { handler(this, done); });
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
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        handleException(e);
    } catch (...) {
        handleError(QStringLiteral("Unknown error"));
    }
    return false;
}
