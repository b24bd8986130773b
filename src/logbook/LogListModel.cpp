/*
 * Keeps a copy of the log configurations and shows two values of each as a read-only table.
 * SetRows replaces everything, SetRow changes one row in place, and the Find methods turn a log's
 * index or name into a row number for the other calls.
 */
#include "logbook/LogListModel.h"

void LogListModel::SetRows(QList<LogConfig> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// The row must already exist. Both columns are announced as changed, and selection and scroll
// position survive because the model is not reset.
void LogListModel::SetRow(int row, const LogConfig& config) {
    rows_[row] = config;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int LogListModel::FindIndex(qint64 logIndex) const {
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_.at(row).Index == logIndex)
            return row;
    }
    return -1;
}

int LogListModel::FindName(const QString& logName) const {
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_.at(row).LogName.compare(logName, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

int LogListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int LogListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    const LogConfig& row = rows_.at(index.row());
    return index.column() == LogNameColumn ? row.LogName : row.LogSet;
}

QVariant LogListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles_.Title(section);
}

// The titles live in titles_, which headerData reads back for horizontal headers.
bool LogListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    return titles_.Set(*this, section, orientation, value, role);
}
