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
// band belongs to no report, and one whose values would break a record is
// refused: both are left out and named. Header values outside ASCII are
// transliterated; one that cannot be is an error and nothing is written.
// PCall left blank is the station's own call.
class EdiReport {
public:
    struct Result {
        QStringList Files;       // written, by band
        QStringList SkippedRows; // contacts left out, each with the reason
        QString Error;           // empty when every file was written
        bool Cancelled = false;
    };

    // The band as the file name shows it: "144", "432", "1296", "0.136".
    static QString BandText(double band);
    // PBand: the band's name in the published REG1TEST list ("145 MHz" for
    // 2 m, "435 MHz" for 70 cm, "1,3 GHz" for 23 cm); a band not in the list
    // is BandText with " MHz".
    static QString BandLabel(double band);
    // "<call> <band>MHz.edi"; a "/" of the call becomes "-" (it cannot be in a file name).
    static QString FileName(const QString& stationCall, double band);
    // "<data folder>EDI/Report<yyyymmdd>/".
    static QString ReportFolder(const QString& dataFolder, const QDate& today);
    // The published QSO record of 15 fields: date (yymmdd); time (hhmm); call;
    // mode code; sent RST; sent number; received RST; received number;
    // received exchange (empty); received locator; points, new exchange, new
    // locator, new DXCC and duplicate mark (empty).
    static QString QsoLine(const QsoRecord& qso, const QString& modeCode);
    static QStringList QsoFields(const QsoRecord& qso, const QString& modeCode);
    // Why the fields cannot make a record: a ";" (the field separator), a
    // character outside printable ASCII in one of them, or one wider than
    // REG1TEST's field (call 14, numbers 4, ...); empty when they can.
    static QString RecordFault(const QStringList& fields);

    EdiReport(const EdiHeaderStore& header, const NameValueMap& modes, const QString& stationCall)
        : header_(header), modes_(modes), stationCall_(stationCall) {}

    // Writes the reports of every band of the table into the folder (created
    // when missing), overwriting the files of an earlier run. Throws DatabaseError.
    Result Write(const SqlExecutor& logs, const QString& table, const QString& folder, ProgressSink& progress,
                 bool* abortRequested = nullptr) const;

    // The header of one band's file: PBand of the band and CQSOs counting its records.
    static EdiHeaderStore BandHeader(const EdiHeaderStore& header, double band, qint64 records);

private:
    EdiHeaderStore header_;
    NameValueMap modes_;
    QString stationCall_;
};
