#include "logbook/lan/LanGroupSecret.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace LanGroupSecret {

namespace {

// Fixed for every group: the secret alone must match on every station.
const QByteArray kSalt = QByteArrayLiteral("VORNIK LAN group secret");
constexpr int kIterations = 10000;
constexpr int kKeyBytes = 32;

// RFC 4648 base 32: no 0, 1, 8 or 9 to confuse with O, I, L or B.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr int kGroups = 6;
constexpr int kGroupLength = 4;

} // namespace

QByteArray PreSharedKey(const QString& secret) {
    if (secret.isEmpty())
        return {};
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), kSalt, kIterations,
                                              kKeyBytes);
}

QString Generate() {
    QString text;
    QRandomGenerator* random = QRandomGenerator::system();
    for (int group = 0; group < kGroups; ++group) {
        if (group > 0)
            text += QLatin1Char('-');
        for (int i = 0; i < kGroupLength; ++i)
            text += QLatin1Char(kAlphabet[random->bounded(32)]);
    }
    return text;
}

bool IsShort(const QString& secret) {
    return secret.size() < StrongLength;
}

QString ShortWarning(const QString& secret) {
    if (secret.isEmpty() || !IsShort(secret))
        return {};
    return QStringLiteral("The group secret is short (%1 characters): whoever can reach a station or the relay "
                          "may guess it. Generate a new one and copy it to every station.")
        .arg(secret.size());
}

} // namespace LanGroupSecret
