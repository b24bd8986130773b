#pragma once

#include <QByteArray>
#include <QString>

// The secret every station of a multi-user group and its relay share. It
// never travels: both ends turn it into the pre-shared key of a TLS
// connection (LanTls), so only a side that holds it completes the handshake,
// and every byte after it is sealed under keys of that one connection. The
// station's side of the handshake shows a value derived from the secret
// before the relay has shown its own, so a secret short enough to guess is
// warned about; Generate makes one that cannot be guessed.
namespace LanGroupSecret {

// Where the secret is kept in the SecretStore.
inline const QString StoreKey = QStringLiteral("LanGroupSecret");
// What either side is told when the other side's handshake fails.
inline const QString Mismatch = QStringLiteral("the group secret does not match");
// Secrets shorter than this are warned about.
constexpr int StrongLength = 20;

// The TLS pre-shared key of a secret: PBKDF2-HMAC-SHA256, so each guess
// costs an attacker thousands of hashes. Empty for an empty secret.
QByteArray PreSharedKey(const QString& secret);

// A fresh random secret of 120 bits, as six groups of four letters and
// digits ("K7QD-...") that an operator can copy to the other stations.
QString Generate();

bool IsShort(const QString& secret);
// The warning for a short secret; "" for one long enough or an empty one.
QString ShortWarning(const QString& secret);

} // namespace LanGroupSecret
