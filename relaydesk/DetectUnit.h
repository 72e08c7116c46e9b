#pragma once

#include "DeviceIdentity.h"
#include "TForm.h"

#include <array>
#include <cstdint>

class TButton;
class TListBox;
class TMemo;
class TPanel;

inline constexpr int kScannedDevices = 8;

// Entry i is true when the last scan found a compatible device at device
// index i. One table for the process: only one selection window exists at
// a time.
extern std::array<bool, kScannedDevices> CompatibleSlots;

// The device selection window: lists device indices 0 to 7 with what is
// attached there and returns the index of a compatible device chosen with
// Go (modal result OK); closing it otherwise gives the Cancel result.
class TDetectForm : public TForm
{
    Q_OBJECT

public:
    explicit TDetectForm(QWidget *owner = nullptr);

    // Bound by name from the layout data.
    Q_INVOKABLE void FormCreate(QObject *Sender);
    Q_INVOKABLE void DetectButtonClick(QObject *Sender);
    Q_INVOKABLE void GoButtonClick(QObject *Sender);

    // The chosen index, written only when the window closes with OK.
    std::int32_t SelectedIndex = 0;
    // How the chosen device described itself at the last scan, written with SelectedIndex.
    DeviceIdentity SelectedDevice;

    TPanel *Panel1 = nullptr;
    TListBox *DeviceList = nullptr;
    TButton *GoButton = nullptr;
    TButton *DetectButton = nullptr;
    TMemo *StatusMemo = nullptr;

private:
    // The list line of index i; records in CompatibleSlots whether it can be
    // chosen, and what Go is to say when it cannot.
    QString scanIndex(int index, std::uint32_t attachedMask);

    std::array<DeviceIdentity, kScannedDevices> m_found{};
    std::array<QString, kScannedDevices> m_refusals{};
};
