#pragma once

#include "data/TAdm.h"

#include <QString>

#include <functional>

class SqlExecutor;

// The data module on a data folder under root, kept between runs: when the
// table holds fewer than `rows` rows it is emptied and `fill` writes it anew
// in one transaction (filling a large table takes longer than the benchmark).
class KeptDatabases {
public:
    using Fill = std::function<void(const SqlExecutor&)>;
    KeptDatabases(const QString& root, const QString& table, int rows, const Fill& fill);
    ~KeptDatabases();
    KeptDatabases(const KeptDatabases&) = delete;
    KeptDatabases& operator=(const KeptDatabases&) = delete;

    TAdm adm{{"vornik"}};
    bool ready = false; // false when the databases could not be opened
};
