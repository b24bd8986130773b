/*
 * Turns header clicks, keys and jumps to a contact into calls on the LogGridModel, then puts the
 * focus back on a row. A sort or a reopen changes the row numbers, so the focused contact is
 * remembered by key and looked up again afterwards, with the last row as fallback. Rows added at
 * the end take a cheaper path: the model's announcement sets appending_, and the vertical header's
 * count change uses it up. SetLogModel comes before the rest; without a model the moves do nothing
 * and key lookups give -1.
 */
#include "logbook/grid/LogGridView.h"

#include "logbook/grid/LogGridModel.h"
#include "widgets/GridViewHeader.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>
#include <utility>

LogGridView::LogGridView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // the header click sorts through the model's own order
    setWordWrap(false);
    setGridStyle(Qt::SolidLine);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Fixed row heights keep a million rows cheap for the header.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height follows the font: a font 16 pixels high gives rows of 22.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &LogGridView::SortByColumn);
    // A row count change lays the whole view out again and repaints every
    // row; rows added below the last one (a saved contact) need neither.
    const bool taken = disconnect(verticalHeader(), &QHeaderView::sectionCountChanged, this,
                                  &LogGridView::rowCountChanged) ||
                       disconnect(verticalHeader(), SIGNAL(sectionCountChanged(int, int)), this,
                                  SLOT(rowCountChanged(int, int)));
    // The base connection may exist in pointer or in string form, so both are tried above. If
    // neither could be removed, the base slot stays in charge and ours is left out, so no count
    // change is handled twice.
    if (taken)
        connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &LogGridView::RowCountChanged);
}

// Takes the place of the base slot for the vertical header's count changes. The flag is cleared in
// the same step that reads it, so one announced append covers one count change; resets, removals
// and inserts between rows go to the base slot.
void LogGridView::RowCountChanged(int oldCount, int newCount) {
    if (!std::exchange(appending_, false) || newCount <= oldCount) {
        rowCountChanged(oldCount, newCount);
        return;
    }
    // The rows above keep their places. The scroll range grows; a view shown
    // up to its last row may be placed anew, and what it shows moves with it.
    const int offset = verticalHeader()->offset();
    // This may shift the header's offset. If it goes from 1000 to 1022, moved is -22 and the
    // painted content is scrolled up by 22 pixels instead of being painted again.
    updateGeometries();
    if (const int moved = offset - verticalHeader()->offset(); moved != 0)
        viewport()->scroll(0, moved);
    // Only the strip from the first new row down is repainted. With 10 old rows of 22 pixels and
    // no scrolling, top is 220, so a viewport 600 high repaints its lower 380 pixels; new rows
    // below the viewport repaint nothing.
    const int top = std::max(rowViewportPosition(oldCount), 0);
    if (top < viewport()->height())
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

// setModel has to run before the connections: it creates the selection model used below, and it
// lets the header connect to the row signals ahead of the lambdas here.
void LogGridView::SetLogModel(LogGridModel* model) {
    model_ = model;
    setModel(model);
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        setColumnHidden(column, model->Column(column).HiddenByDefault);
    GridViewHeader::FitSectionsToTitles(*horizontalHeader());
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex& parent, int first) {
                // The signal comes before the rows are in, so rowCount() is still the old count:
                // with 500 rows, first is 500 for an append and less for an insert further up.
                appending_ = !parent.isValid() && first == model_->rowCount();
            });
    // The header has already handled this signal, so the flag was still set during its count
    // change. Clearing it here keeps it from leaking into a later, unrelated change.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { appending_ = false; });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    // Every new view (sort, filter, full log) shows its order in the header.
    connect(model, &QAbstractItemModel::modelReset, this, &LogGridView::ShowSortIndicator);
    // The model may have been opened before it was attached, so its order is shown without waiting
    // for a reset.
    ShowSortIndicator();
}

// When the current index is cleared its row is -1, and listeners get -1 for both key and row.
void LogGridView::OnCurrentChanged(const QModelIndex& current) {
    emit CurrentKeyChanged(model_ ? model_->KeyAt(current.row()) : -1, current.row());
}

// Rows out of range are ignored, so GoLast on an empty view, which asks for row -1, does nothing.
void LogGridView::GoToRow(int row) {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    // Staying in the current column avoids a sideways jump. Without a current cell the column at
    // the first visual position is taken, which need not be column 0 once columns have been moved.
    const int column =
        currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
    const QModelIndex target = model_->index(row, std::max(column, 0));
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void LogGridView::resizeEvent(QResizeEvent* event) {
    // The contact shown before a lower view (a dragged splitter, a smaller window) stays in it.
    const QModelIndex current = currentIndex();
    // The viewport already has its new size here, so adding the lost height gives the old one
    // back: shrinking from 600 to 450 makes lower 150, and a row ending at 520 still counts as
    // shown. The row's place is measured before the base handler can change the layout.
    const int lower = event->oldSize().height() - event->size().height();
    const QRect row = current.isValid() ? visualRect(current) : QRect();
    const bool wasShown = row.isValid() && row.top() >= 0 && row.bottom() < viewport()->height() + lower;
    QTableView::resizeEvent(event);
    if (wasShown && lower > 0)
        scrollTo(current);
}

void LogGridView::GoFirst() {
    GoToRow(0);
}

void LogGridView::GoLast() {
    if (model_)
        GoToRow(model_->rowCount() - 1);
}

bool LogGridView::GoToKey(qint64 key) {
    const int row = model_ ? model_->RowOfKey(key) : -1;
    if (row < 0)
        return false;
    GoToRow(row);
    return true;
}

qint64 LogGridView::CurrentKey() const {
    return model_ && currentIndex().isValid() ? model_->KeyAt(currentIndex().row()) : -1;
}

QList<qint64> LogGridView::SelectedKeys() const {
    QList<qint64> keys;
    if (!model_)
        return keys;
    // Walk the selection ranges, not selectedRows(): "select all" on a big log is one range.
    QList<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        ranges.append({range.top(), range.bottom()});
    // Sorted by top row, overlapping ranges yield each row once: 2 to 5 and 4 to 8 give rows 2 to
    // 5, then next is 6 and the second range adds only 6 to 8.
    std::sort(ranges.begin(), ranges.end());
    int next = 0;
    for (const auto& [top, bottom] : ranges) {
        for (int row = std::max(top, next); row <= bottom; ++row)
            keys << model_->KeyAt(row);
        next = std::max(next, bottom + 1);
    }
    return keys;
}

void LogGridView::SortByColumn(int column) {
    if (!model_ || !model_->IsSortable(column))
        return;
    // Read before sorting, because the current index does not survive the model's reset.
    const qint64 focused = CurrentKey();
    if (!model_->SortByColumn(column)) {
        emit SortFailed(model_->LastError());
        return;
    }
    if (!GoToKey(focused))
        GoLast();
}

// A full view returns at once, so its focus and scroll position stay untouched.
void LogGridView::ReopenLogTable() {
    if (!model_ || !model_->IsTemporaryView())
        return;
    const qint64 focused = CurrentKey();
    if (!model_->ReopenLogTable()) {
        emit SortFailed(model_->LastError());
        return;
    }
    if (!GoToKey(focused))
        GoLast();
}

void LogGridView::ShowSortIndicator() {
    if (!model_)
        return;
    const LogSortOrder& order = model_->SortOrder();
    // The header can mark one column only, so an order with no key or several keys hides the
    // arrow.
    const int column = order.Keys.size() == 1 ? model_->ColumnOf(order.Keys.first().Column) : -1;
    // Sorting is disabled on the view, so setting the indicator only draws it and does not sort
    // again.
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        horizontalHeader()->setSortIndicator(column, order.Keys.first().Ascending ? Qt::AscendingOrder
                                                                                  : Qt::DescendingOrder);
}

QByteArray LogGridView::SaveLayout() const {
    return horizontalHeader()->saveState();
}

// An empty layout is refused up front, leaving the header as it is.
bool LogGridView::RestoreLayout(const QByteArray& layout) {
    return !layout.isEmpty() && horizontalHeader()->restoreState(layout);
}

bool LogGridView::StartsQuickSearch(QChar character) {
    const char16_t code = character.unicode();
    if (code == u'/' || (code >= u'0' && code <= u'9'))
        return true;
    if ((code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z'))
        return true;
    // А to я are one block, U+0410 to U+044F; Ё and ё lie outside it.
    return code >= 0x0410 && code <= 0x044F;
}

void LogGridView::keyPressEvent(QKeyEvent* event) {
    // Dropping the keypad flag makes keypad digits and Enter act like those of the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // With a modifier held, such as Ctrl+Home, these keys skip the switch and reach the base
    // class.
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Home:
            GoFirst();
            return;
        case Qt::Key_End:
            GoLast();
            return;
        case Qt::Key_Delete:
            emit DeleteRequested();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit EditRequested();
            return;
        case Qt::Key_Backspace:
            emit QuickSearchBackspace();
            return;
        default:
            break;
        }
    }
    const QString text = event->text();
    // Shift is allowed so that capitals start a search too; Ctrl and Alt combinations go on to the
    // base class, as do arrow keys, which carry no text.
    if (text.size() == 1 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && text.at(0).isPrint()) {
        if (StartsQuickSearch(text.at(0))) {
            emit QuickSearchTyped(text.at(0));
            GoLast();
            setFocus();
        }
        return; // other printable keys do nothing here
    }
    QTableView::keyPressEvent(event);
}

void LogGridView::keyboardSearch(const QString&) {
    // Searching the view would read every row of the log; the quick search runs in SQL instead.
}
