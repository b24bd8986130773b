#pragma once

#include "data/log/LogConfig.h"
#include "widgets/ColumnTitles.h"

#include <QAbstractTableModel>
#include <QList>

// The logs of the log list as the logs configuration lists them: description
// and log set, one row per log in the order they were added.
class LogListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LogNameColumn, LogSetColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(QList<LogConfig> rows);
    void SetRow(int row, const LogConfig& config);
    const LogConfig& Row(int row) const { return rows_.at(row); }
    // The row of the log with that index or (ignoring case) that name; -1 when none.
    int FindIndex(qint64 index) const;
    int FindName(const QString& logName) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The window's language sets the column titles.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    QList<LogConfig> rows_;
    ColumnTitles titles_{{QStringLiteral("Description"), QStringLiteral("Log set")}};
};
