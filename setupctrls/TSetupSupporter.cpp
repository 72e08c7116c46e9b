/*
 * Builds the texts and windows around the main form once, then runs on a timer. The idle handler
 * starts the build, which ends by marking the help window as pending and starting the ticks. The
 * first tick after that shows the help window, and later ticks go to the calibration runner.
 * UpdateTimer decides from the pending flag and the runner's state whether ticks are needed, so it
 * has to run after either changes.
 */
#include "TSetupSupporter.h"

#include "EOutOfResources.h"
#include "FormReader.h"
#include "LLKRTWDM.h"
#include "SupporterTexts.h"
#include "TApplication.h"
#include "TButton.h"
#include "THelpForm.h"
#include "THiddenTimerWindow.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "TPCIForm.h"
#include "TTechForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <stdexcept>

namespace {
constexpr int kTimerId = 1;
constexpr int kTickMs = 100;
} // namespace

// The timer window is the last member and so is destroyed first, before the runner that its
// callback reaches.
TSetupSupporter::TSetupSupporter(QObject *owner)
    : QObject(owner), m_runner(*this),
      m_timerWindow(std::make_unique<THiddenTimerWindow>([this](int timerId) { timerWindowProc(timerId); }))
{ }

TSetupSupporter::~TSetupSupporter()
{
    // Stops the ticks without the timer rule, which could throw.
    m_timerWindow->KillTimer(kTimerId);
}

void TSetupSupporter::SetOnBeginCalib(TNotifyEvent handler)
{
    // Stored before UpdateTimer, so the new handler stays set even if that call throws.
    m_onBeginCalib = std::move(handler);
    UpdateTimer();
}

THelpForm *TSetupSupporter::HelpForm() const { return m_helpForm; }

TTechForm *TSetupSupporter::TechForm() const { return m_techForm; }

TPCIForm *TSetupSupporter::PCIForm() const { return m_pciForm; }

TForm *TSetupSupporter::mainWindow() const
{
    auto *form = qobject_cast<TForm *>(parent());
    if (!form)
        throw std::logic_error("The setup supporter must be placed on a window to build its windows");
    return form;
}

void TSetupSupporter::AppIdle(QObject *sender, bool &)
{
    // Unhooked before the build, so idle moments during or after it do not come back here. A
    // sender that is not a TApplication falls back to the global one.
    auto *application = qobject_cast<TApplication *>(sender);
    (application ? application : Application())->SetOnIdle({});
    BuildWindows();
}

void TSetupSupporter::BuildWindows()
{
    if (m_built)
        return;
    // Set before the work starts: a nested call cannot build twice, and a build that throws is not
    // tried again.
    m_built = true;
    TForm *window = mainWindow();
    // The names and series are read during the build; setting them later does not change the
    // finished windows.
    const QString cardName = SupporterTexts::cardName(m_useCardNameB, m_cardNameA, m_cardNameB);

    m_headerLabel = new TLabel(window->ClientArea());
    m_headerLabel->setObjectName(QStringLiteral("HeaderLabel"));
    m_headerLabel->SetAlign(Ctl::TAlign::alTop);
    m_headerLabel->SetAlignment(Ctl::TAlignment::taCenter);
    m_headerLabel->SetFontName(QStringLiteral("Tahoma"));
    m_headerLabel->SetFontSize(18);
    m_headerLabel->SetFontStyle(Ctl::TFontStyle::fsBold);
    m_headerLabel->SetFontColor(Colors::clBlack);

    const QScreen *screen = QGuiApplication::primaryScreen();
    SupporterTexts::HelpSettings help{m_companyName, cardName, m_bSeries, m_multiPort, bool(m_onGetCardString)};
    m_helpForm = new THelpForm(window, SupporterTexts::helpDocument(help), screen ? screen->size() : QSize());

    m_techForm = new TTechForm(window, SupporterTexts::supportText(m_companyName, m_callHow));
    m_techForm->CloseButton()->SetOnClick([this](QObject *sender) { CloseButtonClick(sender); });

    // Stays true when no OnGetCardString is set, since then no cards are looked for.
    bool found = true;
    if (m_onGetCardString) {
        addMenuEntry(window, cardName);
        buildCardsWindow(window, cardName, found);
    }
    // The caption waits until here because the card search decides found.
    m_headerLabel->SetCaption(SupporterTexts::header(cardName, m_bSeries, found));

    m_helpPending = true;
    UpdateTimer();
}

void TSetupSupporter::addMenuEntry(TForm *window, const QString &cardName)
{
    TMainMenu *menu = window->Menu();
    if (!menu)
        return;
    // Only the first entry with the File caption is used. Without a menu or such an entry, the
    // cards window is still built but gets no menu item.
    for (int i = 0; i < menu->Items()->Count(); ++i) {
        TMenuItem *file = menu->Items()->Items(i);
        if (file->Caption() == FormReader::text(window, "&File")) {
            auto *entry = new TMenuItem(file);
            entry->setObjectName(QStringLiteral("DisplayPCI"));
            entry->SetCaption(SupporterTexts::menuEntry(cardName));
            entry->SetOnClick([this](QObject *sender) { DisplayPCIClick(sender); });
            file->Insert(0, entry);
            return;
        }
    }
}

void TSetupSupporter::buildCardsWindow(TForm *window, const QString &cardName, bool &found)
{
    m_pciForm = new TPCIForm(window, SupporterTexts::cardsCaption(cardName));
    m_pciForm->CloseButton()->SetOnClick([this](QObject *sender) { CloseButtonClick(sender); });

    // Without the driver library there is no count to ask for: no card.
    LLKRTWDM::LoadDriverLibrary();
    const int count = LLKRTWDM::DriverAvailable() ? LLKRTWDM::GetNumCards() : 0;
    found = false;
    TMemo *memo = m_pciForm->PCIMemo();
    if (count > 0) {
        memo->Clear();
        // Cards with an empty description are skipped: of three cards described as "A", "" and
        // "B", two lines appear and found is true.
        for (int index = 0; index < count; ++index) {
            const QString description = m_onGetCardString(this, index);
            if (!description.isEmpty()) {
                memo->AddLine(description);
                found = true;
            }
        }
    }
    // Also reached when cards were counted but none had a description.
    if (!found)
        memo->SetText(SupporterTexts::noCardFound());
}

void TSetupSupporter::DisplayPCIClick(QObject *)
{
    if (m_pciForm)
        m_pciForm->Show();
}

void TSetupSupporter::CloseButtonClick(QObject *sender)
{
    // Serves both the support and the cards window. It hides the window that holds the button
    // rather than destroying it, so DisplayPCIClick can show the cards again.
    if (auto *button = qobject_cast<QWidget *>(sender))
        if (TForm *window = TForm::Of(button))
            window->SetVisible(false);
}

void TSetupSupporter::UpdateTimer()
{
    // Any running timer is stopped first, so each call begins a fresh 100 ms interval or leaves
    // the timer off.
    m_timerWindow->KillTimer(kTimerId);
    if ((m_runner.Calibrating() || m_helpPending) && !m_timerWindow->SetTimer(kTimerId, kTickMs))
        throw EOutOfResources("Not enough timers available");
}

void TSetupSupporter::timerWindowProc(int)
{
    TApplication::guard([this] { TimerTick(); });
}

void TSetupSupporter::TimerTick()
{
    if (m_helpPending) {
        if (m_helpForm) {
            TApplication::ReportMark("help-shown", m_helpForm);
            m_helpForm->Show();
        }
        // Cleared before UpdateTimer, which then stops the ticks unless a calibration is running.
        // This tick does no calibration pass.
        m_helpPending = false;
        UpdateTimer();
        return;
    }
    m_runner.Pass();
}
