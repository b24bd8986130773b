#pragma once

#include "data/awards/AwardStatistics.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

struct sqlite3;

// Where one call stands for every award of the new-contact statistics, as
// text lines: per award a header "[code,award id,value]", and for code 1 one
// line per mode: the mode, then "," and the cell of each band column ("Auto",
// "Wkd", "Wkd.", "Cfm", "Cfm." or empty). Codes: 1 counted, 0 the award needs
// a value the contact lacks, 2 the award spans too many logs.
class AwardStanding {
public:
    static constexpr int Counted = 1;
    static constexpr int MissingValue = 0;
    static constexpr int TooManyLogs = 2;
    static constexpr int NotApplicable = -1;

    struct Request {
        QMap<QString, QString> Values; // CallSign, DXCCPrefix, MainPrefix and the award columns
        QStringList BandColumns;       // MHz texts in band-table order
        QString CurrentTable;          // the open log's table
        int ShowValidDx = 0;           // DXCC awards: 0 every contact, 1 deleted only, 2 current only
    };

    // db reaches the log file as main and the award file as "awards".
    explicit AwardStanding(sqlite3* db) : db_(db) {}

    // Stops after the award that fails, keeping the lines gathered so far;
    // failed tells whether that happened.
    QStringList Lines(const Request& request, bool* failed = nullptr) const;
    // The code of one award and, unless -1, its value.
    int BuildAwardCrossTab(const AwardStatisticDefinition& award, const Request& request, QString& value,
                           QStringList& rows) const;

    // The award value of a contact: cut to PLength, trimmed, "'" removed.
    static QString AwardValue(const QString& raw, int plength);

private:
    sqlite3* db_;
    // Awards that count the same contacts the same way share one count per Lines().
    mutable QHash<QString, QList<AwardStatisticsGroup>> counted_;
};
