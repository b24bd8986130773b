#pragma once

#include <QDateTime>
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

    // The mark of a call whose newest contact on the band and mode is newest
    // (invalid: none): "", "*", or "*!" while it is less than a day old.
    static QString MarkOf(const QDateTime& newest, const QDateTime& nowUtc);

    // A part after the first "/" (or blank) is exactly "MM".
    static bool IsMaritimeMobile(const QString& call);

private:
    const SqlExecutor& logs_;
    QString logTable_;
    DxccWorkedStatusSource* status_;
    mutable std::unique_ptr<SqlStatement> newest_;
};
