#pragma once

#include <QStringList>

// The calls decoded lately that the PSK Reporter may hear of: the last ten
// distinct ones. A call is reported only when it is decoded again while it
// is still among them, so one garbled decode never reaches the reporter.
class PskReportCandidates {
public:
    static constexpr int kKept = 10;
    // True when the call was already a candidate and is to be reported now.
    bool Collect(const QString& call);
    const QStringList& Calls() const { return calls_; }

private:
    QStringList calls_;
};
