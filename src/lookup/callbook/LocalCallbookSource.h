#pragma once

#include "data/log/LocalCallbook.h"
#include "lookup/callbook/CallbookSource.h"

#include <functional>

class CallbookSettings;
class SqlExecutor;

// The local call book (table Callbook of DB.mdb), asked while the menu item
// "Internal reference books" is checked. Its note replaces the answer's note
// whenever it has one.
class LocalCallbookSource : public CallbookSource {
public:
    // database: DB.mdb's connection, null while the databases are closed.
    // checkedMark: told, for a call found, whether its row is marked checked.
    LocalCallbookSource(const CallbookSettings& settings, std::function<const SqlExecutor*()> database,
                        std::function<void(bool checked)> checkedMark = {});

    void Find(const QString& call, TFindCallbook& answer) override;

    static void FillFromLocalCallbook(const LocalCallbook::Row& row, TFindCallbook& answer);

private:
    const CallbookSettings& settings_;
    std::function<const SqlExecutor*()> database_;
    std::function<void(bool)> checkedMark_;
};
