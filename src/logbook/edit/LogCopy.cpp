#include "logbook/edit/LogCopy.h"

#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"

#include <vector>

int LogCopy::CopyContacts(TAdm& adm, const LogTableWriter& source, const QList<qint64>& keys,
                          const LogConfig& target) {
    const QString table = target.LogFileName.trimmed();
    if (!adm.LogTableExists(table))
        adm.CreateLogTable(table, target.LogSet);
    std::vector<QsoRecord> rows;
    rows.reserve(static_cast<std::size_t>(keys.size()));
    for (qint64 key : keys) {
        if (std::optional<QsoRecord> row = source.Read(key))
            rows.push_back(std::move(*row));
    }
    // The target is not the open log: its writer keeps none of the open log's
    // books, it only announces the copies.
    LogTableWriter writer = adm.LogWriter(table);
    writer.InsertMany(rows);
    return static_cast<int>(rows.size());
}
