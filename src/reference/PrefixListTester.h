#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Tries the alternatives of a country or province prefix list against a call,
// each anchored at the start of the cleaned call (case-sensitive).
class PrefixListTester {
public:
    using CallCleaner = std::function<bool(QString&)>;

    explicit PrefixListTester(CallCleaner cleaner);

    // The call as the look-up sees it, or the text as typed when cleaning fails.
    QString CleanedCall(const QString& text) const;
    // Whether one alternative matches `cleanedCall`; an invalid expression matches nothing.
    static bool Matches(const QString& alternative, const QString& cleanedCall);
    // One flag per alternative, in order.
    std::vector<bool> Test(const QStringList& alternatives, const QString& cleanedCall) const;

private:
    CallCleaner cleaner_;
};
