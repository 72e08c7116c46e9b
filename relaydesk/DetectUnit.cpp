/*
 * Lets the user pick one compatible device. A scan takes the mask of attached devices, asks each
 * attached one to identify itself, and fills a list line, a CompatibleSlots flag and a refusal
 * text per index. List line i stands for device index i, so Go uses the selected line directly as
 * an index into those tables. A refused choice puts the reason in the memo and leaves the modal
 * result alone; an accepted one fills SelectedIndex and SelectedDevice first.
 */
#include "DetectUnit.h"

#include "DeviceLine.h"
#include "FindComponent.h"
#include "SystemDialogs.h"
#include "TButton.h"
#include "TListBox.h"
#include "TMemo.h"
#include "TPanel.h"

#include <QCoreApplication>
#include <krtusb/krtusb.h>

std::array<bool, kScannedDevices> CompatibleSlots{};

namespace {

QString devicesFound()
{
    return QCoreApplication::translate("DetectForm", "Select the device you want to work with and click Go.");
}

QString noDevicesFound()
{
    return QCoreApplication::translate("DetectForm",
                                       "No compatible devices found; your device may not be installed, or may not be "
                                       "installed properly. Click Redetect to check again.");
}

} // namespace

TDetectForm::TDetectForm(QWidget *owner) : TForm(owner)
{
    FormReader::load(this, QStringLiteral(":/relaydesk/DetectForm.json"));
    Panel1 = FindComponent<TPanel>(this, QStringLiteral("Panel1"));
    DeviceList = FindComponent<TListBox>(this, QStringLiteral("DeviceList"));
    GoButton = FindComponent<TButton>(this, QStringLiteral("GoButton"));
    DetectButton = FindComponent<TButton>(this, QStringLiteral("DetectButton"));
    StatusMemo = FindComponent<TMemo>(this, QStringLiteral("StatusMemo"));
}

void TDetectForm::FormCreate(QObject *)
{
    DetectButton->Click();
    DeviceList->SetItemIndex(0);
}

void TDetectForm::DetectButtonClick(QObject *)
{
    DeviceList->Clear();
    const std::uint32_t mask = GetDevices();
    bool seen = false;
    for (int i = 0; i < kScannedDevices; ++i) {
        DeviceList->AddItem(scanIndex(i, mask));
        seen = seen || CompatibleSlots[i];
    }
    StatusMemo->SetText(seen ? devicesFound() : noDevicesFound());
}

QString TDetectForm::scanIndex(int index, std::uint32_t attachedMask)
{
    // Cleared first, so that both early returns leave the slot closed to Go.
    CompatibleSlots[index] = false;
    // The shift binds tighter than the &: with mask 5 (binary 101), indices 0 and 2 count as
    // attached.
    if (!(attachedMask >> index & 1)) {
        m_refusals[index] = DeviceLine::absentRefusal(index);
        return DeviceLine::absent(index);
    }
    quint32 status = KRTUSB_OK;
    const std::optional<DeviceIdentity> found = DeviceQuery::identify(index, status);
    if (!found) {
        m_refusals[index] = DeviceLine::unansweredRefusal(index, status);
        return DeviceLine::unanswered(index, status);
    }
    m_found[index] = *found;
    CompatibleSlots[index] = DeviceLine::isCompatible(found->productId);
    // Stored for a compatible device too, but Go reads it only when the slot is false.
    m_refusals[index] = DeviceLine::incompatibleRefusal(index, found->name, found->productId);
    return DeviceLine::present(index, found->name, found->productId);
}

void TDetectForm::GoButtonClick(QObject *)
{
    const int line = DeviceList->ItemIndex();
    // The range is tested first, so that -1 never indexes the table.
    if (line < 0 || line >= kScannedDevices || !CompatibleSlots[line]) {
        // The bell alone goes unheard where the desktop mutes it.
        StatusMemo->SetText(line < 0 || line >= kScannedDevices ? DeviceLine::noLineRefusal() : m_refusals[line]);
        SystemDialogs::beep();
        return;
    }
    SelectedIndex = line;
    SelectedDevice = m_found[line];
    SetModalResult(mrOk);
}
