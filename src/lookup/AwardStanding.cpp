#include "lookup/AwardStanding.h"

#include "core/AwardRules.h"
#include "data/awards/AwardStatistics.h"
#include "lookup/LookupLogging.h"

#include <QMap>

#include <cmath>
#include <exception>

namespace {

// Awards of these columns ask the operator for their value.
bool NeedsEnteredValue(const QString& field) {
    static const QStringList fields{QStringLiteral("State"),  QStringLiteral("State1"), QStringLiteral("State2"),
                                    QStringLiteral("State3"), QStringLiteral("State4"), QStringLiteral("IOTA"),
                                    QStringLiteral("Grid")};
    for (const QString& name : fields) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ValueNamed(const QMap<QString, QString>& values, const QString& name) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

int BandColumnOf(const QStringList& columns, double band) {
    for (int i = 0; i < columns.size(); ++i) {
        if (std::abs(columns.at(i).toDouble() - band) < 1e-6)
            return i;
    }
    return -1;
}

} // namespace

QString AwardStanding::AwardValue(const QString& raw, int plength) {
    QString value = plength > 0 ? raw.left(plength) : raw;
    return value.trimmed().remove(QLatin1Char('\''));
}

int AwardStanding::BuildAwardCrossTab(const AwardStatisticDefinition& award, const Request& request, QString& value,
                                      QStringList& rows) const {
    if (ValueNamed(request.Values, QStringLiteral("CallSign")).isEmpty())
        return NotApplicable;
    value = AwardValue(ValueNamed(request.Values, award.Field), award.PLength);
    if (!AwardRules::DatabaseAwardApplies(award.ValidDxcc.join('\n'), award.ValidPrefix.join('\n'),
                                          ValueNamed(request.Values, QStringLiteral("DXCCPrefix")),
                                          ValueNamed(request.Values, QStringLiteral("MainPrefix"))))
        return NotApplicable;
    if (value.isEmpty())
        return NeedsEnteredValue(award.Field) ? MissingValue : NotApplicable;
    if (AwardStatisticsEngine::CheckedColumn(award.Field).isEmpty())
        return NotApplicable;

    const AwardStatisticsEngine engine(db_);
    if (!award.IsWpx() && !engine.HasItem(award.Id, value))
        return NotApplicable;
    const QStringList tables = engine.Tables(award.UseLog, request.CurrentTable);
    if (tables.size() > AwardStatisticsEngine::MaxLogs)
        return TooManyLogs;

    AwardStatisticsQuery query;
    query.AwardId = award.Id;
    query.Field = award.Field;
    query.PLength = award.PLength;
    query.Value = value;
    query.ValidDxcc = award.ValidDxcc;
    query.ValidPrefix = award.ValidPrefix;
    if (award.IsDxcc() && request.ShowValidDx >= 0 && request.ShowValidDx <= 2) {
        query.ValidDxcc.clear();
        query.ValidPrefix.clear();
        if (request.ShowValidDx != 0)
            query.ValidDx = request.ShowValidDx == 2;
    }
    query.DateStart = award.DateStart;
    query.DateEnd = award.DateEnd;
    query.AutoMatch = AutoCreditMatch::CallDateTime;
    for (const QString& band : request.BandColumns)
        query.Bands << band.toDouble();

    // Modes in order, each with one cell per band column.
    QMap<QString, QStringList> cells;
    // Without auto credits the award's own id changes nothing in the count.
    const QString owner = engine.HasAutoCredits(award.Id) ? QString::number(award.Id) : QString();
    const QString countKey = QStringList{owner, query.Field, QString::number(query.PLength), value,
                                         query.ValidDxcc.join('\n'), query.ValidPrefix.join('\n'),
                                         query.ValidDx ? QString::number(*query.ValidDx) : QString(),
                                         query.DateStart.toString(Qt::ISODate), query.DateEnd.toString(Qt::ISODate),
                                         tables.join(',')}
                                 .join(QChar(1));
    auto counted = counted_.constFind(countKey);
    if (counted == counted_.constEnd())
        counted = counted_.insert(countKey, engine.Count(tables, query));
    for (const AwardStatisticsGroup& group : *counted) {
        const int column = BandColumnOf(request.BandColumns, group.Band);
        if (column < 0)
            continue;
        QStringList& line = cells[group.Mode];
        if (line.isEmpty())
            line = QStringList(request.BandColumns.size(), QString());
        line[column] = AwardCellCode::Compact(group.Counts, award.Kinds);
    }
    for (auto it = cells.begin(); it != cells.end(); ++it)
        rows << it.key() + QLatin1Char(',') + it.value().join(QLatin1Char(','));
    return Counted;
}

QStringList AwardStanding::Lines(const Request& request, bool* failed) const {
    QStringList lines;
    counted_.clear();
    if (failed)
        *failed = false;
    try {
        for (const AwardStatisticDefinition& award : AwardStatisticDefinition::ReadAll(db_)) {
            if (!award.NewQso)
                continue;
            QString value;
            QStringList rows;
            const int code = BuildAwardCrossTab(award, request, value, rows);
            if (code == NotApplicable)
                continue;
            lines << QStringLiteral("[%1,%2,%3]").arg(code).arg(award.Id).arg(value);
            lines << rows;
        }
    } catch (const std::exception& error) {
        qCWarning(lcLookup) << "award statistics of" << ValueNamed(request.Values, QStringLiteral("CallSign"))
                            << "stopped:" << error.what();
        if (failed)
            *failed = true;
    }
    return lines;
}
