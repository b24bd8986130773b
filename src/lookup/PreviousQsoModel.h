#pragma once

#include "logbook/grid/QslCellStyle.h"
#include "logbook/grid/QslColorSettings.h"
#include "lookup/PreviousQso.h"

#include <QAbstractTableModel>

#include <vector>

// The rows of the previous-contacts grid: the earlier contacts of the entered
// station, coloured by their QSL state like the log grid. A click on a header
// sorts by that column.
class PreviousQsoModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString Field;
        QString Title;
        bool Flag = false; // a Yes/No value shown as a check box
        bool HiddenByDefault = false;
    };
    // The grid's columns, shown ones first.
    static const QList<Column>& Columns();

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<PreviousQso> rows);
    void Clear() { SetRows({}); }
    const std::vector<PreviousQso>& Rows() const { return rows_; }
    const PreviousQso* RowAt(int row) const;

    // The QSL colours over the grid's background and text colours (COLORREF; text -1 for none).
    void SetColorSettings(const QslColorSettings& settings, int gridColorRef, int textColorRef = -1);

    // The column's text for one row.
    static QString Text(const PreviousQso& row, const QString& field);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::vector<PreviousQso> rows_;
    QslColorSettings colors_;
    QslCellStyle style_{QslColorSettings(), 16777215};
};
