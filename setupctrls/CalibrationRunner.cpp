/*
 * Drives a calibration run over the registered displays. Start() turns the start buttons into stop
 * buttons and sets the running flag, and Pass() then makes one round: begin handler, a text for
 * each channel, then the failure check. A run ends by a click on a stop button, a missing text
 * handler or a total failure the user does not retry. The way back goes through
 * RestoreStartButtons(), which also clears the flag.
 */
#include "CalibrationRunner.h"

#include "SupporterTexts.h"
#include "SystemDialogs.h"
#include "TButton.h"
#include "TMemo.h"
#include "TSetupSupporter.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <stdexcept>

namespace {

// Folds two cases into one null: no lookup function was given, or the lookup found nothing.
// Callers need a single test, and the object is looked up afresh at each use.
template <class T> T *objectOf(const std::function<T *()> &place) { return place ? place() : nullptr; }

SystemDialogs::Request warning(const QString &text, const QString &caption)
{
    SystemDialogs::Request box;
    box.text = text;
    box.caption = caption;
    box.icon = SystemDialogs::Icon::Warning;
    box.foregroundTopmost = true;
    return box;
}

} // namespace

CalibrationRunner::CalibrationRunner(TSetupSupporter &supporter) : m_supporter(supporter) { }

void CalibrationRunner::SetCalibrating(bool calibrating)
{
    // Repeated calls are harmless: reportMissingHandler() clears the flag and
    // RestoreStartButtons() clears it again, but the timer is updated once.
    if (m_calibrating == calibrating)
        return;
    m_calibrating = calibrating;
    m_supporter.UpdateTimer();
}

void CalibrationRunner::AddDisplay(TCalibDisplay display) { m_displays.append(std::move(display)); }

void CalibrationRunner::Start()
{
    if (m_supporter.ChangeButtons()) {
        for (const TCalibDisplay &display : std::as_const(m_displays)) {
            if (TButton *button = objectOf(display.RunButton)) {
                // The handler captures this runner, so the runner must outlive the button or the
                // handler must be replaced first.
                button->SetOnClick([this](QObject *sender) { stopButtonClick(sender); });
                button->SetCaption(SupporterTexts::stopCaption());
            }
        }
    }
    SetCalibrating(true);
}

void CalibrationRunner::stopButtonClick(QObject *sender)
{
    // Restoring comes before the host's handler: it clears the running flag, so a host that starts
    // a new run from its handler would otherwise have that run cancelled.
    RestoreStartButtons();
    if (const TNotifyEvent onStop = m_supporter.OnStopButtonClick())
        onStop(sender);
}

void CalibrationRunner::Pass()
{
    // A host handler that opens a modal window lets ticks through; they must
    // not start a second pass inside this one.
    if (!m_calibrating || m_inPass)
        return;
    // Resets the flag on every way out, including the early return below and the exception
    // ShowChannelResult() can throw; a flag left set would block all later passes.
    const QScopedValueRollback<bool> inPass(m_inPass, true);

    // Copies: a handler may replace the handlers while it runs.
    if (const TNotifyEvent onBegin = m_supporter.OnBeginCalib())
        onBegin(&m_supporter);
    // Read after the begin handler has run, so that handler can still assign it.
    const TCalibEvent getText = m_supporter.OnGetCalibString();
    if (!getText) {
        reportMissingHandler();
        return;
    }
    for (const TCalibDisplay &display : std::as_const(m_displays))
        if (TControl *hidden = objectOf(display.HiddenControl))
            hidden->SetVisible(false);

    // One flag is passed by reference through all channels. It starts as true, so a single channel
    // that clears it prevents the failure report, unless a later call sets it again. With zero
    // channels it stays true.
    bool itsAllBad = true;
    const int channels = m_supporter.Channels();
    for (int channel = 0; channel < channels; ++channel) {
        const QString text = getText(&m_supporter, quint8(channel), itsAllBad);
        ShowChannelResult(quint8(channel), text);
    }
    if (itsAllBad)
        reportTotalFailure();
}

void CalibrationRunner::reportMissingHandler()
{
    SetCalibrating(false);
    SystemDialogs::messageBox(
        warning(QCoreApplication::translate("CalibrationRunner",
                                            "Error: calibration begun, but OnGetCalibString isn't assigned."),
                QCoreApplication::translate("CalibrationRunner", "OnGetCalibString Not Assigned")));
    RestoreStartButtons();
}

void CalibrationRunner::reportTotalFailure()
{
    // The run is stopped before the box opens, so it does not count as calibrating while the user
    // decides.
    SetCalibrating(false);
    SystemDialogs::Request box =
        warning(QCoreApplication::translate("CalibrationRunner",
                                            "Total A/D failure. The card may not be installed, "
                                            "or it may be installed at a different base address."),
                QCoreApplication::translate("CalibrationRunner", "Total A/D failure"));
    box.buttons = SystemDialogs::Buttons::RetryCancel;
    box.defaultButton = 1;
    // After Retry the buttons still read "Stop", because nothing has restored them, so setting the
    // flag is enough to go on.
    if (SystemDialogs::messageBox(box) == SystemDialogs::Answer::Retry)
        SetCalibrating(true);
    else
        RestoreStartButtons();
}

void CalibrationRunner::ShowChannelResult(quint8 channel, const QString &text)
{
    const QString line = QCoreApplication::translate("CalibrationRunner", "Channel %1").arg(channel) + u'\t' + text;
    for (const TCalibDisplay &display : std::as_const(m_displays)) {
        TMemo *statusLines = objectOf(display.StatusLines);
        if (!statusLines)
            continue;
        QStringList lines = statusLines->Lines();
        // The memo must already hold a line for the channel: eight lines serve channels 0 to 7,
        // and channel 8 throws. Displays earlier in the list have been written by then.
        if (channel >= lines.size())
            throw std::out_of_range(QStringLiteral("The calibration display \"%1\" has no line for channel %2")
                                        .arg(statusLines->objectName())
                                        .arg(channel)
                                        .toStdString());
        lines[channel] = line;
        statusLines->SetLines(lines);
    }
}

void CalibrationRunner::RestoreStartButtons()
{
    if (m_supporter.ChangeButtons()) {
        for (const TCalibDisplay &display : std::as_const(m_displays)) {
            if (TButton *button = objectOf(display.RunButton)) {
                // Takes the start handler the supporter holds now, not the one the button had
                // before the run.
                button->SetOnClick(m_supporter.OnStartButtonClick());
                button->SetCaption(SupporterTexts::startCaption());
            }
        }
    }
    // Stands outside the condition, so the run ends even when the buttons are left alone;
    // stopButtonClick() relies on this.
    SetCalibrating(false);
}
