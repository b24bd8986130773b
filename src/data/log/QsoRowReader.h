#pragma once

#include "core/QsoRecord.h"

#include <QString>

class SqlStatement;

// Reads log rows selected as the key "UnUsedIndex" followed by the stored
// columns in the order of QsoRecordColumns.
namespace QsoRowReader {

// The quoted column list of such a SELECT, each name after the prefix (a
// table's alias and a dot, when the SELECT joins tables).
QString SelectList(const QString& prefix = {});

// The QsoRecord of the statement's current row.
QsoRecord Read(const SqlStatement& statement);
// The same into a record the caller keeps, every field overwritten.
void ReadInto(const SqlStatement& statement, QsoRecord& qso);

} // namespace QsoRowReader
