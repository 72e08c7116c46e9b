#include "Unit1.h"

#include "ChannelColors.h"
#include "DetectUnit.h"
#include "ErrorBox.h"
#include "FormComponents.h"
#include "PollStatus.h"
#include "RegistryFile.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TPanel.h"
#include "TStatusBar.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <krtusb/krtusb.h>
#include <memory>
#include <stdexcept>

std::int32_t DeviceIndex = KRTUSB_ONLY_DEVICE;

namespace {
// The window whose names an exit() from inside the message loop saves.
TForm1 *formSavedAtExit = nullptr;
} // namespace

TForm1::TForm1(NamesFileLocation names, QWidget *owner) : TForm(owner), m_names(std::move(names))
{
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
    RegisterHandler(QStringLiteral("FormCreate"), [this](QObject *sender) { FormCreate(sender); });
    RegisterHandler(QStringLiteral("FormDestroy"), [this](QObject *sender) { FormDestroy(sender); });
    RegisterHandler(QStringLiteral("OutPanelClick"), [this](QObject *sender) { OutPanelClick(sender); });
    RegisterHandler(QStringLiteral("Timer1Timer"), [this](QObject *sender) { Timer1Timer(sender); });
    FormReader::load(this, QStringLiteral(":/relaydesk/Form1.json"));
    m_deviceStatus = FindComponent<TStatusBar>(this, QStringLiteral("DeviceStatus"));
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
    for (int k = 0; k < 8; ++k) {
        const QString row = QString::number(k);
        OutPanels[k] = FindComponent<TPanel>(this, QStringLiteral("outPanelA") + row);
        OutPanels[8 + k] = FindComponent<TPanel>(this, QStringLiteral("outPanelB") + row);
        InPanels[k] = FindComponent<TPanel>(this, QStringLiteral("inPanelA") + row);
        InPanels[8 + k] = FindComponent<TPanel>(this, QStringLiteral("inPanelB") + row);
    }
    for (int n = 0; n < ChannelNames::kCount; ++n)
        NameEdits[n] = FindComponent<TEdit>(this, QStringLiteral("Edit") + QString::number(n));
}

bool TForm1::settleDevice()
{
    DeviceIndex = KRTUSB_ONLY_DEVICE;
    if (QueryDeviceInfo(DeviceIndex, nullptr, nullptr, nullptr, nullptr, nullptr) == KRTUSB_OK)
        return true;
    const std::unique_ptr<TDetectForm> selection(TForm::Create<TDetectForm>(this));
    if (selection->ShowModal() != mrOk)
        return false;
    DeviceIndex = selection->SelectedIndex;
    // Polls made while the window was open asked for the provisional index.
    showPollStatus(KRTUSB_OK);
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

bool TForm1::holdsNames() const
{
    return m_namesLoaded || !m_readError.isEmpty();
}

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
                m_exitNotices.append(QStringLiteral("The names file %1 held text that could not be fully read (%2). "
                                                    "A copy of it as it was is kept in %3.")
                                         .arg(m_names.savePath(), saved.whyCopied, saved.keptCopy));
            return;
        }
        // The file that could not be read is left alone; nothing typed means nothing to keep.
        if (std::all_of(names.begin(), names.end(), [](const QString &name) { return name.isEmpty(); }))
            return;
        if (m_recoveryFile.isEmpty())
            m_recoveryFile = ChannelNames::unusedPath(
                m_names.recoveryFolder(), QFileInfo(m_names.savePath()).completeBaseName() + QStringLiteral("-recovered"),
                QStringLiteral("INI"));
        ChannelNames::writeFile(m_recoveryFile, names);
        const QString notice = QStringLiteral("The names file could not be read when the program started (%1), so the "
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
    const int output = clicked->Tag();
    TPanel *panel = OutPanels[output];
    if (panel->Color() == Colors::clLime) {
        DIO_Write1(DeviceIndex, output, 0);
        panel->SetColor(Colors::clRed);
    } else {
        DIO_Write1(DeviceIndex, output, -1);
        panel->SetColor(Colors::clLime);
    }
}

void TForm1::Timer1Timer(QObject *)
{
    std::array<std::uint8_t, KRTUSB_DIO_BYTES> reading{};
    const std::uint32_t status = DIO_ReadAll(DeviceIndex, reading.data());
    showPollStatus(status);
    // A failed read leaves the buffer unfilled: the panels keep what they
    // last showed, and the status line says why.
    if (status != KRTUSB_OK)
        return;
    const auto colors = ChannelColors::fromReading(reading);
    for (int n = 0; n < ChannelColors::kOutputCount; ++n)
        OutPanels[n]->SetColor(colors[n]);
    for (int n = 0; n < ChannelColors::kInputCount; ++n)
        InPanels[n]->SetColor(colors[ChannelColors::kOutputCount + n]);
}

void TForm1::showPollStatus(std::uint32_t status)
{
    const QString text = PollStatus::text(DeviceIndex, status);
    if (m_deviceStatus->SimpleText() != text)
        m_deviceStatus->SetSimpleText(text);
}
