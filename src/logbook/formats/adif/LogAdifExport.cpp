/*
 * Writes the contacts of a log table to an ADIF file, and builds the names, header and date
 * condition for such exports. Export starts the header through an AdifWriter, then takes one of
 * two paths: parts formatted on a snapshot's threads, or a walk over one connection. Both feed the
 * same writer and poll the same stop callback. The target file is replaced only by the commit at
 * the end, so a cancel, a database error or a failed write before it leaves an earlier file as it
 * was.
 */
#include "logbook/formats/adif/LogAdifExport.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "core/adif/AdifVersion.h"
#include "data/log/LogReadSnapshot.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/DatabaseError.h"
#include "logbook/formats/adif/AdifRecordParts.h"
#include "platform/SaveFileCommit.h"

#include <QHash>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr int kProgressStep = 1000;
// Threads of an export at most, each with a connection of its own and a few
// parts of the file in memory.
constexpr int kMaxThreads = 8;
// How long the export waits for a part before it lets the progress window
// take Esc and repaint.
constexpr int kPartWaitMs = 20;
// Contacts of a selection read with one statement.
constexpr qsizetype kKeysPerRead = 500;

const QString kProgramId = QStringLiteral("VORNIK_log");

// A log name may hold "/", which a file name cannot.
QString FileName(const QString& name) {
    return QString(name).replace(QLatin1Char('/'), QLatin1Char('_'));
}

QString Ymd(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// Hands each contact of the request to `take` in export order, as a stored
// row (QsoRowView) or a QsoRecord; false from `take` ends the walk. Throws
// DatabaseError.
template <typename Take> void Walk(const SqlExecutor& logs, const AdifExportRequest& request, Take take) {
    // Without a key list the cursor's own order is the export order, and its count is the total
    // given with each row.
    if (!request.Keys) {
        LogTableCursor cursor(logs, request.Table, request.Where);
        const qint64 total = cursor.Count();
        while (const QsoRowView* row = cursor.NextRow())
            if (!take(*row, total))
                return;
        return;
    }
    QsoRecord qso;
    const QList<qint64>& keys = *request.Keys;
    // A selection of 1200 keys is read in statements of 500, 500 and 200 keys, each with one bound
    // mark per key.
    for (qsizetype first = 0; first < keys.size(); first += kKeysPerRead) {
        const QList<qint64> chunk = keys.mid(first, kKeysPerRead);
        LogCondition condition;
        QStringList marks;
        for (const qint64 key : chunk) {
            marks << QStringLiteral("?");
            condition.Values << key;
        }
        condition.Sql =
            QStringLiteral("\"UnUsedIndex\" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        // IN promises no order, so the rows of a chunk are gathered by key and then handed out in
        // the order of the request. A key without a row is passed over; a key listed twice gives
        // its contact twice.
        QHash<qint64, QsoRecord> rows;
        LogTableCursor cursor(logs, request.Table, condition);
        while (cursor.Next(qso))
            rows.insert(qso.UnUsedIndex, qso);
        for (const qint64 key : chunk) {
            const auto row = rows.constFind(key);
            if (row != rows.cend() && !take(*row, keys.size()))
                return;
        }
    }
}

// At least one step, since 0 of 0 would close the progress window.
int ProgressTotal(qint64 count) {
    return int(std::clamp<qint64>(count, 1, std::numeric_limits<int>::max()));
}

// Every contact of the request on the one connection, formatted as it is read.
bool WriteWalk(const SqlExecutor& logs, const AdifExportRequest& request, AdifWriter& adif,
               ProgressSink& progress, const std::function<bool()>& stopRequested) {
    bool written = true;
    bool stopped = false;
    int done = 0;
    int total = 1;
    // The lambda is generic because Walk passes either a QsoRowView or a QsoRecord, and each picks
    // its own overload of Record.
    Walk(logs, request, [&](const auto& contact, qint64 count) {
        if (stopRequested()) {
            stopped = true;
            return false;
        }
        total = ProgressTotal(count);
        if (done == 0)
            progress.Progress(total, 1);
        written = adif.Record(contact);
        if (++done % kProgressStep == 0)
            progress.Progress(total, done);
        return written;
    });
    // A walk that met no contact leaves the total at 1, so the progress still ends, as 1 of 1.
    if (written && !stopped)
        progress.Progress(total, total);
    // A stop gives true here, since it is no write failure; Export learns of it from its own flag.
    return written;
}

// The contacts of the snapshot formatted on its threads, written part by part in order.
bool WriteParts(LogReadSnapshot& snapshot, const AdifExportRequest& request, AdifWriter& adif,
                ProgressSink& progress, const std::function<bool()>& stopRequested) {
    const int total = ProgressTotal(qint64(snapshot.Keys().size()));
    AdifRecordParts parts(snapshot, request.Style, request.PartRows);
    progress.Progress(total, 1);
    for (int index = 0; index < parts.Count(); ++index) {
        // Contacts finished before this part, shown while waiting for it: with 1000 rows to a
        // part, index 2 shows 2000, and index 0 is raised to 1. The product is taken in 64 bits so
        // that it cannot overflow an int.
        const int done = int(std::clamp<qint64>(qint64(index) * request.PartRows, 1, total));
        AdifRecordParts::Part part;
        while (!parts.TakeNext(kPartWaitMs, &part)) {
            // The window takes Esc and repaints while the threads work.
            progress.Progress(total, done);
            if (stopRequested())
                return true;
        }
        // Asked again because a part that was ready at once never enters the waiting loop, and a
        // stop would otherwise go unnoticed.
        if (stopRequested())
            return true;
        if (!adif.Append(part.Records, part.Contacts))
            return false;
        // The last part is seldom full, so the count is capped: 2500 contacts in parts of 1000 end
        // at 2500, not 3000.
        progress.Progress(total, int(std::min<qint64>(qint64(index + 1) * request.PartRows, total)));
    }
    progress.Progress(total, total);
    return true;
}

} // namespace

QString LogAdifExport::AutoFileName(const QDateTime& localTime, const QString& logName) {
    return QStringLiteral("all_auto_") + localTime.toString(QStringLiteral("yyyyMMdd_HHmm")) +
           QLatin1Char('_') + FileName(logName) + QStringLiteral(".adi");
}

QString LogAdifExport::SelectedFileName(const QDateTime& localTime, const QString& logName) {
    // Stamped to the second, where AutoFileName stops at the minute.
    return QStringLiteral("Selected_") + localTime.toString(QStringLiteral("yyyyMMddHHmmss")) +
           QLatin1Char('_') + FileName(logName) + QStringLiteral(".adi");
}

QString LogAdifExport::RangeFileName(const QDate& from, const QDate& to, const QDate& today,
                                     const QString& logName) {
    const QString name = FileName(logName) + QStringLiteral(".adi");
    // Without a start date the name stands for the whole log and `to` is ignored, just as in
    // DateRange. With a start alone the name ends at today, while the condition has no upper
    // limit.
    if (!from.isValid())
        return QStringLiteral("all_") + Ymd(today) + QLatin1Char('_') + name;
    return QStringLiteral("From_") + Ymd(from) + QStringLiteral("_to_") + Ymd(to.isValid() ? to : today) +
           QLatin1Char('_') + name;
}

LogAdifExport::HeaderText LogAdifExport::Header(AdifFileHeader form, const QString& versionText,
                                                const QDateTime& created) {
    const QString version = versionText.trimmed();
    HeaderText header;
    header.Lines << QStringLiteral("# VORNIK log v.") + version;
    // This form leaves out the creation time; its empty line becomes a bare line break before the
    // fields.
    if (form == AdifFileHeader::Selected) {
        header.Lines << QString();
        header.Fields = {{QStringLiteral("PROGRAMID"), QStringLiteral("VORNIK log")},
                         {QStringLiteral("PROGRAMVERSION"), version},
                         {QStringLiteral("ADIF_VER"), AdifVersion()}};
        return header;
    }
    header.Lines << QStringLiteral("#   Created:  ") +
                        created.toString(QStringLiteral("dd-MM-yyyy  HH:mm:ss"))
                 << QStringLiteral("#");
    header.Fields = {{QStringLiteral("PROGRAMID"), kProgramId},
                     {QStringLiteral("PROGRAMVERSION"), version},
                     {QStringLiteral("ADIF_VER"), AdifVersion()}};
    return header;
}

LogCondition LogAdifExport::DateRange(const QDate& from, const QDate& to) {
    if (!from.isValid())
        return {};
    if (!to.isValid())
        return {QStringLiteral("\"QSODate\" >= ?"), {from}};
    // BETWEEN includes both ends, so contacts of the first and the last day are exported.
    return {QStringLiteral("\"QSODate\" BETWEEN ? AND ?"), {from, to}};
}

int AdifExportRequest::DefaultThreads() {
    // Sixteen cores give 8 threads; a result of 1 makes Export walk on the one connection.
    return std::clamp(QThread::idealThreadCount(), 1, kMaxThreads);
}

LogAdifExport::Outcome LogAdifExport::Export(const SqlExecutor& logs, const AdifExportRequest& request,
                                             const QString& path, ProgressSink& progress,
                                             bool* abortRequested, QString* error) {
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return Outcome::Failed;
    };
    // A request left over from before the export must not cancel it.
    if (abortRequested)
        *abortRequested = false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(CannotWriteText(path, file.errorString()));
    AdifWriter adif(file);
    adif.SetStyle(request.Style);
    const HeaderText header = Header(request.Header, request.VersionText, request.Created);
    bool written = adif.Start(header.Lines, header.Fields);
    bool cancelled = false;
    // Asking consumes the request: the caller's flag is cleared and `cancelled` remembers it. A
    // second call would answer false, so the walks must end at the first true.
    const auto stopRequested = [&] {
        if (!abortRequested || !*abortRequested)
            return false;
        *abortRequested = false;
        cancelled = true;
        return true;
    };
    try {
        std::unique_ptr<LogReadSnapshot> snapshot;
        // A key list has an order of its own that Walk restores, so only requests without keys
        // open a snapshot.
        if (!request.Keys && request.Threads > 1)
            snapshot = LogReadSnapshot::Open(logs, request.Table, request.Where, request.Threads);
        // Contacts that fit one part leave nothing to share between threads: with 1000 rows to a
        // part, 1000 contacts are walked and 1001 go in parts. Without a snapshot the walk is used
        // as well. If the header failed, the && skips either path.
        if (snapshot && qsizetype(snapshot->Keys().size()) > request.PartRows)
            written = written && WriteParts(*snapshot, request, adif, progress, stopRequested);
        else
            written = written && WriteWalk(logs, request, adif, progress, stopRequested);
    } catch (const DatabaseError& e) {
        file.cancelWriting();
        return fail(e.Message());
    }
    // Tested before `written`, because a stopped export reports no write error and would otherwise
    // be committed as a shortened file.
    if (cancelled) {
        file.cancelWriting();
        return Outcome::Cancelled;
    }
    // End hands over the last block still held by the writer, so it has to come before the commit
    // or the final contacts would be missing.
    if (!written || !adif.End()) {
        file.cancelWriting();
        return fail(CannotWriteText(path, adif.ErrorString()));
    }
    return CommitSaveFile(file, error) ? Outcome::Written : Outcome::Failed;
}

bool LogAdifExport::ExportLog(const SqlExecutor& logs, const QString& table, const QString& path,
                              ProgressSink& progress, QString* error) {
    AdifExportRequest request;
    request.Table = table;
    request.Created = QDateTime::currentDateTime();
    // With no abort flag stopRequested stays false, so the outcome here is either Written or
    // Failed and a bool is enough.
    return Export(logs, request, path, progress, nullptr, error) == Outcome::Written;
}
