#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text inside a LAN frame: one message per line, each line a comma text
// whose first item is the message's kind, every line ended by CR LF, in UTF-8
// so Cyrillic and Western names travel together.
namespace LanMessageText {

inline const QString Record = QStringLiteral("record");
inline const QString Delete = QStringLiteral("delete");
// Free text from one operator to the others: shown, never applied.
inline const QString Message = QStringLiteral("message");

QByteArray FromLines(const QStringList& lines);
// The lines of a frame's text; line ends CR LF or a lone LF, no empty last line.
QStringList ToLines(const QByteArray& text);

// The kind of a line and the value of its item at index (the second item by
// default; "" when it has none).
QString KindOf(const QString& line);
QString ValueOf(const QString& line, int index = 1);
// A line of the kind with its values.
QString Line(const QString& kind, const QString& value);
QString Line(const QString& kind, const QStringList& values);

} // namespace LanMessageText
