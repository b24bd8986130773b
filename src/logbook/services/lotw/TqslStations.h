#pragma once

#include <QString>
#include <QStringList>

// The station locations TQSL keeps in its station_data file (XML), by name.
class TqslStations {
public:
    // "~/.tqsl/station_data", or under $TQSLDIR when TQSL is told to use another folder.
    static QString DefaultFile();
    // The names in file order; empty when the file is missing or unreadable.
    static QStringList Names(const QString& stationDataFile);
};
