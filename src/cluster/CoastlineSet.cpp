#include "cluster/CoastlineSet.h"

#include "cluster/ClusterLogging.h"
#include "platform/DataFolder.h"

#include <QFile>

#include <cmath>
#include <numbers>

namespace {

CoastlineSet::Point UnitVector(double longitude, double latitude) {
    const double lat = latitude * std::numbers::pi / 180.0;
    const double lon = longitude * std::numbers::pi / 180.0;
    return {float(std::cos(lat) * std::cos(lon)), float(std::cos(lat) * std::sin(lon)), float(std::sin(lat))};
}

} // namespace

bool CoastlineSet::Load(const QString& path) {
    rings_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCluster, "Cannot read the map outlines %s: %s", qUtf8Printable(path),
                  qUtf8Printable(file.errorString()));
        return false;
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> values = line.split(' ');
        if (values.size() < 6 || values.size() % 2 != 0)
            continue;
        Ring ring;
        ring.reserve(values.size() / 2);
        bool ok = true;
        for (qsizetype i = 0; ok && i + 1 < values.size(); i += 2) {
            bool lonOk = false;
            bool latOk = false;
            const int lon = values[i].toInt(&lonOk);
            const int lat = values[i + 1].toInt(&latOk);
            ok = lonOk && latOk && std::abs(lon) <= 18000 && std::abs(lat) <= 9000;
            if (ok)
                ring.push_back(UnitVector(lon / 100.0, lat / 100.0));
        }
        if (ok)
            rings_.push_back(std::move(ring));
    }
    return true;
}

QString CoastlineSet::ShippedPath() {
    return DataFolder::SharePath() + QStringLiteral("coastlines.dat");
}

const CoastlineSet& CoastlineSet::Shipped() {
    static const CoastlineSet shipped = [] {
        CoastlineSet set;
        set.Load(ShippedPath());
        return set;
    }();
    return shipped;
}

qsizetype CoastlineSet::PointCount() const {
    qsizetype count = 0;
    for (const Ring& ring : rings_)
        count += qsizetype(ring.size());
    return count;
}
