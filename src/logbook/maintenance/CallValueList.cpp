/*
 * Turns the lines into a hash keyed by the trimmed upper-case call, and looks calls up in the same
 * form.
 */
#include "logbook/maintenance/CallValueList.h"

#include <algorithm>

CallValueList::CallValueList(QStringList lines) {
    // Whole lines are compared, so of "K1A=NY" and "k1a=CT" the second sorts first and CT is kept.
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QString call = line.left(equals).trimmed().toUpper();
        if (!call.isEmpty() && !values_.contains(call))
            values_.insert(call, line.mid(equals + 1).trimmed());
    }
}

std::optional<QString> CallValueList::Value(const QString& call) const {
    const auto found = values_.constFind(call.trimmed().toUpper());
    if (found == values_.constEnd())
        return std::nullopt;
    return *found;
}
