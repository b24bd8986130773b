#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

// One bound value of a statement; Name is the placeholder without its ':'.
// Values without a name fill the '?' placeholders in order.
struct SqlParam {
    QString Name;
    QVariant Value;
};

using SqlParams = std::vector<SqlParam>;

// The values of a statement written with '?' placeholders.
inline SqlParams PositionalParams(const QVariantList& values) {
    SqlParams params;
    params.reserve(std::size_t(values.size()));
    for (const QVariant& value : values)
        params.push_back({QString(), value});
    return params;
}
