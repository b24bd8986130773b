#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>

class DxccWorkedStatusSource;
class SqlExecutor;
class SqlStatement;

// The worked-before mark of a spotted call in the open log: empty when not
// worked on that band and mode, "*" when worked, "*!" when the newest such
// contact is less than a day old (UTC); with the worked status of the call's
// country from the call analysis.
class WorkedMarkLookup {
public:
    struct Result {
        int Status = -1;
        QString Mark;
        // The newest contact's time on the band and mode; invalid when none.
        QDateTime Newest;
    };

    // logTable: the open log's table name (checked here); status may be null.
    WorkedMarkLookup(const SqlExecutor& logs, QString logTable, DxccWorkedStatusSource* status);
    ~WorkedMarkLookup();

    // Never throws: a failing look-up leaves the mark empty and Status -1.
    // One lookup asked many times checks its table and prepares its query once.
    Result GetWorkedMark(const QString& Callsign, const QString& BandText, const QString& Mode, int& Info,
                         const QDateTime& nowUtc = QDateTime::currentDateTimeUtc()) const;

    // The newest contact with a call on each band and mode of the log, read in
    // one query (keys from NewestKey); empty when there is none or the query fails.
    using CallContacts = QHash<QString, QString>; // the newest QSODate as stored
    CallContacts NewestOfCall(const QString& Callsign) const;
    static QString NewestKey(double band, const QString& mode);
    // GetWorkedMark with the call's contacts read before (NewestOfCall): a spot
    // store meets the same call on many bands and asks the log once.
    Result GetWorkedMark(const QString& Callsign, const QString& BandText, const QString& Mode, int& Info,
                         const CallContacts& contacts,
                         const QDateTime& nowUtc = QDateTime::currentDateTimeUtc()) const;

    // The mark of a call whose newest contact on the band and mode is newest
    // (invalid: none): "", "*", or "*!" while it is less than a day old.
    static QString MarkOf(const QDateTime& newest, const QDateTime& nowUtc);

    // A part after the first "/" (or blank) is exactly "MM".
    static bool IsMaritimeMobile(const QString& call);

private:
    // The status part of the answer; false when the call, band or mode take no mark at all.
    bool StatusOf(const QString& Callsign, const QString& BandText, const QString& Mode, int& Info,
                  Result& result, double& band) const;
    static QDateTime ReadDate(const QString& text);
    QString CheckedTable() const;

    const SqlExecutor& logs_;
    QString logTable_;
    DxccWorkedStatusSource* status_;
    mutable std::unique_ptr<SqlStatement> newest_;
    mutable std::unique_ptr<SqlStatement> ofCall_;
};
