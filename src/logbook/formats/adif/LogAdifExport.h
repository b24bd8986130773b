#pragma once

#include "data/log/LogCondition.h"
#include "logbook/formats/adif/AdifWriter.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class ProgressSink;
class SqlExecutor;

// The two header forms of the exported files: the one of rows picked in the
// log grid, and the one of date ranges, whole logs, the save at exit and the
// files of outside programs.
enum class AdifFileHeader { Range, Selected };

// What to export and how.
struct AdifExportRequest {
    QString Table;
    // Only the contacts that meet it; empty: every contact of the log.
    LogCondition Where;
    // When set, exactly these contacts in this order (the grid's selection).
    std::optional<QList<qint64>> Keys;
    AdifFileHeader Header = AdifFileHeader::Range;
    AdifRecordStyle Style;
    QString VersionText; // the program's version, written in the header
    QDateTime Created;   // local time written in the range header
    // Threads that read and format the contacts of a whole log or a range,
    // each on a connection of its own; one walks the log on the given
    // connection. The file is the same either way.
    int Threads = DefaultThreads();
    // Contacts a thread formats at a time.
    int PartRows = 4096;

    static int DefaultThreads();
};

// ADIF files of a log, UTF-8, written contact by contact as the log is read,
// so a log of any length takes little memory. The file appears only when it
// is complete; a full disk or a stop leaves no file and an earlier one as it was.
class LogAdifExport {
public:
    enum class Outcome { Written, Cancelled, Failed };

    struct HeaderText {
        QStringList Lines;
        QList<AdifWriter::Field> Fields;
    };

    // "all_auto_" + "yyyymmdd_hhnn" + "_" + log name + ".adi": the file of the
    // automatic save at exit.
    static QString AutoFileName(const QDateTime& localTime, const QString& logName);
    // The name pattern of those files, of every log: "all_auto_*.adi".
    static QString AutoFilePattern() { return QStringLiteral("all_auto_*.adi"); }
    // "Selected_" + "yyyymmddhhnnss" + "_" + log name + ".adi".
    static QString SelectedFileName(const QDateTime& localTime, const QString& logName);
    // "From_<from>_to_<to>_<log>.adi" for a range (to today when only the
    // start is set), "all_<today>_<log>.adi" without dates.
    static QString RangeFileName(const QDate& from, const QDate& to, const QDate& today,
                                 const QString& logName);

    static HeaderText Header(AdifFileHeader form, const QString& versionText, const QDateTime& created);

    // Contacts dated from `from` to `to` (both included); an invalid `to`
    // leaves the range open, an invalid `from` selects every contact.
    static LogCondition DateRange(const QDate& from, const QDate& to);

    // Writes the request to path, reporting progress. *abortRequested, when
    // given, is cleared at the start and tested before each contact: once set,
    // the export stops, clears it and writes nothing. On failure the reason is
    // in *error.
    static Outcome Export(const SqlExecutor& logs, const AdifExportRequest& request, const QString& path,
                          ProgressSink& progress, bool* abortRequested = nullptr, QString* error = nullptr);

    // Every contact of the table in the full form, with the range header.
    static bool ExportLog(const SqlExecutor& logs, const QString& table, const QString& path,
                          ProgressSink& progress, QString* error = nullptr);
};
