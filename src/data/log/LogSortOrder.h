#pragma once

#include <QList>
#include <QString>

// One column of an ORDER BY; the column must be a QSO record column.
struct LogSortKey {
    QString Column;
    bool Ascending = true;

    bool operator==(const LogSortKey&) const = default;
};

// The order of a log view. Rows that tie on every key follow UnUsedIndex in
// the direction of the last key, so the order is total.
struct LogSortOrder {
    QList<LogSortKey> Keys;

    // The log's own order: QSODate, QSOTime.
    static LogSortOrder DateOrder() {
        return {{{QStringLiteral("QSODate"), true}, {QStringLiteral("QSOTime"), true}}};
    }
    static LogSortOrder ByColumn(const QString& column, bool ascending) { return {{{column, ascending}}}; }

    bool operator==(const LogSortOrder&) const = default;
};
