#pragma once

#include "logbook/formats/NameValueMap.h"
#include "logbook/formats/edi/EdiHeaderStore.h"

#include <QDate>
#include <QString>
#include <QStringList>

class ProgressSink;
class SqlExecutor;
struct QsoRecord;

// The EDI (REG1TEST) reports of a log: one file per band in the day's report
// folder, each with the header items, PBand set to the band, and one QSO
// record per contact of the band in date and time order. A contact without a
// band belongs to no report: it is left out and named.
class EdiReport {
public:
    struct Result {
        QStringList Files;       // written, by band
        QStringList SkippedRows; // contacts without a band
        QString Error;           // empty when every file was written
        bool Cancelled = false;
    };

    // The band as the file name and PBand show it: "144", "432", "1296", "0.136".
    static QString BandText(double band);
    // "<call> <band>MHz.edi"; a "/" of the call becomes "-" (it cannot be in a file name).
    static QString FileName(const QString& stationCall, double band);
    // "<data folder>EDI/Report<yyyymmdd>/".
    static QString ReportFolder(const QString& dataFolder, const QDate& today);
    // The published QSO record of 15 fields: date (yymmdd); time (hhmm); call;
    // mode code; sent RST; sent number; received RST; received number;
    // received exchange (empty); received locator; points, new exchange, new
    // locator, new DXCC and duplicate mark (empty).
    static QString QsoLine(const QsoRecord& qso, const QString& modeCode);

    EdiReport(const EdiHeaderStore& header, const NameValueMap& modes, const QString& stationCall)
        : header_(header), modes_(modes), stationCall_(stationCall) {}

    // Writes the reports of every band of the table into the folder (created
    // when missing), overwriting the files of an earlier run. Throws DatabaseError.
    Result Write(const SqlExecutor& logs, const QString& table, const QString& folder, ProgressSink& progress,
                 bool* abortRequested = nullptr) const;

private:
    EdiHeaderStore header_;
    NameValueMap modes_;
    QString stationCall_;
};
