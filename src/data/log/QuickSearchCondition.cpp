#include "data/log/QuickSearchCondition.h"

LogCondition QuickSearchCondition::BaseCallStartsWith(const QString& text) {
    const QString prefix = text.trimmed();
    // Every text that begins with the prefix sorts below the prefix followed by
    // the highest code point, so the range needs no upper bound of its own.
    const QString end = prefix + QString::fromUcs4(U"\U0010FFFF");
    return LogCondition{QStringLiteral("\"Call\" >= ? AND \"Call\" < ?"), {prefix, end}};
}

LogCondition QuickSearchCondition::BaseCallStartsWithWalkingDates(const QString& text) {
    LogCondition condition = BaseCallStartsWith(text);
    condition.Sql = QStringLiteral("+\"Call\" >= ? AND +\"Call\" < ?");
    return condition;
}
