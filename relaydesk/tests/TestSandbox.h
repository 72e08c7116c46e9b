#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <cstdint>

// Everything a relaydesk test touches, in a temporary folder of its own:
// the virtual board's configuration and state files, the registry file
// ($WINEPREFIX/user.reg) and the names file. Message boxes and beeps are
// recorded instead of shown. Undone when the sandbox goes.
class TestSandbox
{
public:
    TestSandbox();
    ~TestSandbox();
    TestSandbox(const TestSandbox &) = delete;
    TestSandbox &operator=(const TestSandbox &) = delete;

    // Replaces the board configuration; the board powers on afresh from it.
    void useBoard(const QByteArray &configText);
    void writeUserReg(const QByteArray &text);
    void writeFile(const QString &path, const QByteArray &bytes);
    QByteArray fileBytes(const QString &path) const;

    QString filePath(const QString &name) const;
    QString namesFile() const { return filePath(QStringLiteral("relaydesk.INI")); }

    // The device's outputs and inputs as the board holds them.
    std::array<std::uint8_t, 4> readDevice(std::int32_t index) const;

    QStringList boxes; // texts of the message boxes shown
    int beeps = 0;

private:
    QTemporaryDir m_dir;
};
