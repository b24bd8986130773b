#pragma once

#include <QByteArray>
#include <QString>

// The secret every station of a multi-user group and its relay share. Each
// side proves it to the other: the relay sends each new connection a random
// nonce, the station answers with a nonce of its own and its proof, and the
// relay answers with its proof. A proof is HMAC-SHA256 under the secret of
// the prover's role and both nonces, so no proof can be replayed on another
// connection or sent back as the other side's. Nothing is relayed to or from
// a connection, nor taken from the relay, before both proofs are right.
namespace LanGroupSecret {

// Where the secret is kept in the SecretStore.
inline const QString StoreKey = QStringLiteral("LanGroupSecret");
// What either side is told when the other side's proof is wrong.
inline const QString Mismatch = QStringLiteral("the group secret does not match");

enum class Role { Station, Relay };

// 32 random bytes as hexadecimal text.
QByteArray NewChallenge();
QByteArray Proof(Role role, const QString& secret, const QByteArray& relayNonce, const QByteArray& stationNonce);
// Compares in constant time; an empty secret or nonce proves nothing.
bool Verify(Role role, const QString& secret, const QByteArray& relayNonce, const QByteArray& stationNonce,
            const QByteArray& proof);

} // namespace LanGroupSecret
