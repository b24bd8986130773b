#pragma once

#include <QString>
#include <QVariant>
#include <vector>

// One bound value of a statement; Name is the placeholder without its ':'.
struct SqlParam {
    QString Name;
    QVariant Value;
};

using SqlParams = std::vector<SqlParam>;
