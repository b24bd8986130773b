#include "awards/FileAwardValues.h"

#include "platform/IniDocument.h"

#include <algorithm>

QStringList FileAwardValues::ApplyingSections(const IniDocument& ini, const QString& kind,
                                              const QString& dxccPrefix, const QString& mainPrefix) {
    // One pass over the file: the panel is filled at every analysed call.
    QList<IniDocument::SectionKeys> sections =
        ini.ValuesOfKeys({QStringLiteral("AType"), QStringLiteral("dxccPrefix"), QStringLiteral("prefix")});
    std::sort(sections.begin(), sections.end(),
              [](const IniDocument::SectionKeys& a, const IniDocument::SectionKeys& b) {
                  return a.Section.compare(b.Section, Qt::CaseInsensitive) < 0;
              });
    const auto value = [](const std::optional<QString>& stored, const QString& fallback) {
        return stored && !stored->isEmpty() ? *stored : fallback;
    };
    const QString everyPrefix = QStringLiteral("0");
    QStringList applying;
    for (const IniDocument::SectionKeys& section : sections) {
        if (value(section.Values[0], QString()).toUpper() != kind)
            continue;
        if (AwardRules::FileAwardApplies(value(section.Values[1], everyPrefix), value(section.Values[2], everyPrefix),
                                         dxccPrefix, mainPrefix))
            applying << section.Section;
    }
    return applying;
}

QList<AwardValueRow> FileAwardValues::Rows(const IniDocument& awards, const QString& dxccPrefix,
                                           const QString& mainPrefix, const QString& memo) {
    QList<AwardValueRow> rows;
    for (const QString& section : ApplyingSections(awards, QStringLiteral("STATEEX"), dxccPrefix, mainPrefix))
        rows.append({section, QString(), false});
    for (const AwardsExValue& value : AwardsExMemo::Read(memo)) {
        for (AwardValueRow& row : rows) {
            if (row.Award.compare(value.Award, Qt::CaseInsensitive) == 0) {
                row.Value = value.Value;
                row.Checked = true;
                break;
            }
        }
    }
    return rows;
}

QString FileAwardValues::Memo(const QList<AwardValueRow>& rows) {
    QList<AwardsExValue> values;
    for (const AwardValueRow& row : rows)
        values.append({row.Value, row.Award});
    return AwardsExMemo::Write(values);
}

QList<QPair<QString, QString>> FileAwardValues::Items(const IniDocument& ini, const QString& award) {
    QList<QPair<QString, QString>> items;
    for (const auto& [key, value] : AwardRules::ItemValues(ini.SectionValues(award)))
        items.append({key, AwardRules::SplitTag(value).Text});
    return items;
}

QList<CallsignAwardOffer> FileAwardValues::Offers(const IniDocument& awardsEx, const QString& call,
                                                  const QString& dxccPrefix, const QString& mainPrefix) {
    QList<CallsignAwardOffer> offers;
    for (const QString& section :
         ApplyingSections(awardsEx, QStringLiteral("CALLSIGNEX"), dxccPrefix.trimmed(), mainPrefix.trimmed())) {
        if (!awardsEx.Value(section, call).value_or(QString()).isEmpty())
            continue; // credited already
        offers.append({section, QString(), false});
    }
    return offers;
}

QString FileAwardValues::PendingText(const QList<CallsignAwardOffer>& offers, const QString& call) {
    QList<CallsignExRecord> records;
    for (const CallsignAwardOffer& offer : offers) {
        if (offer.Ticked)
            records.append({offer.Award, call, offer.Comment.isEmpty() ? call : offer.Comment});
    }
    return CallsignExRecords::Join(records);
}

bool FileAwardValues::Record(IniDocument& awardsEx, const QString& pendingText, qint64 unUsedIndex,
                             qint64 logIndex) {
    const QList<CallsignExRecord> records = CallsignExRecords::Parse(pendingText);
    const QString tag = AwardRules::SubmissionTag(unUsedIndex, logIndex);
    for (const CallsignExRecord& record : records)
        awardsEx.SetValue(record.Award, record.Call, record.Comment + tag);
    return !records.isEmpty();
}
