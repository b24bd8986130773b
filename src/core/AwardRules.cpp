#include "core/AwardRules.h"

#include <algorithm>

#include <QRegularExpression>

namespace {

QStringList MemoLines(const QString& memo) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    return memo.split(lineEnd, Qt::SkipEmptyParts);
}

bool HasLine(const QString& memo, const QString& value) {
    return MemoLines(memo).contains(value, Qt::CaseSensitive);
}

} // namespace

bool AwardRules::DatabaseAwardApplies(const QString& validDxcc, const QString& validPrefix,
                                      const QString& dxccPrefix, const QString& mainPrefix) {
    if (MemoLines(validDxcc).isEmpty() && MemoLines(validPrefix).isEmpty())
        return true;
    return HasLine(validDxcc, dxccPrefix) || HasLine(validPrefix, mainPrefix);
}

bool AwardRules::FileAwardListAdmits(const QString& list, const QString& value) {
    if (list == QLatin1String("0"))
        return true;
    QString wrapped = QLatin1Char('=') + list + QLatin1Char('=');
    wrapped.replace(QLatin1Char(','), QLatin1Char('='));
    return wrapped.contains(QLatin1Char('=') + value + QLatin1Char('='), Qt::CaseSensitive);
}

bool AwardRules::FileAwardApplies(const QString& dxccList, const QString& prefixList, const QString& dxccPrefix,
                                  const QString& mainPrefix) {
    return FileAwardListAdmits(dxccList, dxccPrefix) && FileAwardListAdmits(prefixList, mainPrefix);
}

bool AwardRules::IsReservedKey(const QString& key) {
    static const QStringList reserved{QStringLiteral("LogIndex"), QStringLiteral("bands"),
                                      QStringLiteral("modes"),    QStringLiteral("dxccPrefix"),
                                      QStringLiteral("prefix"),   QStringLiteral("AType")};
    return reserved.contains(key.trimmed(), Qt::CaseInsensitive);
}

QList<QPair<QString, QString>> AwardRules::ItemValues(QList<QPair<QString, QString>> values) {
    values.removeIf([](const QPair<QString, QString>& entry) { return IsReservedKey(entry.first); });
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return values;
}

QString AwardRules::SubmissionTag(qint64 unUsedIndex, qint64 logIndex) {
    return QStringLiteral("<<%1,%2>>").arg(unUsedIndex).arg(logIndex);
}

AwardRules::TaggedText AwardRules::SplitTag(const QString& value) {
    const qsizetype open = value.indexOf(QLatin1String("<<"));
    if (open < 0)
        return {value, {}};
    const qsizetype close = value.indexOf(QLatin1String(">>"), open + 2);
    const QString tag = close < 0 ? QString() : value.mid(open + 2, close - open - 2);
    return {value.left(open), tag};
}

QList<AwardsExValue> AwardsExMemo::Read(const QString& memo) {
    QList<AwardsExValue> values;
    for (const QString& line : MemoLines(memo)) {
        const QStringList words = line.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (words.size() >= 3)
            values.append({words[1], words[2]});
    }
    return values;
}

QString AwardsExMemo::Write(const QList<AwardsExValue>& values) {
    QString memo;
    for (const AwardsExValue& value : values) {
        if (!value.Value.trimmed().isEmpty())
            memo += QStringLiteral("True,") + value.Value + QLatin1Char(',') + value.Award + QStringLiteral("\r\n");
    }
    return memo;
}

QList<CallsignExRecord> CallsignExRecords::Parse(const QString& text) {
    QList<CallsignExRecord> records;
    for (const QString& record : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList words = record.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (words.size() == 3)
            records.append({words[0], words[1], words[2]});
    }
    return records;
}

QString CallsignExRecords::Join(const QList<CallsignExRecord>& records) {
    QString text;
    for (const CallsignExRecord& record : records)
        text += record.Award + QLatin1Char(',') + record.Call + QLatin1Char(',') + record.Comment + QLatin1Char('|');
    return text;
}
