#pragma once

#include "widgets/GroupRowsProxy.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QWidget>

class QTableView;

// The group panel above a spot grid: the operator picks a column and the
// grid keeps its rows together by that column's values, a header row over
// each group, with the column shown. Hidden until the panel is asked for.
// The grid shows Rows, which stands over the grid's own model.
class GridGroupPanel : public QWidget {
    Q_OBJECT
public:
    explicit GridGroupPanel(QTableView& grid, QWidget* parent = nullptr);

    QLabel Caption;
    QComboBox GroupColumn; // first entry: no grouping
    GroupRowsProxy Rows;

    // The grid's rows come from source, through Rows.
    void SetSourceModel(QAbstractItemModel* source);
    // Shows the panel when hidden and hides it when shown; true when it is shown now.
    bool Toggle();
    // The model column the rows are grouped by; -1 for none.
    int GroupedColumn() const;
    void GroupBy(int column);

private:
    void FillColumns();
    // Each group's header row spans the whole row.
    void SpanHeaderRows();

    QPointer<QTableView> grid_;
};
