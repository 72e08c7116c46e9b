#pragma once

#include "BoardLink.h"
#include "ChannelNames.h"
#include "NamesFileLocation.h"
#include "OutputWrites.h"
#include "TForm.h"

#include <QElapsedTimer>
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
    // names: where the channel names are read at start and saved.
    explicit TForm1(NamesFileLocation names, QWidget *owner = nullptr);
    ~TForm1() override;

    // Bound by name from the layout data.
    Q_INVOKABLE void FormCreate(QObject *Sender);
    Q_INVOKABLE void FormDestroy(QObject *Sender);
    Q_INVOKABLE void OutPanelClick(QObject *Sender);
    Q_INVOKABLE void Timer1Timer(QObject *Sender);

    // True once the user left the selection window without a choice: the
    // program is ending and the window is not to be shown.
    bool Terminating() const { return m_terminating; }
    // The device settled at start, which every call reaches; nothing before
    // it is settled and when the user left the selection window.
    const DeviceIdentity *DrivenDevice() const { return m_link ? &m_link->device() : nullptr; }
    // True while a clicked switch waits for the board's answer.
    bool SwitchPending() const { return m_writes.pending(); }

private:
    void fillTables();
    // False when the user left the selection window without a choice.
    bool settleDevice();
    void loadNames();
    // True once names were read, or a names file failed to read: then the
    // end of the run saves them.
    bool holdsNames() const;
    // Saves what the window holds; news for the person waits in m_exitNotices.
    void saveNames(bool showErrors);
    ChannelNames::Names shownNames() const;
    // The permanent field: the device driven, and where it is.
    void showDevice();
    void showStatus();
    // The accessible names of the channel panels: number, name and state.
    void describeChannels();
    void switchFocusedOutput();
    void switchDone(int output, bool level, const BoardLink::Result &result);

    std::array<TPanel *, 16> OutPanels{};
    std::array<TPanel *, 16> InPanels{};
    std::array<TEdit *, ChannelNames::kCount> NameEdits{};
    TStatusBar *m_deviceStatus = nullptr;
    std::optional<BoardLink> m_link;
    // The status line: what the last poll found wrong, and a failed click's
    // message, shown instead until the next click, a change in the poll's or
    // a poll that reads the board without error.
    QString m_pollProblem;
    QString m_writeProblem;
    // Since when each poll found the board held by another program.
    QElapsedTimer m_busySince;
    // What each channel's accessible name was last made from (in the name boxes' order).
    struct Described
    {
        QString name;
        std::optional<TColor> color;
    };
    std::array<Described, ChannelNames::kCount> m_described{};
    const NamesFileLocation m_names;
    // Set once names have been read, so that a run that never read them
    // cannot overwrite the file with empty boxes.
    bool m_namesLoaded = false;
    // The names as the file held them when read or last saved: a save
    // writes only the names that differ, so other windows' saves stay.
    ChannelNames::Names m_savedNames;
    // Why the names file could not be read at start; the run's names then
    // go to m_recoveryFile instead.
    QString m_readError;
    QString m_recoveryFile;
    QStringList m_exitNotices;
    bool m_terminating = false;
    // Declared last, so ended first: its end waits for a switch under way,
    // whose answer then goes nowhere.
    OutputWrites m_writes;
};
