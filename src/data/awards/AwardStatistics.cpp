/*
 * Counts the contacts of one or more log tables by award value, and collects the confirmed ones
 * for an award application. A query becomes one SELECT whose text still has a gap for the table
 * name; PerTablePasses runs it for the tables, and the partial results are then merged by key.
 * Column names are pasted into the SQL after a check against a fixed list, while values are bound.
 * Since marks are bound by position, each helper must append its values in the order in which its
 * text enters the statement. AwardValueCondition builds a similar condition for a single award
 * value.
 */
#include "data/awards/AwardStatistics.h"

#include "data/awards/PerTablePasses.h"
#include "data/log/LogCondition.h"
#include "data/sql/SqlIdentifier.h"
#include "data/sql/SqlStatement.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>
#include <stdexcept>

namespace {

// Splits a memo field into its entries. Blank lines are dropped and the others keep their own
// spaces, so "UA", an empty line and "UA9" give two entries.
QStringList MemoLines(const QString& memo) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines;
    for (const QString& line : memo.split(lineEnd, Qt::SkipEmptyParts)) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

// DefinitionAt reads these by position, so a new column belongs at the end, or every index after
// it must move.
const QString kDefinitionColumns = QStringLiteral(
    "Id, Description, Field, ValidDXCC, ValidPrefix, NewQSO, Type, PLength, UseeQSL, UseeQSLcc, UseeLotW, "
    "UseLog, DateStart, DateEnd");

AwardStatisticDefinition DefinitionAt(const SqlStatement& row) {
    AwardStatisticDefinition award;
    award.Id = row.Int(0);
    award.Description = row.Text(1);
    award.Field = row.Text(2).trimmed();
    award.ValidDxcc = MemoLines(row.Text(3));
    award.ValidPrefix = MemoLines(row.Text(4));
    award.NewQso = row.Int(5) != 0;
    award.Type = row.Text(6).trimmed();
    award.PLength = int(row.Int(7));
    // The kinds are filled with UseeLotW before UseeQSLcc, which is why column 10 is read ahead of
    // column 9.
    award.Kinds = {row.Int(8) != 0, row.Int(10) != 0, row.Int(9) != 0};
    award.UseLog = int(row.Int(11));
    // An invalid date stands for no limit on that side; the conditions built from it test isValid
    // first.
    award.DateStart = row.Date(12);
    award.DateEnd = row.Date(13);
    return award;
}

// "?, ?, ?" for a list bound value by value.
QString Marks(qsizetype count) {
    // Callers ask for marks only when their list has entries, and append exactly as many values.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The statement of one grouped pass and the values it binds, in order.
struct GroupedPass {
    // The text keeps one %1 for the quoted table name, so the same pass serves each log table;
    // Values is the same for all of them.
    QString Sql;
    QVariantList Values;
};

// The award value of a contact: the column, or its first PLength characters.
QString KeyExpression(const AwardStatisticsQuery& query, const QString& keyColumn) {
    // Without a column every contact gets the same empty key, so the pass counts the log as a
    // whole.
    if (keyColumn.isEmpty())
        return QStringLiteral("''");
    // With PLength 2 on Grid, "KO85" and "KO92" both count under "KO".
    if (query.PLength > 0)
        return QStringLiteral("substr(L.%1, 1, %2)").arg(keyColumn).arg(query.PLength);
    return QStringLiteral("L.") + keyColumn;
}

// Whether an auto credit of the award matches the contact; binds the award id.
QString AutoCreditTerm(const AwardStatisticsQuery& query, QVariantList& values) {
    // Each call appends one award id, so it must be made at the point where its text joins the
    // statement; using the term twice takes two calls.
    QString term = QStringLiteral(
        "EXISTS (SELECT 1 FROM awards.Avtozachet A WHERE A.Awards = ? AND A.Callsign = L.CallSign "
        "AND A.QSOTime = L.QSOTime AND substr(A.QSODate, 1, 10) = substr(L.QSODate, 1, 10)");
    // Without this a credit also matches a contact on another band or in another mode, as long as
    // call, day and time agree.
    if (query.AutoMatch == AutoCreditMatch::CallDateTimeBandMode)
        term += QStringLiteral(" AND A.DigiBand = L.DigiBand AND A.QSOMode = L.QSOMode");
    values << query.AwardId;
    return term + QLatin1Char(')');
}

// The conditions every counted contact meets, their values appended in order.
QStringList PassConditions(const AwardStatisticsQuery& query, const QString& key, QVariantList& values) {
    QStringList where;
    // The value is compared with the key expression and not the bare column, so a shortened key is
    // matched against a shortened value.
    if (query.Value) {
        where << key + QStringLiteral(" = ?");
        values << *query.Value;
    }
    // A set ValidDx replaces the prefix lists: they are consulted only when it is absent.
    if (query.ValidDx) {
        where << (*query.ValidDx ? QStringLiteral("L.ValidDX <> 0") : QStringLiteral("L.ValidDX = 0"));
    } else if (!query.ValidDxcc.isEmpty() || !query.ValidPrefix.isEmpty()) {
        // A contact needs to match just one of the two lists. Their values are appended in the
        // same order as the two IN terms, DXCC prefixes first.
        QStringList either;
        if (!query.ValidDxcc.isEmpty()) {
            either << QStringLiteral("L.DXCCPrefix IN (%1)").arg(Marks(query.ValidDxcc.size()));
            for (const QString& prefix : query.ValidDxcc)
                values << prefix;
        }
        if (!query.ValidPrefix.isEmpty()) {
            either << QStringLiteral("L.MainPrefix IN (%1)").arg(Marks(query.ValidPrefix.size()));
            for (const QString& prefix : query.ValidPrefix)
                values << prefix;
        }
        where << QLatin1Char('(') + either.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // Modes and bands rarely narrow a log much: their indexes would turn the
    // pass into a row-by-row walk far slower than one scan, so unary + keeps
    // the planner off them.
    if (!query.Modes.isEmpty()) {
        where << QStringLiteral("+L.QSOMode IN (%1)").arg(Marks(query.Modes.size()));
        for (const QString& mode : query.Modes)
            values << mode;
    }
    if (!query.Bands.isEmpty()) {
        where << QStringLiteral("+L.DigiBand IN (%1)").arg(Marks(query.Bands.size()));
        for (double band : query.Bands)
            values << band;
    }
    if (!query.Continents.isEmpty()) {
        where << QStringLiteral("L.Continent IN (%1)").arg(Marks(query.Continents.size()));
        for (const QString& continent : query.Continents)
            values << continent;
    }
    // ISO dates sort as text in calendar order, so a plain comparison works without converting the
    // column.
    if (query.DateStart.isValid()) {
        where << QStringLiteral("substr(L.QSODate, 1, 10) >= ?");
        values << query.DateStart.toString(Qt::ISODate);
    }
    // Cutting to ten characters keeps the last day in: "2024-05-01 12:00" as a whole would sort
    // after "2024-05-01" and be lost.
    if (query.DateEnd.isValid()) {
        where << QStringLiteral("substr(L.QSODate, 1, 10) <= ?");
        values << query.DateEnd.toString(Qt::ISODate);
    }
    return where;
}

QString WhereClause(const QStringList& conditions) {
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// The contacts of one counting pass, one row each: the value, the extra
// columns, mode, band and the flags as 0 or 1. They are summed in Count: a
// hash over the rows costs a fraction of the sort a GROUP BY of a large log
// needs.
GroupedPass BuildPass(const AwardStatisticsQuery& query, const QString& keyColumn, const QStringList& extras,
                      bool autoCredits) {
    GroupedPass pass;
    const QString key = KeyExpression(query, keyColumn);
    QStringList columns{key};
    for (const QString& extra : extras)
        columns << QStringLiteral("L.") + extra;
    columns << QStringLiteral("L.QSOMode") << QStringLiteral("L.DigiBand");
    // The credit term stands in the select list, ahead of WHERE, so its award id must be appended
    // before PassConditions adds its values. Without credits a constant 0 keeps the column in
    // place.
    const QString autoTerm = autoCredits ? AutoCreditTerm(query, pass.Values) : QStringLiteral("0");
    const QStringList where = PassConditions(query, key, pass.Values);
    // CountTable relies on this order: key, extras, mode, band, sent, QSLRec, LoTWRec,
    // QSLReceQSLcc, credit. The last argument puts a %1 back for the table name; replacing all
    // three in one call keeps that new %1 from being filled at once.
    pass.Sql = QStringLiteral("SELECT %1, L.QSLSent <> 0, L.QSLRec <> 0, L.LoTWRec <> 0, L.QSLReceQSLcc <> 0, %2 "
                              "FROM %3 AS L")
                   .arg(columns.join(QStringLiteral(", ")), autoTerm, QStringLiteral("%1"));
    pass.Sql += WhereClause(where);
    return pass;
}

// Per value, over the contacts credited automatically or confirmed by an
// accepted kind: the greatest call, the earliest date, which flags any has
// and the smallest note.
GroupedPass BuildApplicationPass(const AwardStatisticsQuery& query, const QString& keyColumn,
                                 const ConfirmationKinds& kinds, bool autoCredits) {
    GroupedPass pass;
    const QString key = KeyExpression(query, keyColumn);
    // With credits the award id is bound twice, here for the select list and again for the proof
    // term, with the values of the other conditions between them. Changing the order of these
    // calls would bind values to the wrong marks.
    const QString selectAuto = autoCredits ? AutoCreditTerm(query, pass.Values) : QStringLiteral("0");
    QStringList where = PassConditions(query, key, pass.Values);
    QStringList proofs;
    if (autoCredits)
        proofs << AutoCreditTerm(query, pass.Values);
    // Only accepted kinds let a contact in, but the select list reports all flags, so a row
    // admitted by one kind can also show another.
    if (kinds.Qsl)
        proofs << QStringLiteral("L.QSLRec <> 0");
    if (kinds.Lotw)
        proofs << QStringLiteral("L.LoTWRec <> 0");
    if (kinds.Eqsl)
        proofs << QStringLiteral("L.QSLReceQSLcc <> 0");
    // With no accepted kind and no credits the condition is a constant false, so the pass returns
    // nothing instead of every contact.
    if (proofs.isEmpty())
        proofs << QStringLiteral("0");
    where << QLatin1Char('(') + proofs.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // Unary + keeps the grouping off the value's index: walking a log in
    // index order fetches its rows one by one, far slower than a scan.
    pass.Sql = QStringLiteral("SELECT +%1, max(L.CallSign), min(substr(L.QSODate, 1, 10)), max(L.QSLRec <> 0), "
                              "max(%2), max(L.LoTWRec <> 0), max(L.QSLReceQSLcc <> 0), min(L.ShortNote) "
                              "FROM %3 AS L")
                   .arg(key, selectAuto, QStringLiteral("%1"));
    // The 1 names the first result column, the key expression, so the grouping follows a shortened
    // key as well.
    pass.Sql += WhereClause(where) + QStringLiteral(" GROUP BY 1");
    return pass;
}

// The groups of one table: the pass's rows summed in a hash keyed by their
// texts as the engine holds them, so a row of a known group costs no conversion.
QList<AwardStatisticsGroup> CountTable(sqlite3* db, const GroupedPass& pass, const QString& table, int extraCount) {
    QList<AwardStatisticsGroup> groups;
    std::unordered_map<std::string, qsizetype> index;
    std::string id;
    // Position of the band column: with one extra the key is 0, the extra 1, the mode 2 and the
    // band 3; the five flags follow it.
    const int band = 2 + extraCount;
    SqlStatement rows(db, pass.Sql.arg(SqlIdentifier::Quote(table.trimmed())));
    // Marks are numbered from 1, the list from 0.
    for (int i = 0; i < pass.Values.size(); ++i)
        rows.Bind(i + 1, pass.Values.at(i));
    while (rows.Next()) {
        id.clear();
        for (int c = 0; c < band; ++c) {
            // The byte after each text keeps neighbours apart, so "A" followed by "BC" does not
            // run together with "AB" followed by "C".
            const QByteArrayView text = rows.Utf8(c);
            id.append(text.data(), std::size_t(text.size()));
            id.push_back('\x01');
        }
        const double digiBand = rows.Double(band);
        // The band goes in as its raw bytes, which spares a number-to-text conversion per row; its
        // fixed length at the end needs no separator.
        id.append(reinterpret_cast<const char*>(&digiBand), sizeof digiBand);
        auto found = index.find(id);
        if (found == index.end()) {
            AwardStatisticsGroup group;
            group.Key = rows.Text(0);
            for (int e = 0; e < extraCount; ++e)
                group.Extra << rows.Text(1 + e);
            group.Mode = rows.Text(1 + extraCount);
            group.Band = digiBand;
            // The hash holds a position and not a pointer, because the list may move its elements
            // as it grows. It stores its own copy of id, which the next row reuses.
            found = index.emplace(id, groups.size()).first;
            groups << group;
        }
        AwardCellCounts& counts = groups[found->second].Counts;
        // The flags are 0 or 1, so adding them up counts the contacts that have each one.
        ++counts.Qsos;
        counts.Sent += rows.Int(band + 1);
        counts.Qsl += rows.Int(band + 2);
        counts.Lotw += rows.Int(band + 3);
        counts.Eqsl += rows.Int(band + 4);
        counts.Auto += rows.Int(band + 5);
    }
    return groups;
}

// Asked once before a pass, so that an award without credits is spared a subquery for each
// contact.
bool AwardHasCredits(sqlite3* db, qint64 awardId) {
    SqlStatement probe(db, QStringLiteral("SELECT 1 FROM awards.Avtozachet WHERE Awards = ? LIMIT 1"));
    probe.BindInt(1, awardId);
    return probe.Next();
}

} // namespace

QList<AwardStatisticDefinition> AwardStatisticDefinition::ReadAll(sqlite3* db) {
    // The highest Id comes first; callers that want another order sort the list themselves.
    SqlStatement rows(db, QStringLiteral("SELECT %1 FROM awards.Statistic ORDER BY Id DESC").arg(kDefinitionColumns));
    QList<AwardStatisticDefinition> awards;
    while (rows.Next())
        awards << DefinitionAt(rows);
    return awards;
}

std::optional<AwardStatisticDefinition> AwardStatisticDefinition::Read(sqlite3* db, qint64 id) {
    SqlStatement row(db, QStringLiteral("SELECT %1 FROM awards.Statistic WHERE Id = ?").arg(kDefinitionColumns));
    row.BindInt(1, id);
    if (!row.Next())
        return std::nullopt;
    return DefinitionAt(row);
}

// The only columns an award may count or split by. A name missing here is refused by Count and
// ApplicationRows, whatever the log table contains.
const QStringList& AwardStatisticsEngine::ColumnNames() {
    static const QStringList names{
        QStringLiteral("CallSign"), QStringLiteral("Call"),    QStringLiteral("DXCCPrefix"), QStringLiteral("DXCC"),
        QStringLiteral("MainPrefix"), QStringLiteral("State"), QStringLiteral("State1"),     QStringLiteral("State2"),
        QStringLiteral("State3"),   QStringLiteral("State4"),  QStringLiteral("Grid"),       QStringLiteral("IOTA"),
        QStringLiteral("CQZone"),   QStringLiteral("ITUZone"), QStringLiteral("WPX"),        QStringLiteral("QSOMode"),
        QStringLiteral("OMQTH"),    QStringLiteral("OMName"),  QStringLiteral("Continent")};
    return names;
}

// A column name cannot be bound like a value, so the SQL gets the list's own spelling and never
// the caller's text: " grid " becomes "Grid". An unknown name gives an empty string, which callers
// have to test for.
QString AwardStatisticsEngine::CheckedColumn(const QString& name) {
    for (const QString& column : ColumnNames()) {
        if (column.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return column;
    }
    return {};
}

QList<AwardStatisticsGroup> AwardStatisticsEngine::Count(const QStringList& tables,
                                                         const AwardStatisticsQuery& query) const {
    // Unknown names throw here or in the loop below, before any log is read.
    const QString keyColumn = KeyColumn(query);
    QStringList extras;
    for (const QString& extra : query.ExtraColumns) {
        extras << CheckedColumn(extra);
        if (extras.last().isEmpty())
            throw std::invalid_argument("not a column an award counts: " + extra.toStdString());
    }
    // Both conditions matter: a query may switch credits off, and an award may simply have none.
    const bool autoCredits = query.AutoMatch != AutoCreditMatch::None && AwardHasCredits(db_, query.AwardId);
    const GroupedPass pass = BuildPass(query, keyColumn, extras, autoCredits);

    const int extraCount = int(extras.size());
    // The function works on the handle passed to it, not on db_, and only reads the shared pass.
    // One list comes back per table.
    const std::vector<QList<AwardStatisticsGroup>> perTable = PerTablePasses(db_).Collect<QList<AwardStatisticsGroup>>(
        tables, [&](sqlite3* db, const QString& table) { return CountTable(db, pass, table, extraCount); });
    QList<AwardStatisticsGroup> groups;
    QHash<QString, qsizetype> index;
    for (const QList<AwardStatisticsGroup>& tableGroups : perTable) {
        for (const AwardStatisticsGroup& group : tableGroups) {
            // Groups of a single table are already distinct, so building merge ids would be wasted
            // work.
            if (perTable.size() == 1) {
                groups << group;
                continue;
            }
            // Extras are joined by one separator and the four parts by another, so their borders
            // stay clear. Seventeen digits are enough to give different doubles different texts.
            const QString id = QStringList{group.Key, group.Extra.join(QChar(1)), group.Mode,
                                           QString::number(group.Band, 'g', 17)}
                                   .join(QChar(2));
            const auto found = index.constFind(id);
            if (found == index.constEnd()) {
                index.insert(id, groups.size());
                groups << group;
            } else {
                groups[*found].Counts.Add(group.Counts);
            }
        }
    }
    // The groups arrive in the order their first contacts were met; sorting makes the result
    // independent of the order of rows and tables.
    std::sort(groups.begin(), groups.end(), [](const AwardStatisticsGroup& a, const AwardStatisticsGroup& b) {
        return std::tie(a.Key, a.Extra, a.Mode, a.Band) < std::tie(b.Key, b.Extra, b.Mode, b.Band);
    });
    return groups;
}

// A blank field is valid and gives the single empty key, whereas a field that is filled but
// unknown throws. Returning empty for both would count a misspelt column as the whole log.
QString AwardStatisticsEngine::KeyColumn(const AwardStatisticsQuery& query) {
    if (query.Field.trimmed().isEmpty())
        return {};
    const QString column = CheckedColumn(query.Field);
    if (column.isEmpty())
        throw std::invalid_argument("not a column an award counts: " + query.Field.toStdString());
    return column;
}

QList<AwardApplicationRow> AwardStatisticsEngine::ApplicationRows(const QStringList& tables,
                                                                  const AwardStatisticsQuery& query,
                                                                  const ConfirmationKinds& kinds,
                                                                  const std::optional<AwardItems>& items) const {
    const bool autoCredits = query.AutoMatch != AutoCreditMatch::None && AwardHasCredits(db_, query.AwardId);
    const GroupedPass pass = BuildApplicationPass(query, KeyColumn(query), kinds, autoCredits);
    const std::vector<QList<AwardApplicationRow>> perTable =
        PerTablePasses(db_).Collect<QList<AwardApplicationRow>>(tables, [&pass](sqlite3* db, const QString& table) {
            QList<AwardApplicationRow> rows;
            SqlStatement row(db, pass.Sql.arg(SqlIdentifier::Quote(table.trimmed())));
            for (int i = 0; i < pass.Values.size(); ++i)
                row.Bind(i + 1, pass.Values.at(i));
            // The members are filled in the order they are declared, not in select order: the note
            // is column 7 but comes before the four flags. Description stays empty until the item
            // list supplies it.
            while (row.Next())
                rows << AwardApplicationRow{row.Text(0), QString(),        row.Text(1),      row.Text(2),
                                            row.Text(7), row.Int(3) != 0, row.Int(4) != 0, row.Int(5) != 0,
                                            row.Int(6) != 0};
            return rows;
        });
    // Ordered by key, as the application lists its items.
    QMap<QString, AwardApplicationRow> byKey;
    for (const QList<AwardApplicationRow>& rows : perTable) {
        for (const AwardApplicationRow& found : rows) {
            const auto known = byKey.find(found.AKey);
            if (known == byKey.end()) {
                byKey.insert(found.AKey, found);
                continue;
            }
            // Repeats across tables what the SQL did within one: dates 2020-03-01 and 2018-07-15
            // leave 2018-07-15. Each field is merged by itself, so call, date and note of a row
            // may stem from different contacts.
            AwardApplicationRow& row = *known;
            row.CallSign = std::max(row.CallSign, found.CallSign);
            row.QSODate = std::min(row.QSODate, found.QSODate);
            row.ShortNote = std::min(row.ShortNote, found.ShortNote);
            row.QSLRec = row.QSLRec || found.QSLRec;
            row.QSLAuto = row.QSLAuto || found.QSLAuto;
            row.LoTWRec = row.LoTWRec || found.LoTWRec;
            row.QSLReceQSLcc = row.QSLReceQSLcc || found.QSLReceQSLcc;
        }
    }
    // Without an item list the map's values come out in ascending key order, with empty
    // descriptions.
    if (!items)
        return byKey.values();
    QList<AwardApplicationRow> listed;
    // The result follows the order of the item list. Items without a proven contact are left out,
    // as are proven values that the list does not name.
    for (const auto& [key, description] : *items) {
        const auto found = byKey.constFind(key);
        if (found == byKey.constEnd())
            continue;
        listed << *found;
        listed.last().Description = description;
    }
    return listed;
}

QStringList AwardStatisticsEngine::Items(qint64 awardId) const {
    SqlStatement rows(db_, QStringLiteral("SELECT AKey FROM awards.Diplom WHERE Awards = ? ORDER BY AKey"));
    rows.BindInt(1, awardId);
    QStringList keys;
    while (rows.Next())
        keys << rows.Text(0);
    return keys;
}

bool AwardStatisticsEngine::HasAutoCredits(qint64 awardId) const {
    return AwardHasCredits(db_, awardId);
}

bool AwardStatisticsEngine::HasItem(qint64 awardId, const QString& key) const {
    SqlStatement row(db_, QStringLiteral("SELECT 1 FROM awards.Diplom WHERE Awards = ? AND AKey = ? LIMIT 1"));
    row.BindInt(1, awardId);
    row.BindText(2, key);
    return row.Next();
}

QStringList AwardStatisticsEngine::Tables(int useLog, const QString& currentTable) const {
    // Mode 1 needs no look-up: it is the current table alone, or no table when the name is empty.
    if (useLog == 1)
        return currentTable.isEmpty() ? QStringList{} : QStringList{currentTable};
    QString sql = QStringLiteral("SELECT LogFileName FROM Aconfig");
    // Mode 2 takes the logs that share the current one's LogSet; any value other than 1 or 2 takes
    // every configured log. If Aconfig does not know the current table, the subquery is NULL and
    // no log matches.
    if (useLog == 2)
        sql += QStringLiteral(" WHERE LogSet = (SELECT LogSet FROM Aconfig WHERE LogFileName = ? LIMIT 1)");
    // Index is an SQL keyword, so the column name has to be quoted.
    sql += QStringLiteral(" ORDER BY \"Index\"");
    SqlStatement rows(db_, sql);
    if (useLog == 2)
        rows.BindText(1, currentTable);
    QStringList tables;
    while (rows.Next())
        tables << rows.Text(0).trimmed();
    return tables;
}

LogCondition AwardValueCondition(const AwardStatisticDefinition& award, const QString& value, const QString& band,
                                 const QString& mode, int showValidDx) {
    LogCondition condition;
    // Unlike KeyColumn, a blank field throws here as well, because there would be no column to
    // compare the value with.
    const QString column = AwardStatisticsEngine::CheckedColumn(award.Field);
    if (column.isEmpty())
        throw std::invalid_argument("not a column an award counts: " + award.Field.toStdString());
    QStringList parts;
    // Cuts the column as KeyExpression does, but without the L alias: PLength 4 on Grid gives
    // "substr(Grid, 1, 4) = ?". This part is always present, so the finished condition is never
    // empty.
    parts << (award.PLength > 0 ? QStringLiteral("substr(%1, 1, %2) = ?").arg(column).arg(award.PLength)
                                : column + QStringLiteral(" = ?"));
    // From here on each value is appended along with its part, which keeps the marks and values in
    // step.
    condition.Values << value;
    if (award.DateStart.isValid()) {
        parts << QStringLiteral("substr(QSODate, 1, 10) >= ?");
        condition.Values << award.DateStart.toString(Qt::ISODate);
    }
    if (award.DateEnd.isValid()) {
        parts << QStringLiteral("substr(QSODate, 1, 10) <= ?");
        condition.Values << award.DateEnd.toString(Qt::ISODate);
    }
    if (!award.ValidDxcc.isEmpty()) {
        QStringList either;
        for (const QString& prefix : award.ValidDxcc) {
            either << QStringLiteral("DXCCPrefix = ?");
            condition.Values << prefix.trimmed();
        }
        for (const QString& prefix : award.ValidPrefix) {
            either << QStringLiteral("MainPrefix = ?");
            condition.Values << prefix.trimmed();
        }
        parts << QLatin1Char('(') + either.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // A blank text or "all" in any case means no restriction by that band or mode.
    const auto any = [](const QString& text) {
        return text.trimmed().isEmpty() || text.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
    };
    if (!any(band)) {
        parts << QStringLiteral("DigiBand = ?");
        // The band is bound as a number, since the log's DigiBand is compared as one: "14" becomes
        // 14.0.
        condition.Values << band.trimmed().toDouble();
    }
    if (!any(mode)) {
        parts << QStringLiteral("QSOMode = ?");
        condition.Values << mode.trimmed();
    }
    // Only DXCC awards look at this setting: 1 keeps contacts with ValidDX 0, 2 keeps the others,
    // and any further value keeps both.
    if (award.IsDxcc() && showValidDx == 1)
        parts << QStringLiteral("ValidDX = 0");
    else if (award.IsDxcc() && showValidDx == 2)
        parts << QStringLiteral("ValidDX <> 0");
    condition.Sql = parts.join(QStringLiteral(" AND "));
    return condition;
}
