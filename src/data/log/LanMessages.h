#pragma once

#include <QSqlRecord>

struct QsoRecord;
#include <QString>
#include <QStringList>

// The two text messages of the multi-user LAN link about a log row.

// "record", "LogName=" + upper-cased log name, then Field=value for every
// field after the key (the first) whose text is not empty, with CR, LF and
// ">" taken out of the values. Appended to lines.
void BuildLanRecordMessage(const QSqlRecord& row, QStringList& lines, const QString& logName);

// "delete", "LogName=" + upper-cased log name, then the CallSign, QSODate,
// QSOTime, QSOMode and DigiBand of the row. Appended to lines.
void BuildLanDeleteMessage(const QSqlRecord& row, QStringList& lines, const QString& logName);

// The row as the messages carry it: UnUsedIndex first, then every column in
// table order as text: dates ISO, Yes/No "True" or "False", numbers with ".".
QSqlRecord LanRowOf(const QsoRecord& qso);
