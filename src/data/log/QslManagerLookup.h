#pragma once

#include <QList>
#include <QString>

#include <optional>

class SqlExecutor;

// The QSL manager of one call from the manager table Amgr of DB.mdb. The
// call is compared without regard to letter case and cut to the column's
// 15 characters; it is a bound value, so quotes or wildcards in it match
// nothing but themselves. Failures throw DatabaseError.
class QslManagerLookup {
public:
    static constexpr int CallWidth = 15;

    struct Row {
        QString Call;
        QString Manager;
        QString Years;
        QString Notes;
    };

    // The first row's manager, which may be blank; nothing without a row.
    static std::optional<QString> FindManager(const SqlExecutor& db, const QString& call);
    // Every row of the table, ordered by call without regard to letter case.
    static QList<Row> Rows(const SqlExecutor& db);
};
