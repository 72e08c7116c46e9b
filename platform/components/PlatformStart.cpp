/*
 * Puts a message handler of its own in place while the application object is constructed, so that
 * a fatal message from Qt ends the process with an explanation rather than an abort. guard() must
 * run before that construction and confirm() after it. The handler that guard() replaces is kept
 * meanwhile: it still gets the non-fatal messages, and confirm() puts it back.
 */
#include "PlatformStart.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {
QtMessageHandler previousHandler = nullptr;

QByteArray chosenPlatform()
{
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    return named.isEmpty() ? QByteArrayLiteral("the default") : QByteArray("'" + named + "'");
}

[[noreturn]] void refuse(const QByteArray &reason)
{
    std::fprintf(stderr,
                 "%s: the display platform %s cannot start here: %s\n"
                 "Set QT_QPA_PLATFORM to one this desktop has, such as wayland or xcb.\n",
                 qPrintable(QCoreApplication::applicationName()), chosenPlatform().constData(), reason.constData());
    std::fflush(stderr);
    // Skips static destructors and exit handlers, and need not flush stdio, hence the flush before
    // it.
    std::_Exit(1);
}

void refuseOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        refuse(message.toLocal8Bit());
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

int &PlatformStart::guard(int &argc)
{
    previousHandler = qInstallMessageHandler(refuseOnFatal);
    return argc;
}

void PlatformStart::confirm()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    if (!QGuiApplication::primaryScreen())
        refuse(QByteArrayLiteral("it has no screen"));
}
