/*
 * Refuses ids 1 and 2 without asking; an empty callback means no.
 */
#include "data/log/StatisticDeletion.h"

bool StatisticDeletion::MayDelete(qint64 id, const Ask& askYesNo) {
    if (id == 1 || id == 2)
        return false;
    return askYesNo && askYesNo(QString::fromLatin1(Question));
}
