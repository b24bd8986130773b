#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

struct QsoRecord;

// One contact as a line of a print-queue file: 33 fields split by ";" (no
// quoting), of which the first 23 carry the card and the last ten are empty.
// A ";", CR or LF inside a value would shift every later field or split the
// line, so each becomes ",".
class QslPrintQueueLine {
public:
    static constexpr int CardFields = 23;
    static constexpr int LineFields = 33;

    // What every line of one run shares.
    struct Context {
        QString Operator;      // the log's own call
        QDate Today;           // the local day of the run
        QString MessageNoCard; // the card's message while no card came back
        QString MessageCard;   // and once one came
        // The country of a call on the run's day; empty when unknown.
        std::function<QString(const QString& call)> Country;
    };

    // The 23 card fields; empty when the band gives no frequency (the contact
    // cannot be printed).
    static QStringList Fields(const QsoRecord& qso, const Context& context);
    // The fields joined with ten empty ones after them; empty as above.
    static QString Line(const QsoRecord& qso, const Context& context);
    // Any number of fields as one line, padded with empty fields to 33.
    static QString Join(QStringList fields);
    // A line split into its fields, each kept as it stands.
    static QStringList Split(const QString& line);

    // yyyymmdd, the time without ":" and "00": 14 digits for "hh:nn".
    static QString DateField(const QDate& date, const QString& time);
    // The frequency in Hz, at least six digits; empty for a band that gives
    // no frequency (an empty or unknown text).
    static QString HzField(const QString& band);
    static QString Clean(const QString& value);
};
