#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points KRTUSB_CONFIG and KRTUSB_STATE into a temporary folder of this
// test alone, and clears them again when it goes.
class TestBoardFiles
{
public:
    TestBoardFiles();
    ~TestBoardFiles();
    TestBoardFiles(const TestBoardFiles &) = delete;
    TestBoardFiles &operator=(const TestBoardFiles &) = delete;

    // Writes the configuration file and points KRTUSB_CONFIG at it.
    void useConfig(const QByteArray &text);
    // Unsets KRTUSB_CONFIG: the built-in board.
    void useBuiltInBoard();

    QString folder() const;
    QString configPath() const;
    QString statePath() const;
    QByteArray stateBytes() const;
    void writeState(const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
};
