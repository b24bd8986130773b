/*
 * Keeps the Avtozachet rows that tie one contact to one award, and reads them back with the
 * award's description. A contact travels as an AutoCreditKey, which KeyValues turns into bound
 * values in the same column order as the marks in SameQso, so the two must change together. Both
 * public reads go through Rows and differ only in their condition.
 */
#include "data/awards/AutoCredits.h"

#include "core/QsoRecord.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <QSqlQuery>

namespace {

// Gives the ten-character day, such as 2024-05-01, to match what SameQso cuts from the stored
// date; an invalid date gives empty text.
QString IsoDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

QVariantList KeyValues(const AutoCreditKey& key) {
    return {key.Callsign, IsoDate(key.QSODate), key.QSOTime, key.DigiBand, key.QSOMode};
}

// The five columns that name a contact; the date compared by its day.
QString SameQso(const QString& alias) {
    // The alias is "a." for the joined SELECT in Rows and empty for the DELETE in Credit, which
    // names its table without one.
    return QStringLiteral("%1Callsign = ? AND substr(%1QSODate, 1, 10) = ? AND %1QSOTime = ? AND %1DigiBand = ? "
                          "AND %1QSOMode = ?")
        .arg(alias);
}

} // namespace

AutoCreditKey AutoCreditKey::Of(const QsoRecord& qso) {
    return {qso.CallSign, qso.QSODate, qso.QSOTime, qso.DigiBand, qso.QSOMode};
}

AutoCredits::AutoCredits(const SqlExecutor& awards) : awards_(awards) {}

void AutoCredits::Credit(qint64 awardId, const AutoCreditKey& key) const {
    SqlTransaction transaction(awards_);
    // Deleting first keeps a repeated credit from leaving two rows. The insert sets no Commentary,
    // so one on the old row is not carried over.
    awards_.Exec(QStringLiteral("DELETE FROM Avtozachet WHERE Awards = ? AND ") + SameQso(QString()),
                 PositionalParams(QVariantList{awardId} + KeyValues(key)));
    awards_.Exec(QStringLiteral("INSERT INTO Avtozachet (Awards, Callsign, QSODate, QSOTime, DigiBand, QSOMode) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 PositionalParams(QVariantList{awardId} + KeyValues(key)));
    transaction.Commit();
}

// The condition is pasted into the statement, so it must be fixed text that uses the alias a, with
// one mark per entry of values.
QList<AutoCreditRow> AutoCredits::Rows(const QString& where, const QVariantList& values) const {
    // The LEFT JOIN keeps a credit whose award is absent from Statistic; its description is then
    // empty.
    QSqlQuery query = awards_.Query(
        QStringLiteral("SELECT a.Id, a.Awards, s.Description, a.Callsign, a.QSODate, a.QSOTime, a.DigiBand, "
                       "a.QSOMode, a.Commentary FROM Avtozachet AS a LEFT JOIN Statistic AS s ON a.Awards = s.Id "
                       "WHERE ") +
            where + QStringLiteral(" ORDER BY s.Description, a.QSODate, a.QSOTime"),
        PositionalParams(values));
    QList<AutoCreditRow> rows;
    while (query.next()) {
        AutoCreditRow row;
        row.Id = query.value(0).toLongLong();
        row.Awards = query.value(1).toLongLong();
        row.Description = query.value(2).toString();
        row.Key.Callsign = query.value(3).toString();
        row.Key.QSODate = QDate::fromString(query.value(4).toString().left(10), Qt::ISODate);
        row.Key.QSOTime = query.value(5).toString();
        row.Key.DigiBand = query.value(6).toDouble();
        row.Key.QSOMode = query.value(7).toString();
        row.Commentary = query.value(8).toString();
        rows.append(row);
    }
    return rows;
}

QList<AutoCreditRow> AutoCredits::OfQso(const AutoCreditKey& key) const {
    return Rows(SameQso(QStringLiteral("a.")), KeyValues(key));
}

QList<AutoCreditRow> AutoCredits::OfAward(qint64 awardId) const {
    return Rows(QStringLiteral("a.Awards = ?"), {awardId});
}

void AutoCredits::Delete(qint64 id) const {
    awards_.Exec(QStringLiteral("DELETE FROM Avtozachet WHERE Id = ?"), PositionalParams({id}));
}
