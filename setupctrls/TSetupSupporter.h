#pragma once

#include "CalibrationRunner.h"
#include "SetupEvents.h"

#include <QObject>
#include <QPointer>
#include <memory>

class TForm;
class THelpForm;
class THiddenTimerWindow;
class TLabel;
class TPCIForm;
class TTechForm;

// A non-visual component of the main window that builds, at the first idle
// moment, everything around the board picture that names the maker and the
// product: the header line, the help window (shown once about 100 ms after
// the build), the technical-support window and, when the host describes
// installed cards, the installed-cards window with its File-menu entry. Its
// hidden timer window's 100 ms ticks also drive the calibration runner.
class TSetupSupporter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString CompanyName READ CompanyName WRITE SetCompanyName)
    Q_PROPERTY(QString CardNameA READ CardNameA WRITE SetCardNameA)
    Q_PROPERTY(QString CardNameB READ CardNameB WRITE SetCardNameB)
    Q_PROPERTY(bool UseCardNameB READ UseCardNameB WRITE SetUseCardNameB)
    Q_PROPERTY(QString CallHow READ CallHow WRITE SetCallHow)
    Q_PROPERTY(bool MultiPort READ MultiPort WRITE SetMultiPort)
    Q_PROPERTY(uchar Channels READ Channels WRITE SetChannels)
    Q_PROPERTY(bool ChangeButtons READ ChangeButtons WRITE SetChangeButtons)
    Q_PROPERTY(bool bSeries READ bSeries WRITE SetBSeries)
    Q_PROPERTY(TNotifyEvent OnBeginCalib READ OnBeginCalib WRITE SetOnBeginCalib)
    Q_PROPERTY(TPCIEvent OnGetCardString READ OnGetCardString WRITE SetOnGetCardString)
    Q_PROPERTY(TCalibEvent OnGetCalibString READ OnGetCalibString WRITE SetOnGetCalibString)
    Q_PROPERTY(TNotifyEvent OnStopButtonClick READ OnStopButtonClick WRITE SetOnStopButtonClick)
    Q_PROPERTY(TNotifyEvent OnStartButtonClick READ OnStartButtonClick WRITE SetOnStartButtonClick)

public:
    // owner: the main window, which the build puts the header line on and
    // which owns the windows built.
    explicit TSetupSupporter(QObject *owner = nullptr);
    ~TSetupSupporter() override;

    QString CompanyName() const { return m_companyName; }
    void SetCompanyName(const QString &name) { m_companyName = name; }
    QString CardNameA() const { return m_cardNameA; }
    void SetCardNameA(const QString &name) { m_cardNameA = name; }
    QString CardNameB() const { return m_cardNameB; }
    void SetCardNameB(const QString &name) { m_cardNameB = name; }
    bool UseCardNameB() const { return m_useCardNameB; }
    void SetUseCardNameB(bool use) { m_useCardNameB = use; }
    QString CallHow() const { return m_callHow; }
    void SetCallHow(const QString &callHow) { m_callHow = callHow; }
    bool MultiPort() const { return m_multiPort; }
    void SetMultiPort(bool multiPort) { m_multiPort = multiPort; }
    uchar Channels() const { return m_channels; }
    void SetChannels(uchar channels) { m_channels = channels; }
    bool ChangeButtons() const { return m_changeButtons; }
    void SetChangeButtons(bool change) { m_changeButtons = change; }
    bool bSeries() const { return m_bSeries; }
    void SetBSeries(bool series) { m_bSeries = series; }

    const TNotifyEvent &OnBeginCalib() const { return m_onBeginCalib; }
    void SetOnBeginCalib(TNotifyEvent handler);
    const TPCIEvent &OnGetCardString() const { return m_onGetCardString; }
    void SetOnGetCardString(TPCIEvent handler) { m_onGetCardString = std::move(handler); }
    const TCalibEvent &OnGetCalibString() const { return m_onGetCalibString; }
    void SetOnGetCalibString(TCalibEvent handler) { m_onGetCalibString = std::move(handler); }
    const TNotifyEvent &OnStopButtonClick() const { return m_onStopButtonClick; }
    void SetOnStopButtonClick(TNotifyEvent handler) { m_onStopButtonClick = std::move(handler); }
    const TNotifyEvent &OnStartButtonClick() const { return m_onStartButtonClick; }
    void SetOnStartButtonClick(TNotifyEvent handler) { m_onStartButtonClick = std::move(handler); }

    // The windows of the build; null before it (PCIForm also without OnGetCardString).
    THelpForm *HelpForm() const;
    TTechForm *TechForm() const;
    TPCIForm *PCIForm() const;

    // The application's idle handler: unhooks itself, then builds.
    void AppIdle(QObject *sender, bool &done);
    // Builds once; a later call does nothing.
    void BuildWindows();
    void DisplayPCIClick(QObject *sender);
    void CloseButtonClick(QObject *sender);

    // Runs the 100 ms timer while a calibration runs or the help window is
    // pending. Throws EOutOfResources when the system refuses the timer.
    void UpdateTimer();
    void TimerTick();

    // Calibration.
    bool Calibrating() const { return m_runner.Calibrating(); }
    void SetCalibrating(bool calibrating) { m_runner.SetCalibrating(calibrating); }
    // Registers a display; the runner reads its objects through the getters.
    void AddCalibDisplay(TCalibDisplay display) { m_runner.AddDisplay(std::move(display)); }
    // Starts a run: the displays' buttons read "Stop" (with ChangeButtons)
    // and a click on one ends the run and then calls OnStopButtonClick.
    void StartCalibration() { m_runner.Start(); }
    void ShowChannelResult(quint8 channel, const QString &text) { m_runner.ShowChannelResult(channel, text); }
    void RestoreStartButtons() { m_runner.RestoreStartButtons(); }

private:
    TForm *mainWindow() const;
    void timerWindowProc(int timerId);
    void buildCardsWindow(TForm *mainWindow, const QString &cardName, bool &found);
    void addMenuEntry(TForm *mainWindow, const QString &cardName);

    QString m_companyName;
    QString m_cardNameA;
    QString m_cardNameB;
    bool m_useCardNameB = false;
    QString m_callHow;
    bool m_multiPort = false;
    uchar m_channels = 8;
    bool m_changeButtons = true;
    bool m_bSeries = true;
    TNotifyEvent m_onBeginCalib;
    TPCIEvent m_onGetCardString;
    TCalibEvent m_onGetCalibString;
    TNotifyEvent m_onStopButtonClick;
    TNotifyEvent m_onStartButtonClick;

    // Owned by the main window, never freed here.
    QPointer<TLabel> m_headerLabel;
    QPointer<THelpForm> m_helpForm;
    QPointer<TTechForm> m_techForm;
    QPointer<TPCIForm> m_pciForm;

    bool m_built = false;
    bool m_helpPending = false;
    CalibrationRunner m_runner;
    std::unique_ptr<THiddenTimerWindow> m_timerWindow;
};
