/*
 * Gives each object its own temporary folder and steers the library there through environment
 * variables. Those belong to the whole process, and child processes started later inherit them, so
 * two objects must not be in use at once. A file that cannot be written ends the test program.
 */
#include "TestBoardFiles.h"

#include <QFile>
#include <QSaveFile>
#include <QtGlobal>

TestBoardFiles::TestBoardFiles()
{
    qputenv("KRTUSB_STATE", statePath().toLocal8Bit());
    // A value inherited from the developer's shell would otherwise replace the built-in board.
    qunsetenv("KRTUSB_CONFIG");
}

TestBoardFiles::~TestBoardFiles()
{
    qunsetenv("KRTUSB_STATE");
    qunsetenv("KRTUSB_CONFIG");
}

void TestBoardFiles::useConfig(const QByteArray &text)
{
    // A new file each time, so that the library notices the change even
    // within one tick of the file-system clock.
    QSaveFile file(configPath());
    // The new text takes the old file's place only at commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        qFatal("cannot write %s", qPrintable(configPath()));
    qputenv("KRTUSB_CONFIG", configPath().toLocal8Bit());
}

void TestBoardFiles::useBuiltInBoard() { qunsetenv("KRTUSB_CONFIG"); }

QString TestBoardFiles::folder() const { return m_dir.path(); }

QString TestBoardFiles::configPath() const { return m_dir.filePath("board.conf"); }

QString TestBoardFiles::statePath() const { return m_dir.filePath("state"); }

QByteArray TestBoardFiles::stateBytes() const
{
    QFile file(statePath());
    // A missing file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestBoardFiles::writeState(const QByteArray &bytes) const
{
    QFile file(statePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(statePath()));
}
