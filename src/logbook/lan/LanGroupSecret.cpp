#include "logbook/lan/LanGroupSecret.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace LanGroupSecret {

QByteArray NewChallenge() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return bytes.toHex();
}

QByteArray Proof(Role role, const QString& secret, const QByteArray& relayNonce, const QByteArray& stationNonce) {
    const QByteArray message = (role == Role::Station ? QByteArrayLiteral("station") : QByteArrayLiteral("relay")) +
                               '\n' + relayNonce + '\n' + stationNonce;
    return QMessageAuthenticationCode::hash(message, secret.toUtf8(), QCryptographicHash::Sha256).toHex();
}

bool Verify(Role role, const QString& secret, const QByteArray& relayNonce, const QByteArray& stationNonce,
            const QByteArray& proof) {
    if (secret.isEmpty() || relayNonce.isEmpty() || stationNonce.isEmpty())
        return false;
    const QByteArray expected = Proof(role, secret, relayNonce, stationNonce);
    if (proof.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ proof[i]);
    return difference == 0;
}

} // namespace LanGroupSecret
