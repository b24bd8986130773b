#include "data/log/LanMessages.h"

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

} // namespace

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
