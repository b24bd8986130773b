#pragma once

#include <QStringList>

// The calls reported lately: each report adds call + "-1", the second call +
// "-2", so a call goes out at most twice while its entries are among the
// last 100; the oldest entry leaves first.
class PskReportHistory {
public:
    static constexpr int Capacity = 100;

    // Whether a report of the call goes out now; when it does, it is noted.
    bool Take(const QString& call);
    const QStringList& Entries() const { return entries_; }

private:
    QStringList entries_;
};
