/*
 * Turns filter criteria into SQL text plus a list of bound values. Small helpers each yield one
 * LogCondition, Build collects those whose criteria are switched on, and Join puts them together
 * with AND or OR. An empty condition means no restriction, so a helper returns one when there is
 * nothing to choose by, and Join drops it. Placeholders are matched by position alone, so text and
 * values must grow in the same order.
 */
#include "data/log/LogFilterBuilder.h"

#include "core/LikeMask.h"
#include "core/YesNo.h"
#include "data/sql/SqlIdentifier.h"

#include <QStringList>
#include <array>

namespace {

QString Column(const char* name) {
    return SqlIdentifier::Quote(QString::fromLatin1(name));
}

LogCondition Equals(const char* column, const QVariant& value) {
    return {Column(column) + QStringLiteral(" = ?"), {value}};
}

// One of several values; nothing when the list is empty.
LogCondition OneOf(const char* column, const QVariantList& values) {
    if (values.isEmpty())
        return {};
    QStringList marks;
    // One mark per value: three values give IN (?, ?, ?).
    marks.fill(QStringLiteral("?"), values.size());
    return {Column(column) + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
            values};
}

// A Yes/No column by the item of a "Yes", "No" list: any non-zero value is yes.
LogCondition YesNoChoice(const char* column, int item) {
    switch (item) {
    case 0:
        // A comparison with null is not true in SQL, so a null row is left out here and falls
        // under item 1 instead.
        return {Column(column) + QStringLiteral(" <> ?"), {YesNo::False}};
    case 1:
        return {QStringLiteral("%1 = ? OR %1 IS NULL").arg(Column(column)), {YesNo::False}};
    default:
        return {};
    }
}

// Zone 5 becomes "05" and 14 stays "14". The result is text, and the zone columns are compared
// with it as text.
QString ZoneText(int zone) {
    return QString::number(zone).rightJustified(2, QLatin1Char('0'));
}

} // namespace

LogCondition LogFilterBuilder::Blank(const QString& column) {
    // The trim of a null is null and equals nothing, so null needs its own test. The OR is left
    // bare here; Join adds the parentheses.
    return {QStringLiteral("%1 IS NULL OR trim(%1) = ''").arg(SqlIdentifier::Quote(column)), {}};
}

LogCondition LogFilterBuilder::Mask(const QString& column, const QString& mask) {
    const QString name = SqlIdentifier::Quote(column);
    LogCondition condition{QStringLiteral("LIKEMASK(?, %1)").arg(name), {mask}};
    // The range only narrows the rows to look at. LIKEMASK stays in the condition because the
    // prefix says nothing about the rest of the mask.
    if (const std::optional<QString> prefix = LikeMask(mask).AsciiPrefix()) {
        // Compared in the column's own collation, so the column's index serves.
        condition.Sql = QStringLiteral("%1 >= ? AND %1 < ? AND ").arg(name) + condition.Sql;
        // The range's marks stand before the mask's in the text, so its values must go in front
        // too. Prepending the bound first and the prefix second leaves prefix, bound, mask.
        condition.Values.prepend(LikeMask::PrefixUpperBound(*prefix));
        condition.Values.prepend(*prefix);
    }
    return condition;
}

LogCondition LogFilterBuilder::TrimmedMask(const QString& column, const QString& mask) {
    // No range is added as in Mask: a stored value with leading blanks would fall outside a range
    // on the raw column although its trimmed text matches.
    return {QStringLiteral("LIKEMASK(?, trim(%1))").arg(SqlIdentifier::Quote(column)), {mask}};
}

LogCondition LogFilterBuilder::Join(const QList<LogCondition>& conditions, bool conjunction) {
    LogCondition joined;
    QStringList parts;
    for (const LogCondition& condition : conditions) {
        if (condition.IsEmpty())
            continue;
        // AND binds tighter than OR, so without the parentheses a condition such as "= ? OR IS
        // NULL" would break apart among its neighbours.
        parts << QLatin1Char('(') + condition.Sql + QLatin1Char(')');
        joined.Values += condition.Values;
    }
    joined.Sql = parts.join(conjunction ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    return joined;
}

LogCondition LogFilterBuilder::Build(const LogFilterCriteria& c, const QString& tableName) {
    // Unknown territories stand alone: every other criterion is left out, and
    // the condition a later sort keeps is this one too, so it shows the same rows.
    if (c.cbUnknownterritories)
        return Blank(QStringLiteral("DXCCPrefix"));

    QList<LogCondition> list;
    if (c.CallMask)
        list << Mask(QStringLiteral("CallSign"), c.eCall);
    if (c.cbCountry)
        list << Equals("DXCCPrefix", c.eCountry);
    if (c.cbPrefix)
        list << Equals("MainPrefix", c.ePrefix);
    if (c.NameMask)
        list << Mask(QStringLiteral("OMName"), c.eName);
    if (c.QTHMask)
        list << Mask(QStringLiteral("OMQTH"), c.eQTH);
    const std::array<std::pair<bool, const QString*>, 5> states = {{{c.StateMask, &c.eState},
                                                                    {c.State1Mask, &c.eState1},
                                                                    {c.State2Mask, &c.eState2},
                                                                    {c.State3Mask, &c.eState3},
                                                                    {c.State4Mask, &c.eState4}}};
    // Runs parallel to the array above: entry i names the column for the flag and mask at i, so
    // both must keep the same order.
    const std::array<const char*, 5> stateColumns = {"State", "State1", "State2", "State3", "State4"};
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].first)
            list << TrimmedMask(QString::fromLatin1(stateColumns[i]), *states[i].second);
    if (c.cbUsers)
        list << TrimmedMask(QStringLiteral("USERS"), c.eUsers);
    if (c.GridMask)
        list << Mask(QStringLiteral("Grid"), c.eGrid);
    if (c.IOTAMask)
        list << Mask(QStringLiteral("IOTA"), c.eIOTA);
    if (c.NoteMask)
        list << Mask(QStringLiteral("ShortNote"), c.eNote);
    if (c.cbMarked && c.Marked >= 0) {
        // A contact with no marker at all is not marked either.
        if (c.Marked == 0)
            list << LogCondition{QStringLiteral("%1 = ? OR %1 IS NULL").arg(Column("Marker")), {0}};
        else
            list << Equals("Marker", c.Marked);
    }
    if (c.QSLViaMask)
        list << Mask(QStringLiteral("QSLManager"), c.eQSLVia);
    if (c.cbQSLInfo)
        list << Mask(QStringLiteral("QSLInfo"), c.eQSLInfo);
    // The item's index picks the stored letter: item 2 gives "Q". An index outside the list, such
    // as -1, adds no condition.
    static const QStringList sentStates = {"T", "P", "Q", "F"};
    if (c.cbQSLSent && c.QSLsent >= 0 && c.QSLsent < sentStates.size())
        list << Equals("QSLSentAdv", sentStates.at(c.QSLsent));
    // Items 0 to 4 pick a letter, while 5, the one just past the list, asks for a blank route.
    static const QStringList routes = {"B", "D", "E", "M", "G"};
    if (c.cbQSL_SENT_VIA && c.QSL_SENT_VIA >= 0 && c.QSL_SENT_VIA < routes.size())
        list << Equals("QSL_SENT_VIA", routes.at(c.QSL_SENT_VIA));
    else if (c.cbQSL_SENT_VIA && c.QSL_SENT_VIA == routes.size())
        list << Blank(QStringLiteral("QSL_SENT_VIA"));
    // For these five choices an item other than 0 or 1 gives an empty condition, which Join drops,
    // so the check field alone restricts nothing.
    if (c.cbNoCalcDXCC)
        list << YesNoChoice("NoCalcDXCC", c.NoCalcDXCC);
    if (c.cbQSLsenttoLotW)
        list << YesNoChoice("LoTWSent", c.QSLsenttoLotW);
    if (c.cbQSLRcvd)
        list << YesNoChoice("QSLRec", c.QSLrec);
    if (c.cbQSLRecEqsl)
        list << YesNoChoice("QSLReceQSLcc", c.QSLRecEqsl);
    if (c.cbQSLRecLotW)
        list << YesNoChoice("LoTWRec", c.QSLRecLotW);
    // Dates are stored as ISO text, alone or with a time: the last day counts
    // in full when compared against the start of the next one.
    if (c.FromDate && c.deFrom.isValid())
        list << LogCondition{Column("QSODate") + QStringLiteral(" >= ?"), {c.deFrom.toString(Qt::ISODate)}};
    // With 2024-03-31 chosen the bound is "2024-04-01", and a stored "2024-03-31 23:59" still
    // sorts below it.
    if (c.ToDate && c.deTo.isValid())
        list << LogCondition{Column("QSODate") + QStringLiteral(" < ?"),
                             {c.deTo.addDays(1).toString(Qt::ISODate)}};
    if (c.Modes) {
        QVariantList modes;
        for (const QString& mode : c.CheckedModes)
            if (!mode.isEmpty())
                modes << mode;
        list << OneOf("QSOMode", modes);
    }
    if (c.Bands) {
        QVariantList bands;
        for (const QString& band : c.CheckedBands) {
            // Texts that are no number are skipped. If none is left, OneOf gets an empty list and
            // the bands do not restrict the result.
            bool ok = false;
            const double mhz = band.trimmed().toDouble(&ok);
            if (ok)
                bands << mhz;
        }
        list << OneOf("DigiBand", bands);
    }
    if (c.cbContinent) {
        QVariantList continents;
        for (const QString& continent : c.Continents)
            continents << continent.toUpper();
        list << OneOf("Continent", continents);
    }
    if (c.cbITUZones) {
        QVariantList zones;
        for (int zone : c.ITUZones)
            zones << ZoneText(zone);
        list << OneOf("ITUZone", zones);
    }
    if (c.cbCQZones) {
        QVariantList zones;
        for (int zone : c.CQZones)
            zones << ZoneText(zone);
        list << OneOf("CQZone", zones);
    }

    if (c.CheckBox1) {
        // Calls with exactly N contacts among those the other criteria select:
        // one grouped pass over the log, not a count per contact.
        const LogCondition inner = Join(list, c.Operation);
        LogCondition worked;
        worked.Sql = QStringLiteral("%1 IN (SELECT %1 FROM %2")
                         .arg(Column("CallSign"), SqlIdentifier::Quote(tableName));
        if (!inner.IsEmpty())
            worked.Sql += QStringLiteral(" WHERE ") + inner.Sql;
        worked.Sql += QStringLiteral(" GROUP BY %1 HAVING count(*) = ?)").arg(Column("CallSign"));
        // The count's mark is the last one in the subquery, so its value follows the inner ones.
        // The inner values are bound twice in the end, once outside and once in here: country K
        // with N = 2 gives K, K, 2.
        worked.Values = inner.Values;
        worked.Values << c.RxSpinEdit1;
        list << worked;
    }
    // With no condition in the list the result is empty, which selects the whole log.
    return Join(list, c.Operation);
}
