#pragma once

#include <QString>
#include <QVariantList>

// A condition on a log table: an SQL fragment written by our own code, with
// positional '?' placeholders for every value that came from outside, and
// those values in placeholder order. Without "where"; empty means every row.
struct LogCondition {
    QString Sql;
    QVariantList Values;

    bool IsEmpty() const { return Sql.trimmed().isEmpty(); }
    bool operator==(const LogCondition&) const = default;
};
