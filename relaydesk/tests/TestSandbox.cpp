/*
 * Redirects the board library and the registry file to a temporary folder through environment
 * variables, and records dialogs and beeps for as long as the object lives. Variables and handlers
 * belong to the whole process, so two sandboxes must not overlap: the first to go would unset what
 * the other still uses.
 */
#include "TestSandbox.h"

#include "SystemDialogs.h"

#include <QFile>
#include <QSaveFile>
#include <QTest>
#include <krtusb/krtusb.h>

TestSandbox::TestSandbox()
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary folder");
    qputenv("KRTUSB_STATE", filePath(QStringLiteral("board.state")).toLocal8Bit());
    qputenv("WINEPREFIX", m_dir.path().toLocal8Bit());
    useBoard("device 0\n");
    SystemDialogs::setBoxHandler([this](const SystemDialogs::Request &request) {
        boxes.append(request.text);
        return SystemDialogs::Answer::Ok;
    });
    SystemDialogs::setBeepHandler([this] { ++beeps; });
}

TestSandbox::~TestSandbox()
{
    // Both handlers captured this, so they are removed before the members they write to are gone.
    SystemDialogs::setBoxHandler({});
    SystemDialogs::setBeepHandler({});
    qunsetenv("KRTUSB_CONFIG");
    qunsetenv("KRTUSB_STATE");
    qunsetenv("WINEPREFIX");
}

void TestSandbox::useBoard(const QByteArray &configText)
{
    // A new file each time, so that the library sees the change even
    // within one tick of the file system's clock.
    writeFile(filePath(QStringLiteral("board.conf")), configText);
    qputenv("KRTUSB_CONFIG", filePath(QStringLiteral("board.conf")).toLocal8Bit());
}

void TestSandbox::writeUserReg(const QByteArray &text) { writeFile(filePath(QStringLiteral("user.reg")), text); }

void TestSandbox::writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and renames it over the path in commit(), which makes
    // the file new each time.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray TestSandbox::fileBytes(const QString &path) const
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestSandbox::filePath(const QString &name) const { return m_dir.filePath(name); }

std::array<std::uint8_t, 4> TestSandbox::readDevice(std::int32_t index) const
{
    std::array<std::uint8_t, 4> bytes{};
    const std::uint32_t status = DIO_ReadAll(index, bytes.data());
    if (status != KRTUSB_OK)
        QTest::qFail(KRTUSB_StatusText(status), __FILE__, __LINE__);
    return bytes;
}
