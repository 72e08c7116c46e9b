#pragma once

#include "BoardLink.h"
#include "ChannelNames.h"
#include "TForm.h"

#include <array>
#include <cstdint>
#include <optional>

class TEdit;
class TPanel;
class TStatusBar;

// The main window: sixteen output panels that switch their output when
// clicked (or with Ctrl+Enter in the output's name box), sixteen input
// panels, a one-second poll that colours all of them from the device, and a
// name box per channel kept in the names file.
class TForm1 : public TForm
{
    Q_OBJECT

public:
    // namesFile: where the channel names are read at start and written at end.
    explicit TForm1(QString namesFile, QWidget *owner = nullptr);

    void FormCreate(QObject *Sender);
    void FormDestroy(QObject *Sender);
    void OutPanelClick(QObject *Sender);
    void Timer1Timer(QObject *Sender);

    // True once the user left the selection window without a choice: the
    // program is ending and the window is not to be shown.
    bool Terminating() const { return m_terminating; }
    // The device settled at start, which every call reaches; nothing before
    // it is settled and when the user left the selection window.
    const DeviceIdentity *DrivenDevice() const { return m_link ? &m_link->device() : nullptr; }

private:
    void fillTables();
    // False when the user left the selection window without a choice.
    bool settleDevice();
    void loadNames();
    void saveNames();
    void showStatus();
    // The accessible names of the channel panels: number, name and state.
    void describeChannels();
    void switchFocusedOutput();

    std::array<TPanel *, 16> OutPanels{};
    std::array<TPanel *, 16> InPanels{};
    std::array<TEdit *, ChannelNames::kCount> NameEdits{};
    TStatusBar *m_deviceStatus = nullptr;
    std::optional<BoardLink> m_link;
    // The status line: what the last poll found wrong, and a failed click's
    // message, shown instead until the next click or a change in the poll's.
    QString m_pollProblem;
    QString m_writeProblem;
    // What each channel's accessible name was last made from (in the name boxes' order).
    struct Described
    {
        QString name;
        std::optional<TColor> color;
    };
    std::array<Described, ChannelNames::kCount> m_described{};
    const QString m_namesFile;
    // Set once names have been read, so that a run that never read them
    // cannot overwrite the file with empty boxes.
    bool m_namesLoaded = false;
    bool m_terminating = false;
};
