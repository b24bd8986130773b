/*
 * Cleans a typed call through the injected cleaner, then tries each alternative on it separately,
 * so the flags come back in the order of the list.
 */
#include "reference/PrefixListTester.h"

#include <QRegularExpression>

PrefixListTester::PrefixListTester(CallCleaner cleaner) : cleaner_(std::move(cleaner)) {}

QString PrefixListTester::CleanedCall(const QString& text) const {
    // The cleaner edits its argument in place, so it works on a copy; after a failure the
    // untouched text is returned, not a half-cleaned one.
    QString cleaned = text;
    if (!cleaner_ || !cleaner_(cleaned))
        return text;
    return cleaned;
}

// Expects one alternative, already split at "|": "^" binds only to the first branch of an
// expression.
bool PrefixListTester::Matches(const QString& alternative, const QString& cleanedCall) {
    // Same anchoring as the country table's prefix lists: "^" before the alternative.
    const QRegularExpression expression('^' + alternative);
    return expression.isValid() && expression.match(cleanedCall).hasMatch();
}

std::vector<bool> PrefixListTester::Test(const QStringList& alternatives, const QString& cleanedCall) const {
    std::vector<bool> result;
    result.reserve(static_cast<size_t>(alternatives.size()));
    for (const QString& alternative : alternatives)
        result.push_back(Matches(alternative, cleanedCall));
    return result;
}
