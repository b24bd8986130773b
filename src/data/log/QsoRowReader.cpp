#include "data/log/QsoRowReader.h"

#include "data/log/QsoRecordColumns.h"
#include "data/sql/SqlStatement.h"

#include <QStringList>

QString QsoRowReader::SelectList() {
    QStringList columns{QStringLiteral("\"UnUsedIndex\"")};
    QsoRecord names;
    QsoRecordColumns::ForEach(
        names, [&columns](const char* name, auto&) { columns << '"' + QString::fromLatin1(name) + '"'; });
    return columns.join(QLatin1Char(','));
}

QsoRecord QsoRowReader::Read(const SqlStatement& statement) {
    QsoRecord qso;
    ReadInto(statement, qso);
    return qso;
}

void QsoRowReader::ReadInto(const SqlStatement& statement, QsoRecord& qso) {
    qso.UnUsedIndex = statement.Int(0);
    int column = 0;
    QsoRecordColumns::ForEach(qso, [&](const char*, auto& field) {
        ++column;
        using Field = decltype(field);
        if constexpr (QsoRecordColumns::Is<Field, QString>)
            field = statement.Text(column);
        else if constexpr (QsoRecordColumns::Is<Field, QDate>)
            field = statement.Date(column);
        else if constexpr (QsoRecordColumns::Is<Field, bool>)
            field = statement.Int(column) != 0;
        else if constexpr (QsoRecordColumns::Is<Field, double>)
            field = statement.Double(column);
        else
            field = static_cast<qint32>(statement.Int(column));
    });
}
