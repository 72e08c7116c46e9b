#pragma once

#include "Interlock.h"

#include <QString>
#include <krtusb/krtusb.h>

// Everything the bridge is told: by the configuration file, then by the
// command line.
struct BridgeSettings
{
    QString host = QStringLiteral("localhost");
    int port = 1883;
    QString clientId;
    QString username;
    QString password;
    bool tls = false;
    QString caFile;
    QString certFile;
    QString keyFile;
    // Empty: krtusb/<board ID>.
    QString baseTopic;
    int periodSeconds = 1;
    bool discovery = true;
    // Home Assistant's device classes; empty: none given.
    QString outputDeviceClass = QStringLiteral("switch");
    QString inputDeviceClass;
    Interlock interlock;
    int device = KRTUSB_ONLY_DEVICE;
    // Empty: the files relaydesk reads its channel names from.
    QString namesFile;
};
