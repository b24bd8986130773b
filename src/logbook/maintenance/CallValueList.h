#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// A work list of lines "call=value" (the RDA district list, a state file),
// looked up by call ignoring case. When a call has several lines, the first
// of them in sorted order wins.
class CallValueList {
public:
    CallValueList() = default;
    // Lines without "=" or without a call are skipped.
    explicit CallValueList(QStringList lines);

    std::optional<QString> Value(const QString& call) const;
    int Count() const { return static_cast<int>(values_.size()); }
    bool IsEmpty() const { return values_.isEmpty(); }

private:
    QHash<QString, QString> values_;
};
