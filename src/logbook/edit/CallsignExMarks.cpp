#include "logbook/edit/CallsignExMarks.h"

#include "core/AwardRules.h"
#include "core/QsoRecord.h"
#include "platform/IniDocument.h"

namespace {

QString MarkOf(const QsoRecord& qso, qint64 logIndex) {
    return QStringLiteral("%1,%2").arg(qso.UnUsedIndex).arg(logIndex);
}

bool Allows(const IniDocument& ini, const QString& award, const QString& key, const QString& value) {
    return AwardRules::FileAwardListAdmits(ini.Value(award, key).value_or(QStringLiteral("0")), value.trimmed());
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
        const AwardRules::TaggedText tagged = AwardRules::SplitTag(ini.Value(award, call).value_or(QString()));
        const QString& value = tagged.Text;
        const QString& mark = tagged.Tag;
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
    const QString suffix = AwardRules::SubmissionTag(qso.UnUsedIndex, logIndex);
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
