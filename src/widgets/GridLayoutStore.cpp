#include "widgets/GridLayoutStore.h"

#include "widgets/GridRegistryLayout.h"

const QString GridLayoutStore::kLogGridKey = QStringLiteral("Grid11");
const QString GridLayoutStore::kPreviousGridKey = QStringLiteral("Grid22");

namespace {

const QString kRoot = QStringLiteral("\\Software\\vornik_zur3\\");

} // namespace

GridLayoutStore::GridLayoutStore(GridRegistryLayout& logGrid, GridRegistryLayout& previousGrid)
    : logGrid_(logGrid), previousGrid_(previousGrid) {
    logGrid_.SetRegistryPath(CommonKey(kLogGridKey));
    logGrid_.SetStoreToRegistry(true);
    previousGrid_.SetRegistryPath(CommonKey(kPreviousGridKey));
}

QString GridLayoutStore::CommonKey(const QString& grid) {
    return kRoot + grid;
}

QString GridLayoutStore::LogKeyPart(const QString& logName) {
    if (logName.isEmpty())
        return QStringLiteral("%00");
    QString part = logName;
    part.replace(QLatin1Char('%'), QLatin1String("%25"));
    part.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return part;
}

QString GridLayoutStore::LogKey(const QString& logName, const QString& grid) {
    return kRoot + LogKeyPart(logName) + QLatin1Char('\\') + grid;
}

void GridLayoutStore::StoreGridLayouts(bool save, bool commonForAllLogs, const QString& logName) {
    if (save) {
        logGrid_.SaveTo(logGrid_.RegistryPath());
        previousGrid_.SaveTo(previousGrid_.RegistryPath());
    }
    logGrid_.SetRegistryPath(commonForAllLogs ? CommonKey(kLogGridKey) : LogKey(logName, kLogGridKey));
    previousGrid_.SetRegistryPath(commonForAllLogs ? CommonKey(kPreviousGridKey)
                                                   : LogKey(logName, kPreviousGridKey));
    logGrid_.LoadFrom(logGrid_.RegistryPath());
    previousGrid_.LoadFrom(previousGrid_.RegistryPath());
}
