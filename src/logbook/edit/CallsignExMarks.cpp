#include "logbook/edit/CallsignExMarks.h"

#include "core/QsoRecord.h"
#include "platform/IniDocument.h"

namespace {

QString MarkOf(const QsoRecord& qso, qint64 logIndex) {
    return QStringLiteral("%1,%2").arg(qso.UnUsedIndex).arg(logIndex);
}

// "0" allows every territory; otherwise the comma list must name the value.
bool Allows(const IniDocument& ini, const QString& award, const QString& key, const QString& value) {
    const QString list = ini.Value(award, key).value_or(QStringLiteral("0"));
    if (list == QLatin1String("0"))
        return true;
    QString words = QLatin1Char('=') + list + QLatin1Char('=');
    words.replace(QLatin1Char(','), QLatin1Char('='));
    return words.contains(QLatin1Char('=') + value.trimmed() + QLatin1Char('='));
}

} // namespace

QList<CallsignExMarks::Item> CallsignExMarks::Offered(const IniDocument& ini, const QsoRecord& qso,
                                                      qint64 logIndex) {
    QList<Item> items;
    const QString call = qso.CallSign.trimmed();
    if (call.isEmpty())
        return items;
    for (const QString& award : ini.Sections()) {
        if (ini.Value(award, QStringLiteral("AType")).value_or(QString()).toUpper() !=
            QLatin1String("CALLSIGNEX"))
            continue;
        if (!Allows(ini, award, QStringLiteral("dxccPrefix"), qso.DXCCPrefix) ||
            !Allows(ini, award, QStringLiteral("prefix"), qso.MainPrefix))
            continue;
        QString value = ini.Value(award, call).value_or(QString());
        QString mark;
        const qsizetype open = value.indexOf(QLatin1String("<<"));
        if (open >= 0) {
            const qsizetype close = value.indexOf(QLatin1String(">>"));
            if (close > open)
                mark = value.mid(open + 2, close - open - 2);
            value = value.left(open);
        }
        const bool marked = !value.trimmed().isEmpty() && !mark.trimmed().isEmpty();
        if (marked && mark.trimmed() != MarkOf(qso, logIndex))
            continue; // the credit of another contact of the call
        items.append({award, value, marked});
    }
    return items;
}

void CallsignExMarks::Store(IniDocument& ini, const QList<Item>& items, const QsoRecord& qso,
                            qint64 logIndex) {
    const QString call = qso.CallSign.trimmed();
    if (call.isEmpty())
        return;
    const QString suffix = QStringLiteral("<<") + MarkOf(qso, logIndex) + QStringLiteral(">>");
    for (const Item& item : items) {
        if (!item.Ticked)
            ini.RemoveValue(item.Award, call);
        else
            ini.SetValue(item.Award, call, (item.Comment.isEmpty() ? call : item.Comment) + suffix);
    }
}

QString CallsignExMarks::CleanComment(const QString& comment) {
    QString clean = comment;
    clean.remove(QLatin1Char(','));
    clean.remove(QLatin1Char('|'));
    return clean;
}
