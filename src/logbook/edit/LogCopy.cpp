#include "logbook/edit/LogCopy.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/edit/RowBatches.h"

#include <QStringList>
#include <map>

LogCopy::LogCopy(TAdm& adm, ProgressSink& progress, bool& abortRequested)
    : adm_(adm), progress_(progress), abortRequested_(abortRequested) {}

QList<LogCopy::Contact> LogCopy::OfTable(const QString& table, const QList<qint64>& keys) {
    QList<Contact> contacts;
    contacts.reserve(keys.size());
    for (qint64 key : keys)
        contacts.append({table, key});
    return contacts;
}

void LogCopy::Run(const QList<Contact>& contacts, const LogConfig& target) {
    copied_ = 0;
    newKeys_.clear();
    failures_.clear();
    aborted_ = false;

    const QString table = target.LogFileName.trimmed();
    if (!adm_.LogTableExists(table))
        adm_.CreateLogTable(table, target.LogSet);
    if (!adm_.LogTableExists(table))
        throw DatabaseError(
            QStringLiteral("The table of the log '%1' cannot be created").arg(target.LogName));
    // A copy into the open log keeps its books (record count, contest number) too.
    LogTableWriter writer = table.compare(adm_.CurrentLog.LogFileName.trimmed(), Qt::CaseInsensitive) == 0
                                ? adm_.CurrentLogWriter()
                                : adm_.LogWriter(table);
    // One reader per source log; a table the log list does not name is never read.
    std::map<QString, std::optional<LogTableWriter>> readers;
    const auto readerOf = [this, &readers](const QString& source) -> const LogTableWriter& {
        auto& slot = readers[source];
        if (!slot)
            slot.emplace(adm_.LogWorkQuery(), source);
        return *slot;
    };

    RowBatches batches(adm_.LogWorkQuery(), progress_, abortRequested_);
    batches.BatchSize = BatchSize;
    batches.ProgressInterval = ProgressInterval;
    QList<qint64> done;
    const auto row = [&](int position) {
        const Contact& contact = contacts.at(position);
        std::optional<QsoRecord> stored;
        try {
            stored = readerOf(contact.Table.trimmed()).Read(contact.UnUsedIndex);
            if (stored)
                done << writer.Insert(*stored);
        } catch (const DatabaseError& error) {
            failures_.append({contact, stored ? stored->CallSign : QString(), error.Message()});
        }
    };
    aborted_ = !batches.Run(int(contacts.size()), row, [&] {
        newKeys_ << done;
        copied_ += int(done.size());
        done.clear();
    });
}

QString LogCopy::FailureReport() const {
    QStringList lines;
    for (const Failure& failure : failures_)
        lines << QStringLiteral("%1 (%2, QSO %3): %4")
                     .arg(failure.CallSign, failure.Source.Table)
                     .arg(failure.Source.UnUsedIndex)
                     .arg(failure.Message);
    return lines.join(QLatin1Char('\n'));
}
