/*
 * Adds up the cards for the contacts a condition selects: SQL counts the contacts of each
 * CallSign, then how many calls share each count, and the card rule runs once per distinct count.
 */
#include "data/log/QslCardCounter.h"

#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

// A contactsPerCard below 1 counts as 1, which also avoids dividing by zero. With 2 per card, 5
// contacts give 2.5 and so 2 cards, while 7 give 3.5 and so 4.
qint64 QslCardCounter::CardsForCall(qint64 contacts, int contactsPerCard) {
    const double perCard = std::max(contactsPerCard, 1);
    const auto cards = static_cast<qint64>(std::nearbyint(double(contacts) / perCard));
    return cards == 0 ? 1 : cards;
}

qint64 QslCardCounter::Count(const SqlExecutor& logs, const QString& tableName, const LogCondition& condition,
                             int contactsPerCard) {
    // Calls grouped by their number of contacts: a handful of rows to add up
    // instead of one per call.
    QString perCall = QStringLiteral("SELECT count(*) AS n FROM %1").arg(SqlIdentifier::Quote(tableName));
    if (!condition.IsEmpty())
        perCall += QStringLiteral(" WHERE (") + condition.Sql + QLatin1Char(')');
    perCall += QStringLiteral(" GROUP BY ") + SqlIdentifier::Quote(QStringLiteral("CallSign"));
    QSqlQuery query = logs.Query(QStringLiteral("SELECT n, count(*) FROM (%1) GROUP BY n").arg(perCall),
                                 PositionalParams(condition.Values));
    qint64 total = 0;
    // A row (3, 10) means ten calls with three contacts each; at 2 per card that adds 2 * 10
    // cards.
    while (query.next())
        total += CardsForCall(query.value(0).toLongLong(), contactsPerCard) * query.value(1).toLongLong();
    return total;
}
