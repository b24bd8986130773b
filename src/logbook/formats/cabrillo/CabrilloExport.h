#pragma once

#include "logbook/formats/NameValueMap.h"
#include "logbook/formats/cabrillo/CabrilloTemplate.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

class ProgressSink;
class SqlExecutor;
struct QsoRecord;

// The "QSO:" lines of a log, laid out by a template: one line per contact in
// date order. A mode that the mode map does not name is written "RY" and
// counted; a contact without a usable frequency is left out and named. Both
// are told to the operator after the walk, as is a contact whose values
// would break the line (a blank in a call, text outside ASCII).
class CabrilloExport {
public:
    struct Result {
        QStringList Lines;
        QMap<QString, qint64> UnmappedModes; // log mode -> contacts written "RY"
        QStringList SkippedRows;             // contacts left out, with the reason
        bool Cancelled = false;

        // The warning after a walk: the unmapped modes with their counts and
        // the contacts left out; empty when there is nothing to tell.
        QString Warning() const;
    };

    CabrilloExport(const CabrilloTemplate& layout, const NameValueMap& modes, const QString& ownCall)
        : layout_(layout), modes_(modes), ownCall_(ownCall) {}

    // The line of one contact; false with the reason noted in *result when it is left out.
    bool AddQso(const QsoRecord& qso, Result& result) const;

    // Why the values cannot make a line: a blank inside a call (it would be
    // read as two fields), a character outside printable ASCII, or a value
    // wider than its column; empty when they can.
    static QString ValueFault(const std::array<QString, CabrilloTemplate::kFields>& values,
                              const CabrilloTemplate& layout = CabrilloTemplate::Defaults());
    // The characters a field may take: up to the next field shown, a blank
    // kept between them, and no more than Cabrillo 3.0's column of its kind
    // (call 13, RST 3, ...); -1 when nothing bounds it.
    static int ColumnWidth(int field, const CabrilloTemplate& layout);

    // Every contact of the table. *abortRequested, when given, is tested at
    // each step: once set, the walk ends with Cancelled. Throws DatabaseError.
    Result Walk(const SqlExecutor& logs, const QString& table, ProgressSink& progress,
                bool* abortRequested = nullptr) const;

private:
    // modeCache: the map's answer by mode as the log holds it, so each mode is looked up once.
    bool AddQso(const QsoRecord& qso, Result& result, QHash<QString, QString>& modeCache) const;

    CabrilloTemplate layout_;
    NameValueMap modes_;
    QString ownCall_;
};
