#include "digimode/transmit/PttPortList.h"

#include <QDir>
#include <QFileInfo>

namespace PttPortList {

QStringList Items(const QStringList& devices, const QString& lockDir, const std::function<bool(int)>& lptPresent) {
    QStringList items{QStringLiteral("NONE"), QStringLiteral("Omni-rig Rig1")};
    const QDir locks(lockDir);
    for (const QString& device : devices) {
        const bool locked = locks.exists(QStringLiteral("LCK..") + QFileInfo(device).fileName());
        items << (locked ? device : device + QLatin1Char('*'));
    }
    for (int n = 1; n <= 3; ++n)
        if (lptPresent && lptPresent(n))
            items << QStringLiteral("LPT%1").arg(n);
    return items;
}

QString LockDir() {
    return QStringLiteral("/run/lock");
}

QString StoredPort(const QString& item) {
    QString port = item;
    const qsizetype star = port.indexOf(QLatin1Char('*'));
    if (star >= 0)
        port.remove(star, 1);
    return port;
}

} // namespace PttPortList
