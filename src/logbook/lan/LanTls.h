#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QSslConfiguration>
#include <QString>

class QSslPreSharedKeyAuthenticator;

// The TLS every LAN connection runs in: TLS 1.2 with one ephemeral
// elliptic-curve pre-shared-key suite, so the group's key authenticates
// both ends, no certificate is involved, and a recorded session stays
// sealed even if the secret leaks later. (Qt's TLS 1.3 takes no pre-shared
// key.) Frames travel inside it unchanged.
namespace LanTls {

// The identity every station names; the key alone decides.
inline const QByteArray Identity = QByteArrayLiteral("vornik-lan");

// False when the system's TLS library cannot be loaded; why, in Unavailable().
bool Available();
QString Unavailable();

QSslConfiguration Configuration();
// An error of the TLS layer: a failed handshake, or bytes that fail their seal.
bool IsTlsError(QAbstractSocket::SocketError code);

// Answers a socket's request for the group's key.
void Answer(QSslPreSharedKeyAuthenticator& authenticator, const QByteArray& key);

} // namespace LanTls
