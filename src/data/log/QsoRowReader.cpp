#include "data/log/QsoRowReader.h"

#include "data/log/QsoRecordColumns.h"
#include "data/sql/SqlStatement.h"

#include <QStringList>
#include <algorithm>

namespace {

// The column's text written into target, reusing its memory where it can: a
// walk over many rows then allocates no new text for most values.
void TextInto(const SqlStatement& statement, int column, QString& target) {
    if (statement.IsNull(column)) {
        target = QString();
        return;
    }
    const QByteArrayView text = statement.Utf8(column);
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
    if (text.isEmpty() || !ascii) {
        target = QString::fromUtf8(text.data(), text.size());
        return;
    }
    // Plain ASCII is widened in place; resize keeps the memory of a longer text.
    target.resize(text.size());
    QChar* out = target.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QLatin1Char(text[i]);
}

} // namespace

QString QsoRowReader::SelectList(const QString& prefix) {
    QStringList columns{prefix + QStringLiteral("\"UnUsedIndex\"")};
    QsoRecord names;
    QsoRecordColumns::ForEach(
        names, [&](const char* name, auto&) { columns << prefix + '"' + QString::fromLatin1(name) + '"'; });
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
            TextInto(statement, column, field);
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
