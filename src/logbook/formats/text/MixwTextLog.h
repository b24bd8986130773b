#pragma once

#include "data/log/LogCondition.h"
#include "logbook/formats/adif/LogAdifExport.h"

#include <QDate>
#include <QString>

struct QsoRecord;
class ProgressSink;
class SqlExecutor;

// The text log MixW2 keeps (also the text log of JT65-HF-Comfort): one line
// per contact of 33 fields separated by ";", CR LF line ends, UTF-8.
class MixwTextLog {
public:
    static QString DefaultFileName() { return QStringLiteral("MixW2.Log"); }

    // The contact's line without its line end. `today` stands for a QSL date
    // that is marked but not set.
    static QString Line(const QsoRecord& qso, const QString& ownCall, const QDate& today);

    // Writes the contacts of the table that meet `where` (all when empty), in
    // date order, to path. *abortRequested, when given, is tested before each
    // contact: once set, the export stops, clears it and leaves any earlier
    // file as it was. On failure the reason is in *error.
    static LogAdifExport::Outcome Export(const SqlExecutor& logs, const QString& table, const LogCondition& where,
                                         const QString& ownCall, const QDate& today, const QString& path,
                                         ProgressSink& progress, bool* abortRequested = nullptr,
                                         QString* error = nullptr);
};
