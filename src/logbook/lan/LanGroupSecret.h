#pragma once

#include <QByteArray>
#include <QString>

// The secret every station of a multi-user group and its relay share. The
// relay sends each new connection a random challenge; the station answers
// with HMAC-SHA256 of the challenge under the secret. Nothing is relayed to
// or from a connection before its answer is right.
namespace LanGroupSecret {

// Where the secret is kept in the SecretStore.
inline const QString StoreKey = QStringLiteral("LanGroupSecret");

// 32 random bytes as hexadecimal text.
QByteArray NewChallenge();
QByteArray Answer(const QString& secret, const QByteArray& challenge);
// Compares in constant time; an empty secret proves nothing.
bool Verify(const QString& secret, const QByteArray& challenge, const QByteArray& answer);

} // namespace LanGroupSecret
