#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>

// ADIF items as outside programs hand them over, and the two text messages of
// the multi-user LAN link.

// "<NAME:length>value"; empty when value is blank. The length counts the
// value as given, blanks included.
QString MakeAdifField(const QString& name, const QString& value);

// One ADIF record as NAME=value lines, sorted ignoring case; empty for a blank
// text. A declared length is honoured when it ends at the text's end or just
// before the next item, so a value may hold "<"; otherwise the value runs up to
// the next "<". Tags without a length (<EOR>, <EOH>) are skipped.
QStringList ParseAdifRecord(const QString& text);

// "record", "LogName=" + upper-cased log name, then Field=value for every
// field after the key (the first) whose text is not empty, with CR, LF and
// ">" taken out of the values. Appended to lines.
void BuildLanRecordMessage(const QSqlRecord& row, QStringList& lines, const QString& logName);

// "delete", "LogName=" + upper-cased log name, then the CallSign, QSODate,
// QSOTime, QSOMode and DigiBand of the row. Appended to lines.
void BuildLanDeleteMessage(const QSqlRecord& row, QStringList& lines, const QString& logName);
