/*
 * Turns a marked clipboard text into cleaned NAME=value lines and picks out the call; the prefix
 * alone decides whether there is a record, so its call can be empty.
 */
#include "station/outside/RosClipboardRecord.h"

#include "core/AdifItems.h"

std::optional<RosClipboardRecord> ReadRosClipboardRecord(const QString& text) {
    static const QString prefix = QStringLiteral("ROS:");
    if (!text.startsWith(prefix))
        return std::nullopt;
    RosClipboardRecord record;
    for (const QString& line : ParseAdifRecord(text.mid(prefix.size()))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // An item without "=" or without a name before it is dropped; later equals signs stay in
        // the value.
        if (equals <= 0)
            continue;
        // Line breaks inside a value come from the program's copy, not from the operator.
        QString value = line.mid(equals + 1);
        value.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QString name = line.left(equals).trimmed().toUpper();
        record.Values << name + QLatin1Char('=') + value.trimmed();
        // If CALL comes twice, the last one stands.
        if (name == QLatin1String("CALL"))
            record.Call = value.trimmed();
    }
    return record;
}
