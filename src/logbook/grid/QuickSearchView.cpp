/*
 * Shows the contacts matching a typed call as a temporary view in date order. A bounded count
 * picks the way: few matches are read at once, while for many the latest rows appear first and the
 * full key list replaces them later, read on a worker thread or, failing that, from a timer on
 * this one. Each search has its own number, and a late list is shown only if its number is still
 * current and pending_ is set.
 */
#include "logbook/grid/QuickSearchView.h"

#include "data/log/LogTableQuery.h"
#include "data/log/QuickSearchCondition.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

QuickSearchView::QuickSearchView(LogGridView& grid, QObject* parent) : QObject(parent), grid_(grid) {
    connect(&reading_, &QFutureWatcher<FullList>::finished, this, [this] { ShowFullList(reading_.result()); });
}

// A running read cannot be cancelled, so destruction blocks until it ends.
QuickSearchView::~QuickSearchView() {
    reading_.waitForFinished();
}

// Raising the number makes lists still being read stale; the view on screen is not touched.
void QuickSearchView::Cancel() {
    ++search_;
    pending_ = false;
}

bool QuickSearchView::Show(const QString& text) {
    Cancel();
    const LogCondition condition = QuickSearchCondition::BaseCallStartsWith(text);
    const LogSortOrder order = LogSortOrder::DateOrder();
    LogGridModel* model = grid_.LogModel();
    if (!model || !model->Query())
        return false;
    LogTableQuery query(model->Query()->ConnectionName(), model->Query()->TableName(), {});
    int matches = 0;
    // Counting one past the limit is enough to decide: with a limit of 500, a count of 501 means
    // too many, whatever the true total.
    if (!query.CountUpTo(condition, ReadAtOnce + 1, matches)) {
        emit Failed(query.LastError());
        return false;
    }
    if (matches <= ReadAtOnce) {
        if (!model->OpenView(condition, order, true)) {
            emit Failed(model->LastError());
            return false;
        }
        grid_.GoLast();
        emit Completed();
        return true;
    }
    std::vector<qint64> latest;
    // The walking-dates condition serves only this read; the view and the full read use the plain
    // one.
    if (!query.ReadLastKeys(QuickSearchCondition::BaseCallStartsWithWalkingDates(text), order, FirstRows,
                            latest)) {
        emit Failed(query.LastError());
        return false;
    }
    model->ShowView(std::move(latest), condition, order, true);
    grid_.GoLast();
    // Kept for the full read, which starts after this and must match the rows already shown.
    condition_ = condition;
    order_ = order;
    pending_ = true;
    const QString file = query.FileForReadBeside();
    if (!file.isEmpty()) {
        ReadFullListBeside(file);
        return true;
    }
    // Read here, once the first screen is painted.
    QTimer::singleShot(0, this, [this, search = search_] {
        // Another search or a Cancel came in before the timer fired.
        if (search != search_)
            return;
        FullList list{search, {}, {}, false};
        if (LogGridModel* shown = grid_.LogModel(); shown && shown->Query()) {
            LogTableQuery here(shown->Query()->ConnectionName(), shown->Query()->TableName(), {});
            list.Ok = here.ReadKeys(condition_, order_, list.Keys);
            list.Error = here.LastError();
        }
        ShowFullList(std::move(list));
    });
    return true;
}

void QuickSearchView::ReadFullListBeside(const QString& file) {
    // An older read still running is left to end on its own; its list is dropped.
    const auto query = std::make_shared<LogTableQuery>(grid_.LogModel()->Query()->ConnectionName(),
                                                       grid_.LogModel()->Query()->TableName(), QStringList());
    // The worker gets copies and a shared query, so it does not touch members that a newer search
    // may change meanwhile.
    reading_.setFuture(QtConcurrent::run([query, file, condition = condition_, order = order_, search = search_] {
        FullList list;
        list.Search = search;
        list.Ok = query->ReadKeysBeside(file, condition, order, list.Keys, list.Error);
        return list;
    }));
}

void QuickSearchView::ShowFullList(FullList list) {
    if (list.Search != search_ || !pending_)
        return;
    pending_ = false;
    LogGridModel* model = grid_.LogModel();
    if (!model)
        return;
    // On failure the first rows stay on screen.
    if (!list.Ok) {
        emit Failed(list.Error);
        return;
    }
    // Read just before the swap, since the user may have moved while the list was being read.
    const qint64 current = grid_.CurrentKey();
    model->ShowView(std::move(list.Keys), condition_, order_, true);
    if (current < 0 || !grid_.GoToKey(current))
        grid_.GoLast();
    emit Completed();
}
