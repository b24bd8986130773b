#pragma once

#include "data/log/LogCondition.h"
#include "data/log/LogSortOrder.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <vector>

class LogGridView;

// The quick search's rows in the log grid, quick on a log of any size: a
// search with few matches is read at once; with more, the latest screenful
// is shown at once (the grid on its last row) and the full list of matches,
// with their count, follows from a read on a connection and thread of its
// own, so typing goes on meanwhile. Where the log cannot be read beside the
// program's connection, the full list is read once the event loop has run.
// A newer search or Cancel drops a read still running. The grid keeps the
// contact it is on when the full list arrives.
class QuickSearchView : public QObject {
    Q_OBJECT
public:
    explicit QuickSearchView(LogGridView& grid, QObject* parent = nullptr);
    ~QuickSearchView() override;

    // Matches up to this many are read in one step.
    int ReadAtOnce = 2000;
    // The rows shown first when there are more.
    int FirstRows = 200;

    // Shows the contacts whose base call begins with text, in date order, as
    // a temporary view; false after an error (Failed).
    bool Show(const QString& text);
    void Cancel();
    // Whether the full list of the last search is still being read.
    bool Pending() const { return pending_; }

signals:
    // The full list of matches is shown.
    void Completed();
    void Failed(const QString& error);

private:
    struct FullList {
        quint64 Search = 0;
        std::vector<qint64> Keys;
        QString Error;
        bool Ok = false;
    };
    void ReadFullListBeside(const QString& file);
    void ShowFullList(FullList list);

    LogGridView& grid_;
    QFutureWatcher<FullList> reading_;
    quint64 search_ = 0; // which search a full list belongs to
    LogCondition condition_;
    LogSortOrder order_;
    bool pending_ = false;
};
