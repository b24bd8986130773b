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

QString ValueOf(const QString& line) {
    return SplitCommaText(line).value(1);
}

QString Line(const QString& kind, const QString& value) {
    return CommaText({kind, value});
}

} // namespace LanMessageText
