#pragma once

#include "data/log/LogCondition.h"
#include "data/log/LogSortOrder.h"
#include "data/log/LogTableQuery.h"
#include "logbook/grid/LogGridColumn.h"
#include "logbook/grid/LogRowCache.h"
#include "logbook/grid/QslCellStyle.h"

#include <QAbstractTableModel>
#include <QHash>
#include <memory>
#include <vector>

// The log grid's data: one log table shown in an order and under a condition.
// Only the ordered list of row keys is read in full; rows are read a page at
// a time when the view asks for them and kept in a small cache, so a log of a
// million contacts opens and scrolls without loading every row.
//
// A view is either the full view (the whole log, or the filter's rows, in date
// order) or a temporary one (a column sort or a search); ReopenLogTable turns
// a temporary view back into the full log.
class LogGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The row's UnUsedIndex, for any column.
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit LogGridModel(QObject* parent = nullptr);
    ~LogGridModel() override;

    // Opens the full log of a table of an open connection, in date order. The
    // caller has checked the table name against the log list.
    bool Open(const QString& connectionName, const QString& tableName);
    void Close();
    bool IsOpen() const { return query_ != nullptr; }
    QString LastError() const { return lastError_; }

    // Shows the rows that meet the condition in the given order, rows read afresh.
    bool OpenView(const LogCondition& condition, const LogSortOrder& order, bool temporary);
    // Shows rows the caller read (keys of rows that meet the condition, in the order).
    void ShowView(std::vector<qint64> keys, const LogCondition& condition, const LogSortOrder& order,
                  bool temporary);
    // Back from a temporary view to the full log in date order; nothing for a full view.
    bool ReopenLogTable();
    bool IsTemporaryView() const { return temporary_; }
    // A caller that wants the next ReopenLogTable to read the log again marks the view temporary.
    void SetTemporaryView(bool temporary) { temporary_ = temporary; }
    const LogCondition& Condition() const { return condition_; }
    const LogSortOrder& SortOrder() const { return order_; }

    // The condition of the applied log filter, which a column sort keeps; empty without a filter.
    void SetFilterCondition(const LogCondition& condition) { filter_ = condition; }
    const LogCondition& FilterCondition() const { return filter_; }

    // Re-sorts by a column: ascending, or descending when it is already sorted
    // ascending by that column alone. Keeps the filter's condition. The
    // calculated QSL columns are not sortable.
    bool IsSortable(int column) const;
    bool SortByColumn(int column);

    // The row with this key was inserted or changed: it is put at its place in
    // the current order (or left out when it does not meet the view's
    // condition) without reading the key list again.
    bool RowSaved(qint64 key);
    // Rows changed by a bulk run: a few are put in place one by one, more by
    // reading the view once again.
    bool RowsSaved(const QList<qint64>& keys);

    qint64 KeyAt(int row) const;    // -1 outside the rows
    int RowOfKey(qint64 key) const; // -1 when not shown
    int ColumnOf(const QString& field) const;
    const LogGridColumn& Column(int column) const { return columns_.at(column); }

    // The row's CallSign, QSOBand, QSOMode, QSODate, QSOTime, QSOReportSent,
    // QSOReportRecived, OMName and OMQTH, each followed by "|".
    QString LastQsoLine(int row) const;
    // "QSO # <row number> Total <count> ", row numbers counted from 1.
    static QString RecordCounterText(int rowNumber, int total);

    void SetColorSettings(const QslColorSettings& settings);
    const QslColorSettings& ColorSettings() const { return colors_; }
    // The grid's own background colour (COLORREF), which the transparent colour
    // stands for, and its text colour (-1 for none).
    void SetGridColor(int colorRef, int textColorRef = -1);

    const LogTableQuery* Query() const { return query_.get(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const LogRow* RowAt(int row) const;
    void FetchPage(int row) const;
    QVariant FieldValue(const LogRow& row, const QString& field) const;
    bool FlagValue(const LogRow& row, const QString& field) const;
    QslRowFlags FlagsOf(const LogRow& row) const;
    QVariant DisplayValue(const LogRow& row, const LogGridColumn& column) const;
    int PlaceOf(qint64 key);
    void RepaintColors();

    QList<LogGridColumn> columns_;
    QStringList selected_;
    QHash<QString, int> valueIndex_;
    std::unique_ptr<LogTableQuery> query_;
    std::vector<qint64> keys_;
    std::vector<qint64> spareKeys_;
    qint64 maxKey_ = -1; // no shown key is larger
    mutable LogRowCache cache_;
    mutable QString lastError_;
    LogCondition condition_;
    LogSortOrder order_;
    LogCondition filter_;
    bool temporary_ = false;
    QslColorSettings colors_;
    int gridColor_ = 16777215;
    int gridTextColor_ = -1;
    QslCellStyle style_;
};
