/*
 * Repeats a TLS handshake with OpenSSL on a socket of its own and turns the cause of a failure
 * into text. failure() loads the authorities first, then has connectTo() open the connection, sets
 * the name or address the certificate must carry, and shakes hands. No MQTT is spoken; the socket
 * is closed right after the handshake.
 */
#include "TlsProbe.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <memory>

namespace {

// Limits each wait on the socket, not the whole probe: a host with three addresses that do not
// answer can take 15 s.
constexpr int kTimeoutSeconds = 5;

// A connected TCP socket, or -1.
int connectTo(const QByteArray &host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (const addrinfo *at = found; at && fd < 0; at = at->ai_next) {
        fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0)
            continue;
        // Set before connect(), because on Linux the send timeout limits the connection attempt as
        // well.
        const timeval timeout{kTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
            ::close(fd);
            // Back to -1, so that the loop tries the next address, or returns -1 after the last.
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

bool isAddress(const QByteArray &host)
{
    // inet_pton() needs room for its result; this fits the larger, IPv6 form.
    unsigned char buffer[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.constData(), buffer) == 1 || ::inet_pton(AF_INET6, host.constData(), buffer) == 1;
}

} // namespace

QString TlsProbe::failure(const QByteArray &host, int port, const QString &caFile)
{
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!context)
        return {};
    const QByteArray ca = caFile.toLocal8Bit();
    if (ca.isEmpty() ? SSL_CTX_set_default_verify_paths(context.get()) != 1
                     : SSL_CTX_load_verify_locations(context.get(), ca.constData(), nullptr) != 1) {
        const QString reason = QString::fromLatin1(ERR_reason_error_string(ERR_get_error()));
        ERR_clear_error();
        return QStringLiteral("the authorities cannot be loaded (%1)").arg(reason);
    }
    // Without SSL_VERIFY_PEER a client carries on despite a bad certificate, and the probe would
    // miss that cause.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    const int fd = connectTo(host, port);
    if (fd < 0)
        return {};
    const std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), SSL_free);
    QString why;
    if (ssl) {
        X509_VERIFY_PARAM *check = SSL_get0_param(ssl.get());
        // Certificates list addresses and host names separately, so each kind has its own check.
        // The server name extension is for names alone.
        if (isAddress(host)) {
            X509_VERIFY_PARAM_set1_ip_asc(check, host.constData());
        } else {
            X509_VERIFY_PARAM_set1_host(check, host.constData(), 0);
            SSL_set_tlsext_host_name(ssl.get(), host.constData());
        }
        // This does not hand the socket over to the SSL object, so it is closed by hand below.
        SSL_set_fd(ssl.get(), fd);
        if (SSL_connect(ssl.get()) != 1) {
            // The verification result is preferred because it names what is wrong with the
            // certificate; the error queue says only that verification failed.
            const long verified = SSL_get_verify_result(ssl.get());
            const unsigned long error = ERR_peek_last_error();
            if (verified != X509_V_OK)
                why = QString::fromLatin1(X509_verify_cert_error_string(verified));
            else if (error != 0)
                why = QString::fromLatin1(ERR_reason_error_string(error));
            else
                // What a listener that does not speak TLS does with a
                // handshake: it closes the connection.
                why = QStringLiteral("no TLS handshake: the broker closed the connection; is port %1 a TLS "
                                     "listener?")
                          .arg(port);
        }
        // The error queue belongs to the thread and outlives the connection, so leftovers could be
        // taken for errors of a later call.
        ERR_clear_error();
    }
    ::close(fd);
    return why;
}
