#pragma once

#include "TCalibDisplay.h"

#include <QList>
#include <QString>

class QObject;
class TSetupSupporter;

// Runs a calibration for the setup supporter: while running, every tick of
// the supporter's timer makes one pass that asks the host for a result text
// per channel and writes it into every display, and the run stops with a
// warning when every channel reports failure. Settings and event handlers
// are read from the supporter at the moment of use.
class CalibrationRunner
{
public:
    explicit CalibrationRunner(TSetupSupporter &supporter);

    bool Calibrating() const { return m_calibrating; }
    // Starts or stops the supporter's ticks through its timer rule.
    void SetCalibrating(bool calibrating);

    void AddDisplay(TCalibDisplay display);
    // Starts a run: with ChangeButtons, every display's button becomes a
    // "Stop" button first.
    void Start();
    void Pass();
    void ShowChannelResult(quint8 channel, const QString &text);
    void RestoreStartButtons();

private:
    // Click of a display's button while it reads "Stop": ends the run, then
    // tells the host.
    void stopButtonClick(QObject *sender);
    void reportMissingHandler();
    void reportTotalFailure();

    TSetupSupporter &m_supporter;
    QList<TCalibDisplay> m_displays;
    bool m_calibrating = false;
    bool m_inPass = false;
};
