#pragma once

#include <QString>
#include <QStringList>

// The lists of the satellite and propagation boxes, shared by the panel of
// new contacts and the QSO edit dialog.
class SatelliteLists {
public:
    // The propagation modes of ADIF, after an empty entry.
    static QStringList PropagationModes();
    // The entries of a list file (Satelite.dat, SateliteMode.dat), one a line
    // after an empty one; an unreadable file gives only the empty entry.
    static QStringList ReadList(const QString& path);
};
