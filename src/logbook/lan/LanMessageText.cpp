#include "logbook/lan/LanMessageText.h"

#include "core/CommaText.h"

namespace LanMessageText {

QByteArray FromLines(const QStringList& lines) {
    QByteArray text;
    for (const QString& line : lines) {
        text += line.toUtf8();
        text += "\r\n";
    }
    return text;
}

QStringList ToLines(const QByteArray& text) {
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString KindOf(const QString& line) {
    const QStringList items = SplitCommaText(line);
    return items.isEmpty() ? QString() : items.first();
}

QString ValueOf(const QString& line, int index) {
    return SplitCommaText(line).value(index);
}

QString Line(const QString& kind, const QString& value) {
    return CommaText({kind, value});
}

QString Line(const QString& kind, const QStringList& values) {
    return CommaText(QStringList{kind} + values);
}

} // namespace LanMessageText
