#pragma once

#include <QObject>
#include <QTimer>

#include <array>

// The CQ marks of the receive tabs: a channel's mark shows from the first
// "CQ" heard on it and goes 30 s later; a further "CQ" meanwhile does not
// prolong it.
class CqMarkTimers : public QObject {
    Q_OBJECT
public:
    static constexpr int kChannels = 9;
    explicit CqMarkTimers(int intervalMs = 30000, QObject* parent = nullptr);

    // True when the mark is new; a channel without a tab has none.
    bool Mark(int channel);
    bool IsMarked(int channel) const;
    void ClearAll();

signals:
    void MarkChanged(int channel, bool shown);

private:
    std::array<QTimer, kChannels> timers_;
};
