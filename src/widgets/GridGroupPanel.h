#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QWidget>

class QTableView;

// The group panel above a spot grid: the operator picks a column and the
// grid keeps its rows together by that column's values: sorted by it, with
// the column shown. Hidden until the panel is asked for.
class GridGroupPanel : public QWidget {
    Q_OBJECT
public:
    explicit GridGroupPanel(QTableView& grid, QWidget* parent = nullptr);

    QLabel Caption;
    QComboBox GroupColumn; // first entry: no grouping

    // Shows the panel when hidden and hides it when shown; true when it is shown now.
    bool Toggle();
    // The model column the rows are grouped by; -1 for none.
    int GroupedColumn() const;
    void GroupBy(int column);

private:
    void FillColumns();

    QPointer<QTableView> grid_;
};
