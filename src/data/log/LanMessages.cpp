#include "data/log/LanMessages.h"

#include "core/QsoRecord.h"
#include "data/log/QsoRecordColumns.h"

#include <QSqlField>

namespace {

QString LanValue(QString value) {
    value.remove('\r');
    value.remove('\n');
    value.remove('>');
    return value;
}

QString LogNameLine(const QString& logName) {
    return QStringLiteral("LogName=") + logName.toUpper();
}

template <typename Field> QString LanText(const Field& value) {
    if constexpr (QsoRecordColumns::Is<Field, QString>)
        return value;
    else if constexpr (QsoRecordColumns::Is<Field, QDate>)
        return value.isValid() ? value.toString(Qt::ISODate) : QString();
    else if constexpr (QsoRecordColumns::Is<Field, bool>)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    else if constexpr (QsoRecordColumns::Is<Field, double>)
        return QString::number(value, 'g', 15);
    else
        return QString::number(value);
}

void AppendText(QSqlRecord& row, const QString& name, const QString& text) {
    QSqlField field(name, QMetaType(QMetaType::QString));
    field.setValue(text);
    row.append(field);
}

} // namespace

QSqlRecord LanRowOf(const QsoRecord& qso) {
    QSqlRecord row;
    AppendText(row, QStringLiteral("UnUsedIndex"), QString::number(qso.UnUsedIndex));
    QsoRecordColumns::ForEach(qso, [&row](const char* name, const auto& value) {
        AppendText(row, QString::fromLatin1(name), LanText(value));
    });
    return row;
}

void BuildLanRecordMessage(const QSqlRecord& row, QStringList& lines, const QString& logName) {
    lines << QStringLiteral("record") << LogNameLine(logName);
    for (int i = 1; i < row.count(); ++i) {
        const QString value = row.value(i).toString();
        if (!value.isEmpty())
            lines << row.fieldName(i) + '=' + LanValue(value);
    }
}

void BuildLanDeleteMessage(const QSqlRecord& row, QStringList& lines, const QString& logName) {
    lines << QStringLiteral("delete") << LogNameLine(logName);
    for (const char* field : {"CallSign", "QSODate", "QSOTime", "QSOMode", "DigiBand"}) {
        const QString name = QString::fromLatin1(field);
        lines << name + '=' + row.value(name).toString();
    }
}
