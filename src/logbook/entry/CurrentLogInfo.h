#pragma once

#include <QString>

// What the entry needs of the current log's Aconfig row; set by the log
// opening. An empty LogFileName means no log is open.
struct CurrentLogInfo {
    QString LogName;     // the log selector's value
    QString LogFileName; // the log table's name
    QString QSLInfo;     // default QSLInfo of new contacts
    int Index = 0;       // Aconfig row key

    bool IsOpen() const { return !LogFileName.isEmpty(); }
};
