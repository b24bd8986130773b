#include "data/log/ContestCallCursor.h"

#include "data/log/LogTableName.h"

namespace {

QString CursorSql(const QString& quotedTable, bool bounded) {
    const QString where = bounded ? QStringLiteral(" WHERE \"CallSign\" >= ?1 AND \"CallSign\" < ?2")
                                  : QStringLiteral(" WHERE \"CallSign\" IS NOT NULL");
    return QStringLiteral("SELECT \"CallSign\", \"QSODate\", \"QSOTime\", \"QSOBand\", \"QSOMode\" FROM %1%2 "
                          "ORDER BY \"CallSign\"")
        .arg(quotedTable, where);
}

} // namespace

QString ContestCallCursor::RangeEnd(const QString& prefix) {
    // NOCASE folds only A-Z, to lower case; so does toLower for ASCII.
    QString end;
    end.reserve(prefix.size());
    for (QChar c : prefix)
        end.append(c.unicode() < 128 ? c.toLower() : c);
    end.back() = QChar(char16_t(end.back().unicode() + 1));
    return end;
}

ContestCallCursor::ContestCallCursor(const SqlExecutor& logs, const QString& table, const QString& prefix)
    : query_(logs, CursorSql(LogTableName::Checked(logs, table), !prefix.isEmpty())) {
    if (prefix.isEmpty())
        return;
    query_.BindText(1, prefix);
    query_.BindText(2, RangeEnd(prefix));
}

bool ContestCallCursor::Next(ContestCallRow& row) {
    if (!query_.Next())
        return false;
    row.CallSign = query_.Text(0);
    row.QSODate = query_.Date(1);
    row.QSOTime = query_.Text(2);
    row.QSOBand = query_.Text(3);
    row.QSOMode = query_.Text(4);
    return true;
}
