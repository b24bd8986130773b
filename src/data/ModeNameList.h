#pragma once

#include <QStringList>

class SqlExecutor;

// The Mode of every row of the mode table of logs.mdb, in table order.
class ModeNameList {
public:
    // Throws DatabaseError when the table cannot be read.
    static QStringList Read(const SqlExecutor& logs);
};
