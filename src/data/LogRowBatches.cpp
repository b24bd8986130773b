/*
 * Walks a whole log in order of date and time without holding all its rows in memory. The
 * constructor reads just the sorted keys, and each NextBatch call fetches the full rows for the
 * next stretch of them. The column list and the field reader both follow
 * QsoRecordColumns::ForEach, so names and values line up by position.
 */
#include "LogRowBatches.h"

#include "LogTableName.h"
#include "QsoRecordColumns.h"
#include "SqlExecutor.h"
#include "YesNo.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

namespace {

struct FieldReader {
    const QSqlQuery& query;
    // Column 0 is the key that SelectList puts first, so the fields start at 1.
    int column = 1;

    void operator()(const char*, QString& field) { field = query.value(column++).toString(); }
    void operator()(const char*, QDate& field) {
        // Only the date part is parsed: "2024-05-01T00:00:00" is cut to "2024-05-01". A text that
        // is no date gives an invalid QDate.
        field = QDate::fromString(query.value(column++).toString().left(10), Qt::ISODate);
    }
    void operator()(const char*, bool& field) { field = YesNo::FromSql(query.value(column++)); }
    void operator()(const char*, double& field) { field = query.value(column++).toDouble(); }
    void operator()(const char*, qint32& field) { field = query.value(column++).toInt(); }
};

QString SelectList() {
    QStringList columns{QStringLiteral("\"UnUsedIndex\"")};
    QsoRecord names;
    QsoRecordColumns::ForEach(names, [&columns](const char* name, auto&) {
        columns << '"' + QString::fromLatin1(name) + '"';
    });
    return columns.join(',');
}

} // namespace

LogRowBatches::LogRowBatches(const SqlExecutor& logs, const QString& table)
    : logs_(logs), quoted_(LogTableName::Checked(logs, table)) {
    QSqlQuery keys = logs.Query(
        QStringLiteral("SELECT \"UnUsedIndex\" FROM %1 ORDER BY \"QSODate\", \"QSOTime\", \"UnUsedIndex\"")
            .arg(quoted_));
    while (keys.next())
        keys_.push_back(keys.value(0).toLongLong());
}

// The return value, not the number of rows, tells whether to go on: a batch whose rows have all
// been deleted since the keys were read is empty but still gives true. A size below 1 counts as 1.
bool LogRowBatches::NextBatch(int size, std::vector<QsoRecord>& rows) {
    rows.clear();
    if (next_ >= keys_.size())
        return false;
    const std::size_t end = std::min(keys_.size(), next_ + static_cast<std::size_t>(std::max(size, 1)));
    QStringList marks;
    SqlParams params;
    for (std::size_t i = next_; i < end; ++i) {
        // Numbering restarts with each batch: five keys in batches of two give k0 and k1, again k0
        // and k1, then k0.
        const QString name = QStringLiteral("k%1").arg(i - next_);
        marks << ':' + name;
        params.push_back({name, keys_[i]});
    }
    QSqlQuery query = logs_.Query(QStringLiteral("SELECT %1 FROM %2 WHERE \"UnUsedIndex\" IN (%3)")
                                      .arg(SelectList(), quoted_, marks.join(',')),
                                  params);
    // An IN query promises no order, so the rows are gathered by key here and put back into key
    // order below.
    QHash<qint64, QsoRecord> read;
    read.reserve(static_cast<qsizetype>(end - next_));
    while (query.next()) {
        QsoRecord qso;
        qso.UnUsedIndex = query.value(0).toLongLong();
        FieldReader reader{query};
        QsoRecordColumns::ForEach(qso, reader);
        read.insert(qso.UnUsedIndex, std::move(qso));
    }
    for (std::size_t i = next_; i < end; ++i) {
        auto found = read.find(keys_[i]);
        if (found != read.end())
            rows.push_back(std::move(*found));
    }
    // Moved on only at the end, so after an exception the next call tries the same keys again.
    next_ = end;
    return true;
}
