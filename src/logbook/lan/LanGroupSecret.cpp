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

QByteArray Answer(const QString& secret, const QByteArray& challenge) {
    return QMessageAuthenticationCode::hash(challenge, secret.toUtf8(), QCryptographicHash::Sha256).toHex();
}

bool Verify(const QString& secret, const QByteArray& challenge, const QByteArray& answer) {
    if (secret.isEmpty() || challenge.isEmpty())
        return false;
    const QByteArray expected = Answer(secret, challenge);
    if (answer.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ answer[i]);
    return difference == 0;
}

} // namespace LanGroupSecret
