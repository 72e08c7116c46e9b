#pragma once

#include <QByteArray>
#include <QString>

// Why a TLS handshake with the broker fails, in the TLS library's words:
// the client library says only "a TLS error occurred", so after such a
// failure the bridge shakes hands once more itself, with the same
// authorities, and asks. Each wait is limited to a few seconds.
class TlsProbe
{
public:
    // caFile empty: the system's trusted authorities. Empty when the
    // handshake succeeds or the broker cannot be reached at all.
    static QString failure(const QByteArray &host, int port, const QString &caFile);
};
