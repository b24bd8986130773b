#pragma once

#include <QString>

class GridRegistryLayout;

// The column layouts of the log grid ("Grid11") and the previous-contacts grid
// ("Grid22"), kept in the registry once for all logs or per log. Opening another
// log stores the old log's layouts before the new log's are loaded.
class GridLayoutStore {
public:
    static const QString kLogGridKey;      // "Grid11"
    static const QString kPreviousGridKey; // "Grid22"

    // Gives both grids their first, common keys; the log grid keeps its layout
    // in the registry, the previous-contacts grid does not.
    GridLayoutStore(GridRegistryLayout& logGrid, GridRegistryLayout& previousGrid);

    // "\Software\vornik_zur3\" + grid.
    static QString CommonKey(const QString& grid);
    // "\Software\vornik_zur3\" + log name + "\" + grid. The log name is one key
    // whatever it holds: '\' and '%' are written as %5C and %25, and a blank name
    // as "%00", so no log name reaches another key.
    static QString LogKey(const QString& logName, const QString& grid);

    // With save, each grid first stores its layout under its current key. Then
    // both keys are set (common, or per log from the untrimmed log name) and each
    // grid loads its layout from its new key when that key exists.
    void StoreGridLayouts(bool save, bool commonForAllLogs, const QString& logName);

private:
    static QString LogKeyPart(const QString& logName);

    GridRegistryLayout& logGrid_;
    GridRegistryLayout& previousGrid_;
};
