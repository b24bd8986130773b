#include "awards/AwardSubmission.h"

#include "core/AwardRules.h"
#include "core/CallsignRules.h"
#include "core/CommaText.h"
#include "data/log/LogTableName.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"
#include "platform/IniDocument.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <algorithm>

namespace {

enum class Match { Exact, BaseCall, Zone, Prefix, NoCase, Memo };

struct Kind {
    const char* AType;
    const char* Column; // empty for the memo
    Match How;
    int Width; // the value is cut to the candidate field's size
};

const Kind kKinds[] = {
    {"CALLSIGNEX", "CallSign", Match::Exact, 12}, {"CALLSIGN", "Call", Match::BaseCall, 12},
    {"PREFIX", "MainPrefix", Match::Exact, 5},    {"DXCCPREFIX", "DXCCPrefix", Match::Exact, 5},
    {"ITUZONE", "ITUZone", Match::Zone, 0},       {"CQZONE", "CQZone", Match::Zone, 0},
    {"STATE", "State", Match::Prefix, 20},        {"STATE1", "State1", Match::Prefix, 20},
    {"STATE2", "State2", Match::Prefix, 20},      {"STATE3", "State3", Match::Prefix, 20},
    {"STATE4", "State4", Match::Prefix, 20},      {"GRID", "Grid", Match::Prefix, 20},
    {"SHORTNOTE", "ShortNote", Match::Prefix, 30}, {"QTH", "OMQTH", Match::Prefix, 20},
    {"WPX", "WPX", Match::Prefix, 10},            {"CONTINENT", "Continent", Match::NoCase, 2},
    {"IOTA", "IOTA", Match::Exact, 20},           {"STATEEX", "", Match::Memo, 20},
};

const Kind* FindKind(const QString& atype) {
    for (const Kind& kind : kKinds) {
        if (atype == QLatin1String(kind.AType))
            return &kind;
    }
    return nullptr;
}

const char* const kQsoColumns = "UnUsedIndex, CallSign, Call, QSODate, QSOTime, QSOBand, QSOMode, OMQTH, OMName, "
                             "ShortNote, ValidDX, QSLRec, QSLReceQSLcc, QSLSent, LoTWRec, AwardsEx";
const char* const kQslSort =
    "CASE WHEN QSLRec <> 0 THEN 3 WHEN LoTWRec <> 0 THEN 2 WHEN QSLReceQSLcc <> 0 THEN 1 ELSE 0 END";

QString EscapeLike(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('%'), QLatin1String("\\%"));
    text.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return text;
}

QString Placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1String(", "));
}

QString ZoneKey(const QString& text) {
    bool ok = false;
    const int zone = text.trimmed().toInt(&ok);
    return ok ? QString::number(zone) : text.trimmed().toUpper();
}

QString SearchValue(const Kind& kind, const QString& value) {
    QString text = kind.Width > 0 ? value.left(kind.Width) : value;
    if (kind.How == Match::BaseCall)
        ExtractBaseCallsign(text);
    if (kind.How == Match::Zone)
        return ZoneKey(text);
    return text.toUpper();
}

// Better: a surer confirmation, then the later contact.
bool Better(const SubmissionQso& a, const SubmissionQso& b) {
    if (a.QSLSort != b.QSLSort)
        return a.QSLSort > b.QSLSort;
    if (a.QSODate != b.QSODate)
        return a.QSODate > b.QSODate;
    return a.QSOTime > b.QSOTime;
}

SubmissionQso ReadQso(const QSqlQuery& query, const SubmissionLog& log, bool withKey) {
    SubmissionQso qso;
    qso.UnUsedIndex = query.value(0).toLongLong();
    qso.CallSign = query.value(1).toString();
    qso.Call = query.value(2).toString();
    qso.QSODate = QDate::fromString(query.value(3).toString().left(10), Qt::ISODate);
    qso.QSOTime = query.value(4).toString();
    qso.QSOBand = query.value(5).toString();
    qso.QSOMode = query.value(6).toString();
    qso.OMQTH = query.value(7).toString();
    qso.OMName = query.value(8).toString();
    qso.ShortNote = query.value(9).toString();
    qso.ValidDX = query.value(10).toInt() != 0;
    qso.QSLRec = query.value(11).toInt() != 0;
    qso.QSLReceQSLcc = query.value(12).toInt() != 0;
    qso.QSLSent = query.value(13).toInt() != 0;
    qso.LoTWRec = query.value(14).toInt() != 0;
    qso.AwardsEx = query.value(15).toString();
    qso.QSLSort = query.value(16).toInt();
    if (withKey)
        qso.Key = query.value(17).toString();
    qso.LogName = log.Name;
    qso.LogIndex = log.Index;
    return qso;
}

// The values of the award in a contact's memo, upper case.
QStringList MemoValues(const QString& memo, const QString& award) {
    QStringList values;
    for (const AwardsExValue& value : AwardsExMemo::Read(memo)) {
        if (value.Award.compare(award, Qt::CaseInsensitive) == 0)
            values << value.Value.toUpper();
    }
    return values;
}

// The row and log index of a mark "key,log index".
std::optional<QPair<qint64, qint64>> ParseMark(const QString& tag) {
    if (tag.trimmed().isEmpty())
        return std::nullopt;
    const QStringList words = tag.split(QLatin1Char(','));
    if (words.size() < 2)
        return std::nullopt;
    bool keyOk = false;
    bool indexOk = false;
    const qint64 key = words[0].trimmed().toLongLong(&keyOk);
    const qint64 index = words[1].trimmed().toLongLong(&indexOk);
    if (!keyOk || !indexOk)
        return std::nullopt;
    return QPair<qint64, qint64>(key, index);
}

} // namespace

AwardDefinition AwardDefinition::Read(const IniDocument& ini, const QString& section) {
    const auto value = [&](const char* key, const QString& fallback) {
        const QString text = ini.Value(section, QLatin1String(key)).value_or(QString());
        return text.isEmpty() ? fallback : text;
    };
    AwardDefinition award;
    award.Name = section;
    award.AType = value("AType", QString()).toUpper();
    award.Prefix = value("Prefix", QStringLiteral("0")).toUpper();
    award.DxccPrefix = value("dxccPrefix", QStringLiteral("0")).toUpper();
    award.Bands = value("bands", QString());
    award.Modes = value("modes", QString());
    award.Values = AwardRules::ItemValues(ini.SectionValues(section));
    return award;
}

bool AwardDefinition::Selected(const QString& flags, int index) {
    if (!flags.contains(QLatin1Char('Y'), Qt::CaseInsensitive))
        return true;
    return index >= flags.size() || flags[index].toUpper() != QLatin1Char('N');
}

QString SubmissionSummary::Text() const {
    return QStringLiteral("Listed=%1 / Total Wkd=%2 / Total Cfm=%3 / Paper=%4 / eQSL=%5 / LotW=%6")
        .arg(Listed)
        .arg(Worked)
        .arg(Confirmed)
        .arg(Paper)
        .arg(Eqsl)
        .arg(Lotw);
}

// The conditions every query of an award shares: its prefixes, bands and modes.
struct AwardSubmission::Query {
    QStringList Conditions;
    QVariantList Values;

    Query(const AwardDefinition& award, const QStringList& bands, const QStringList& modes) {
        const auto inList = [this](const char* column, const QStringList& items) {
            Conditions << QStringLiteral("%1 IN (%2)").arg(QLatin1String(column), Placeholders(items.size()));
            for (const QString& item : items)
                Values << item;
        };
        if (award.DxccPrefix != QLatin1String("0"))
            inList("DXCCPrefix", SplitCommaText(award.DxccPrefix));
        if (award.Prefix != QLatin1String("0"))
            inList("MainPrefix", SplitCommaText(award.Prefix));
        QVariantList pickedBands;
        for (int i = 0; i < bands.size(); ++i) {
            if (AwardDefinition::Selected(award.Bands, i))
                pickedBands << bands[i].toDouble();
        }
        if (!pickedBands.isEmpty() && pickedBands.size() < bands.size()) {
            Conditions << QStringLiteral("DigiBand IN (%1)").arg(Placeholders(pickedBands.size()));
            Values += pickedBands;
        }
        QStringList pickedModes;
        for (int i = 0; i < modes.size(); ++i) {
            if (AwardDefinition::Selected(award.Modes, i))
                pickedModes << modes[i];
        }
        if (!pickedModes.isEmpty() && pickedModes.size() < modes.size())
            inList("QSOMode", pickedModes);
    }

    QString Where() const { return Conditions.isEmpty() ? QStringLiteral("1 = 1") : Conditions.join(" AND "); }
};

AwardSubmission::AwardSubmission(const SqlExecutor& logs) : logs_(logs) {}

std::optional<QList<SubmissionRow>> AwardSubmission::Build(const AwardDefinition& award,
                                                           const QList<SubmissionLog>& logs,
                                                           const QStringList& bands, const QStringList& modes,
                                                           const StopCheck& stop) const {
    QList<SubmissionRow> rows;
    const Kind* kind = FindKind(award.AType);
    if (!kind || award.DxccPrefix.isEmpty())
        return rows;
    // One step per ticked log, one for the marks, one per value.
    const int ticked = int(std::count_if(logs.cbegin(), logs.cend(), [](const SubmissionLog& log) { return log.Ticked; }));
    const int total = ticked + 1 + int(award.Values.size());
    int done = 0;
    const auto stopped = [&] { return stop && stop(done, total); };
    // Reading rows checks only now and then: the check repaints the progress.
    constexpr int kRowsPerCheck = 4096;

    const Query common(award, bands, modes);
    // Keys compared whole are asked for by the award's values alone, so a log
    // of many calls yields only the rows the award can use.
    QString onlyValues;
    if (kind->How == Match::Exact || kind->How == Match::BaseCall) {
        QJsonArray keys;
        for (const auto& entry : award.Values)
            keys.append(SearchValue(*kind, entry.first));
        onlyValues = QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact));
    }
    // The best contact per upper-case key over all ticked logs.
    QHash<QString, SubmissionQso> best;
    const auto offer = [&best](const QString& key, SubmissionQso qso) {
        auto it = best.find(key);
        if (it == best.end())
            best.insert(key, std::move(qso));
        else if (Better(qso, *it))
            *it = std::move(qso);
    };
    for (const SubmissionLog& log : logs) {
        if (!log.Ticked)
            continue;
        if (stopped())
            return std::nullopt;
        const QString table = LogTableName::Checked(logs_, log.Table);
        QVariantList values = common.Values;
        QString sql;
        if (kind->How == Match::Memo) {
            values << QStringLiteral("%,") + EscapeLike(award.Name) + QStringLiteral("\r%");
            sql = QStringLiteral("SELECT %1, %2 AS QSLSort FROM %3 WHERE %4 AND AwardsEx LIKE ? ESCAPE '\\'")
                      .arg(QLatin1String(kQsoColumns), QLatin1String(kQslSort), table, common.Where());
        } else {
            const QString column = SqlIdentifier::Quote(QLatin1String(kind->Column));
            QString where = common.Where() + QStringLiteral(" AND %1 <> ''").arg(column);
            if (!onlyValues.isEmpty()) {
                where += QStringLiteral(" AND %1 IN (SELECT value FROM json_each(?))").arg(column);
                values << onlyValues;
            }
            sql = QStringLiteral("SELECT * FROM (SELECT %1, %2 AS QSLSort, %3 AS AwardKey, ROW_NUMBER() OVER "
                                 "(PARTITION BY %3 ORDER BY %2 DESC, QSODate DESC, QSOTime DESC, UnUsedIndex DESC) "
                                 "AS KeyRank FROM %4 WHERE %5) WHERE KeyRank = 1")
                      .arg(QLatin1String(kQsoColumns), QLatin1String(kQslSort), column, table, where);
        }
        QSqlQuery query = logs_.Query(sql, PositionalParams(values));
        for (int read = 1; query.next(); ++read) {
            SubmissionQso qso = ReadQso(query, log, kind->How != Match::Memo);
            if (kind->How == Match::Memo) {
                for (const QString& value : MemoValues(qso.AwardsEx, award.Name))
                    offer(value, qso);
            } else {
                const QString key = kind->How == Match::Zone ? ZoneKey(qso.Key) : qso.Key.toUpper();
                offer(key, std::move(qso));
            }
            if (read % kRowsPerCheck == 0 && stopped())
                return std::nullopt;
        }
        ++done;
    }
    // Prefix matches search the keys in order: a value's matches lie together.
    QList<QPair<QString, const SubmissionQso*>> ordered;
    if (kind->How == Match::Prefix) {
        for (auto it = best.cbegin(); it != best.cend(); ++it)
            ordered.append({it.key(), &it.value()});
        std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const auto search = [&](const QString& value) -> std::optional<SubmissionQso> {
        const QString key = SearchValue(*kind, value);
        if (kind->How != Match::Prefix) {
            const auto it = best.constFind(key);
            return it == best.cend() ? std::nullopt : std::optional<SubmissionQso>(*it);
        }
        auto it = std::lower_bound(ordered.cbegin(), ordered.cend(), key,
                                   [](const auto& entry, const QString& text) { return entry.first < text; });
        const SubmissionQso* found = nullptr;
        for (; it != ordered.cend() && it->first.startsWith(key); ++it) {
            if (!found || Better(*it->second, *found))
                found = it->second;
        }
        return found ? std::optional<SubmissionQso>(*found) : std::nullopt;
    };

    // The marked contacts, read together.
    QList<AwardRules::TaggedText> texts;
    QList<std::optional<QPair<qint64, qint64>>> marks;
    QList<QPair<qint64, qint64>> wanted;
    texts.reserve(award.Values.size());
    marks.reserve(award.Values.size());
    for (const auto& entry : award.Values) {
        texts.append(AwardRules::SplitTag(entry.second));
        marks.append(ParseMark(texts.last().Tag));
        if (marks.last())
            wanted.append(*marks.last());
    }
    QHash<QPair<qint64, qint64>, SubmissionQso> marked;
    if (!ReadTaggedQsos(wanted, logs, marked, stopped))
        return std::nullopt;
    ++done;

    rows.reserve(award.Values.size());
    for (qsizetype i = 0; i < award.Values.size(); ++i) {
        if (i % kRowsPerCheck == 0 && stopped())
            return std::nullopt;
        SubmissionRow row;
        row.Nr = int(i) + 1;
        row.AwdVal = award.Values[i].first;
        row.AwdStr = texts[i].Text;
        if (marks[i]) {
            if (const auto it = marked.constFind(*marks[i]); it != marked.cend()) {
                row.Qso = *it;
                row.Saved = true;
            }
        }
        if (!row.Qso)
            row.Qso = search(row.AwdVal);
        rows.append(row);
        ++done;
    }
    return rows;
}

bool AwardSubmission::ReadTaggedQsos(const QList<QPair<qint64, qint64>>& tags, const QList<SubmissionLog>& logs,
                                     QHash<QPair<qint64, qint64>, SubmissionQso>& found,
                                     const std::function<bool()>& stop) const {
    QHash<qint64, QJsonArray> keysOfLog;
    for (const auto& [key, index] : tags)
        keysOfLog[index].append(key);
    for (const SubmissionLog& log : logs) {
        const auto keys = keysOfLog.constFind(log.Index);
        // A mark of a log that is gone leaves its value unmarked.
        if (keys == keysOfLog.cend() || !LogTableName::IsListed(logs_, log.Table))
            continue;
        QSqlQuery query = logs_.Query(
            QStringLiteral("SELECT %1, %2 AS QSLSort FROM %3 WHERE UnUsedIndex IN (SELECT value FROM json_each(?))")
                .arg(QLatin1String(kQsoColumns), QLatin1String(kQslSort), LogTableName::Checked(logs_, log.Table)),
            PositionalParams({QString::fromUtf8(QJsonDocument(*keys).toJson(QJsonDocument::Compact))}));
        for (int read = 1; query.next(); ++read) {
            SubmissionQso qso = ReadQso(query, log, false);
            found.insert({qso.UnUsedIndex, log.Index}, std::move(qso));
            if (read % 4096 == 0 && stop())
                return false;
        }
        // Two logs of one index: the first listed holds the marks.
        keysOfLog.remove(log.Index);
    }
    return true;
}

QList<SubmissionQso> AwardSubmission::Candidates(const AwardDefinition& award, const QString& value,
                                                 const QList<SubmissionLog>& logs, const QStringList& bands,
                                                 const QStringList& modes) const {
    QList<SubmissionQso> found;
    const Kind* kind = FindKind(award.AType);
    if (!kind)
        return found;
    const Query common(award, bands, modes);
    QString condition;
    QVariantList values = common.Values;
    const QString column = kind->How == Match::Memo ? QString() : SqlIdentifier::Quote(QLatin1String(kind->Column));
    switch (kind->How) {
    case Match::Exact:
    case Match::Zone:
        condition = column + QStringLiteral(" = ?");
        values << value;
        break;
    case Match::BaseCall: {
        QString base = value;
        ExtractBaseCallsign(base);
        condition = column + QStringLiteral(" = ?");
        values << base;
        break;
    }
    case Match::Prefix:
        if (award.AType.startsWith(QLatin1String("STATE")) && award.AType != QLatin1String("STATE"))
            break; // the numbered district columns are searched without a condition
        condition = column + QStringLiteral(" LIKE ? ESCAPE '\\'");
        values << (award.AType == QLatin1String("SHORTNOTE") ? QStringLiteral("%") : QString()) + EscapeLike(value) +
                      (award.AType == QLatin1String("QTH") ? QString() : QStringLiteral("%"));
        break;
    case Match::NoCase:
        condition = column + QStringLiteral(" = ?");
        values << value.toUpper();
        break;
    case Match::Memo:
        condition = QStringLiteral("AwardsEx LIKE ? ESCAPE '\\'");
        values << QStringLiteral("%,") + EscapeLike(award.Name) + QStringLiteral("\r%");
        break;
    }
    for (const SubmissionLog& log : logs) {
        if (!log.Ticked)
            continue;
        QString where = common.Where();
        if (!condition.isEmpty())
            where += QStringLiteral(" AND ") + condition;
        QSqlQuery query = logs_.Query(QStringLiteral("SELECT %1, %2 AS QSLSort FROM %3 WHERE %4")
                                          .arg(QLatin1String(kQsoColumns), QLatin1String(kQslSort),
                                               LogTableName::Checked(logs_, log.Table), where),
                                      PositionalParams(values));
        while (query.next()) {
            SubmissionQso qso = ReadQso(query, log, false);
            if (kind->How == Match::Memo && !MemoValues(qso.AwardsEx, award.Name).contains(value.toUpper()))
                continue;
            found.append(std::move(qso));
        }
    }
    std::stable_sort(found.begin(), found.end(), Better);
    return found;
}

SubmissionSummary AwardSubmission::Summarize(const QList<SubmissionRow>& rows) {
    SubmissionSummary summary;
    summary.Listed = int(rows.size());
    for (const SubmissionRow& row : rows) {
        if (!row.Qso)
            continue;
        ++summary.Worked;
        summary.Paper += row.Qso->QSLRec ? 1 : 0;
        summary.Eqsl += row.Qso->QSLReceQSLcc ? 1 : 0;
        summary.Lotw += row.Qso->LoTWRec ? 1 : 0;
        summary.Confirmed += row.Qso->Confirmed() ? 1 : 0;
    }
    return summary;
}

void AwardSubmission::SaveTag(IniDocument& ini, const QString& section, SubmissionRow& row) {
    QList<SubmissionRow*> one{&row};
    SaveTags(ini, section, one);
}

void AwardSubmission::UndoTag(IniDocument& ini, const QString& section, SubmissionRow& row) {
    QList<SubmissionRow*> one{&row};
    UndoTags(ini, section, one);
}

void AwardSubmission::SaveTags(IniDocument& ini, const QString& section, const QList<SubmissionRow*>& rows) {
    QList<QPair<QString, QString>> values;
    for (SubmissionRow* row : rows) {
        if (!row->Qso)
            continue;
        values.append({row->AwdVal, row->AwdStr + AwardRules::SubmissionTag(row->Qso->UnUsedIndex, row->Qso->LogIndex)});
        row->Saved = true;
    }
    ini.SetValues(section, values);
}

void AwardSubmission::UndoTags(IniDocument& ini, const QString& section, const QList<SubmissionRow*>& rows) {
    QList<QPair<QString, QString>> values;
    for (SubmissionRow* row : rows) {
        values.append({row->AwdVal, row->AwdStr});
        row->Saved = false;
    }
    ini.SetValues(section, values);
}
