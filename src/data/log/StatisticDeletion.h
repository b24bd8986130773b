#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Whether an award definition may be deleted: the two built-in ones (Id 1
// and 2) never, any other only when the user answers Yes to "Delete ??".
class StatisticDeletion {
public:
    using Ask = std::function<bool(const QString& question)>;

    static bool MayDelete(qint64 id, const Ask& askYesNo);

    static constexpr const char* Question = "Delete ??";
};
