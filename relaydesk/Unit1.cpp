#include "Unit1.h"

#include "BoardKind.h"
#include "DeviceClient.h"
#include "ChannelColors.h"
#include "ChannelDescription.h"
#include "DetectUnit.h"
#include "DeviceWording.h"
#include "ErrorBox.h"
#include "FindComponent.h"
#include "RegistryFile.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TPanel.h"
#include "TStatusBar.h"

#include <QCoreApplication>
#include <QApplication>
#include <krtusb/krtusb.h>
#include <QFileInfo>
#include <QGuiApplication>
#include <QShortcut>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {
// The window whose names an exit() from inside the message loop saves.
TForm1 *formSavedAtExit = nullptr;
// The window's thread never waits longer for a board another program
// holds: the poll skips the tick and tries at the next.
constexpr std::chrono::milliseconds kLockWait{25};
// A board busy for less is no news: the panels keep what they showed.
constexpr qint64 kBusyNoticeMs = 1000;
} // namespace

TForm1::TForm1(NamesFileLocation names, QWidget *owner) : TForm(owner), m_names(std::move(names))
{
    krtusb::client::limitLockWait(kLockWait);
    // The session manager asks for the data before it ends the session,
    // which may take the program down without a normal close.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        if (holdsNames())
            saveNames(true);
    });
    // The toolkit calls exit() when the X server goes away (at logout, for
    // one), and no window is destroyed then: the names are saved all the
    // same, without message boxes, since there is no screen left for them.
    [[maybe_unused]] static const int exitHook = std::atexit([] {
        if (formSavedAtExit)
            formSavedAtExit->saveNames(false);
    });
    FormReader::load(this, QStringLiteral(":/relaydesk/Form1.json"));
    m_deviceStatus = FindComponent<TStatusBar>(this, QStringLiteral("DeviceStatus"));
    // Keyboard switching from a name box: the key acts on the output whose
    // name box (or panel) has the focus.
    auto *switchKey = new QShortcut(this);
    switchKey->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(switchKey, &QShortcut::activated, this, &TForm1::switchFocusedOutput);
    connect(&m_writes, &OutputWrites::finished, this, &TForm1::switchDone);
}

void TForm1::FormCreate(QObject *)
{
    fillTables();
    if (!settleDevice()) {
        m_terminating = true;
        Application()->Terminate();
        return;
    }
    loadNames();
}

void TForm1::fillTables()
{
    const ComponentsOf<TPanel> panels(this);
    const ComponentsOf<TEdit> edits(this);
    for (int k = 0; k < 8; ++k) {
        const QString row = QString::number(k);
        OutPanels[k] = panels[QStringLiteral("outPanelA") + row];
        OutPanels[8 + k] = panels[QStringLiteral("outPanelB") + row];
        InPanels[k] = panels[QStringLiteral("inPanelA") + row];
        InPanels[8 + k] = panels[QStringLiteral("inPanelB") + row];
    }
    for (int n = 0; n < ChannelNames::kCount; ++n)
        NameEdits[n] = edits[QStringLiteral("Edit") + QString::number(n)];
    for (int n = 0; n < ChannelColors::kOutputCount; ++n) {
        // Tab reaches each output panel right before its name box, so the
        // boxes keep their order and each output sits beside its name.
        OutPanels[n]->SetTabStop(true);
        QWidget::setTabOrder(NameEdits[n]->previousInFocusChain(), OutPanels[n]);
        NameEdits[n]->setAccessibleName(QCoreApplication::translate("Form1", "Name of output %1").arg(n));
        NameEdits[n]->setToolTip(QCoreApplication::translate("Form1", "Ctrl+Enter switches output %1").arg(n));
        NameEdits[n]->setAccessibleDescription(NameEdits[n]->toolTip());
    }
    for (int n = 0; n < ChannelColors::kInputCount; ++n)
        NameEdits[ChannelColors::kOutputCount + n]->setAccessibleName(
            QCoreApplication::translate("Form1", "Name of input %1").arg(n));
    // The key's colour swatches say which colour they show.
    panels[QStringLiteral("Panel29")]->setAccessibleName(QCoreApplication::translate("Form1", "Green"));
    panels[QStringLiteral("Panel30")]->setAccessibleName(QCoreApplication::translate("Form1", "Red"));
}

bool TForm1::settleDevice()
{
    std::optional<DeviceIdentity> device = DeviceQuery::onlyCompatibleDevice();
    if (!device) {
        const std::unique_ptr<TDetectForm> selection(TForm::Create<TDetectForm>(this));
        if (selection->ShowModal() != mrOk)
            return false;
        device = selection->SelectedDevice;
    }
    m_link.emplace(*device);
    showDevice();
    // The names join the descriptions with the first poll.
    describeChannels();
    return true;
}

void TForm1::loadNames()
{
    ChannelNames::Names names;
    try {
        // An existing names file hides the registry key, even when it holds no names.
        const ChannelNames::Found found = ChannelNames::readFirst(m_names.readOrder());
        names = found.names;
        m_savedNames = found.names;
        m_namesLoaded = true;
        if (found.path.isEmpty()) {
            if (const std::optional<RegistryKey> key = RegistryFile::openCurrentUserKey(ChannelNames::kRegistryKey)) {
                // The names read before a value that cannot be read are shown, and saved at the end.
                ChannelNames::readRegistry(*key, names);
            }
        }
    } catch (const std::exception &e) {
        if (!m_namesLoaded)
            m_readError = QString::fromUtf8(e.what());
        Application()->handleException(e);
    }
    for (int n = 0; n < ChannelNames::kCount; ++n)
        NameEdits[n]->SetText(names[n]);
    formSavedAtExit = this;
}

TForm1::~TForm1()
{
    if (formSavedAtExit == this)
        formSavedAtExit = nullptr;
}

bool TForm1::holdsNames() const { return m_namesLoaded || !m_readError.isEmpty(); }

void TForm1::FormDestroy(QObject *)
{
    formSavedAtExit = nullptr;
    if (!holdsNames())
        return;
    saveNames(true);
    for (const QString &notice : std::as_const(m_exitNotices))
        ErrorBox::showNotice(notice);
    m_exitNotices.clear();
}

ChannelNames::Names TForm1::shownNames() const
{
    ChannelNames::Names names;
    for (int n = 0; n < ChannelNames::kCount; ++n)
        names[n] = NameEdits[n]->Text();
    return names;
}

void TForm1::saveNames(bool showErrors)
{
    const ChannelNames::Names names = shownNames();
    try {
        if (m_namesLoaded) {
            const ChannelNames::Saved saved =
                ChannelNames::saveChanges(m_names.savePath(), m_names.readOrder(), m_savedNames, names);
            m_savedNames = names;
            if (!saved.keptCopy.isEmpty())
                m_exitNotices.append(
                    QCoreApplication::translate("Form1",
                                                "The names file %1 held text that could not be fully read (%2). "
                                                "A copy of it as it was is kept in %3.")
                        .arg(m_names.savePath(), saved.whyCopied, saved.keptCopy));
            return;
        }
        // The file that could not be read is left alone; nothing typed means nothing to keep.
        if (std::all_of(names.begin(), names.end(), [](const QString &name) { return name.isEmpty(); }))
            return;
        if (m_recoveryFile.isEmpty())
            m_recoveryFile = ChannelNames::unusedPath(
                m_names.recoveryFolder(),
                QFileInfo(m_names.savePath()).completeBaseName() + QStringLiteral("-recovered"), QStringLiteral("INI"));
        ChannelNames::writeFile(m_recoveryFile, names);
        const QString notice =
            QCoreApplication::translate("Form1",
                                        "The names file could not be read when the program started (%1), so the "
                                        "names of this run were not saved into it. They are saved in %2.")
                .arg(m_readError, m_recoveryFile);
        if (!m_exitNotices.contains(notice))
            m_exitNotices.append(notice);
    } catch (const std::exception &e) {
        // The queued error display no longer runs at shut-down.
        if (showErrors)
            ErrorBox::show(e);
    }
}

void TForm1::OutPanelClick(QObject *Sender)
{
    const auto *clicked = qobject_cast<const TControl *>(Sender);
    if (!clicked || clicked->Tag() < 0 || clicked->Tag() >= ChannelColors::kOutputCount)
        throw std::invalid_argument("OutPanelClick: the clicked component carries no output number 0 to 15 as its Tag");
    // The window shows only once a device is settled.
    if (!m_link)
        return;
    const int output = clicked->Tag();
    // Ignored while the output's last click waits for its answer.
    m_writes.start(*m_link, output, OutPanels[output]->Color() != Colors::clLime);
}

void TForm1::switchDone(int output, bool level, const BoardLink::Result &result)
{
    // A panel that changed colour would claim a switch that did not happen.
    if (result.ok()) {
        OutPanels[output]->SetColor(ChannelColors::forBit(level));
        m_writeProblem.clear();
    } else {
        m_writeProblem = DeviceWording::writeProblem(output, m_link->device(), result);
    }
    describeChannels();
    showStatus();
}

void TForm1::switchFocusedOutput()
{
    const QWidget *focus = QApplication::focusWidget();
    for (int n = 0; focus && n < ChannelColors::kOutputCount; ++n) {
        if (OutPanels[n] == focus || NameEdits[n] == focus || NameEdits[n]->isAncestorOf(focus)) {
            OutPanelClick(OutPanels[n]);
            return;
        }
    }
}

void TForm1::Timer1Timer(QObject *)
{
    // Ticks while the selection window is open: no device to read yet.
    if (!m_link)
        return;
    std::array<std::uint8_t, 4> reading{};
    BoardLink::Result result = m_link->readAll(reading);
    if (result.status == KRTUSB_ERR_LOCKED) {
        if (!m_busySince.isValid())
            m_busySince.start();
        if (m_busySince.elapsed() < kBusyNoticeMs) {
            describeChannels();
            return;
        }
    } else {
        m_busySince.invalidate();
        // A board plugged in again at another index is followed there.
        if (!result.ok() && !result.stranger && m_link->follow()) {
            showDevice();
            result = m_link->readAll(reading);
        }
    }
    const QString problem = DeviceWording::pollProblem(m_link->device(), result);
    // The newest news wins the one status line: a change in what the poll
    // finds replaces a failed click's message; the same finding keeps it.
    if (problem != m_pollProblem) {
        m_pollProblem = problem;
        m_writeProblem.clear();
    }
    // A board read without error says the fault of a failed click is gone.
    if (result.ok())
        m_writeProblem.clear();
    // A failed read leaves the panels as they last were; the status line says why.
    if (result.ok()) {
        const auto colors = ChannelColors::fromReading(reading);
        for (int n = 0; n < ChannelColors::kOutputCount; ++n)
            OutPanels[n]->SetColor(colors[n]);
        for (int n = 0; n < ChannelColors::kInputCount; ++n)
            InPanels[n]->SetColor(colors[ChannelColors::kOutputCount + n]);
    }
    // Also picks up names typed since the last tick.
    describeChannels();
    showStatus();
}

void TForm1::showDevice()
{
    m_deviceStatus->SetPermanentText(DeviceWording::deviceField(m_link->device(), BoardKind::query(),
                                                                DeviceQuery::remoteWhere(m_link->device().index)));
}

void TForm1::showStatus()
{
    const QString &text = m_writeProblem.isEmpty() ? m_pollProblem : m_writeProblem;
    if (m_deviceStatus->SimpleText() != text)
        m_deviceStatus->SetSimpleText(text);
}

void TForm1::describeChannels()
{
    for (int n = 0; n < ChannelNames::kCount; ++n) {
        const bool output = n < ChannelColors::kOutputCount;
        const int number = output ? n : n - ChannelColors::kOutputCount;
        TPanel *panel = output ? OutPanels[number] : InPanels[number];
        const QString name = NameEdits[n]->Text();
        // Each tick comes here: the text is made, and announced to screen
        // readers, only when the name or the state changed.
        Described &last = m_described[n];
        if (last.color == panel->Color() && last.name == name)
            continue;
        last = {name, panel->Color()};
        panel->setAccessibleName(output ? ChannelDescription::output(number, name, panel->Color())
                                        : ChannelDescription::input(number, name, panel->Color()));
    }
}
