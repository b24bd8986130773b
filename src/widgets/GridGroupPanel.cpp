/*
 * Puts a group choice above a grid and routes the grid's rows through the Rows proxy. The column
 * box holds the chosen column, and GroupBy passes it to the proxy and sorts the grid by it. When
 * the proxy reports changed groups, the header rows are spanned anew.
 */
#include "widgets/GridGroupPanel.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>

GridGroupPanel::GridGroupPanel(QTableView& grid, QWidget* parent)
    : QWidget(parent), Caption(QStringLiteral("Group by:"), this), GroupColumn(this), grid_(&grid) {
    setObjectName(grid.objectName() + QStringLiteral("GroupPanel"));
    GroupColumn.setObjectName(QStringLiteral("GroupColumn"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(&Caption);
    row->addWidget(&GroupColumn);
    row->addStretch(1);
    hide();
    // The signal comes only from a choice by the user, so GroupBy can set the box without calling
    // itself.
    connect(&GroupColumn, &QComboBox::activated, this, [this](int index) {
        GroupBy(GroupColumn.itemData(index).toInt());
    });
    connect(&Rows, &GroupRowsProxy::GroupsChanged, this, &GridGroupPanel::SpanHeaderRows);
    if (QAbstractItemModel* model = grid.model())
        SetSourceModel(model);
}

void GridGroupPanel::SetSourceModel(QAbstractItemModel* source) {
    Rows.setSourceModel(source);
    if (grid_)
        grid_->setModel(&Rows);
    // A model that reloads its rows loses their order; the groups are sorted again.
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        if (GroupedColumn() >= 0)
            GroupBy(GroupedColumn());
    });
}

void GridGroupPanel::SpanHeaderRows() {
    if (!grid_)
        return;
    // Spans belong to row numbers, not to rows, so old ones would stay on whatever row has moved
    // there.
    grid_->clearSpans();
    const int columns = Rows.columnCount();
    for (int row = 0; columns > 1 && Rows.GroupColumn() >= 0 && row < Rows.rowCount(); ++row) {
        if (Rows.IsGroupRow(row))
            grid_->setSpan(row, 0, 1, columns);
    }
}

void GridGroupPanel::FillColumns() {
    // Read before the clearing, which would lose the choice.
    const int grouped = GroupedColumn();
    GroupColumn.clear();
    GroupColumn.addItem(QStringLiteral("(none)"), -1);
    const QAbstractItemModel* model = grid_ ? grid_->model() : nullptr;
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString caption = model->headerData(column, Qt::Horizontal).toString();
        if (!caption.trimmed().isEmpty())
            GroupColumn.addItem(caption, column);
    }
    // findData gives -1 for a column that is not listed, and max turns that into 0, the "(none)"
    // entry.
    GroupColumn.setCurrentIndex(std::max(0, GroupColumn.findData(grouped)));
}

bool GridGroupPanel::Toggle() {
    if (isHidden())
        FillColumns();
    // isHidden reflects the panel's own setting even while its window is not on screen, which
    // isVisible would not.
    setVisible(isHidden());
    return !isHidden();
}

int GridGroupPanel::GroupedColumn() const {
    return GroupColumn.count() ? GroupColumn.currentData().toInt() : -1;
}

void GridGroupPanel::GroupBy(int column) {
    if (GroupColumn.count() == 0)
        FillColumns();
    // The box is set first because GroupedColumn reads the choice back from it.
    GroupColumn.setCurrentIndex(std::max(0, GroupColumn.findData(column)));
    Rows.SetGroupColumn(GroupedColumn());
    // Ending the grouping leaves the grid's last sort order and shown columns as they are.
    if (!grid_ || column < 0)
        return;
    // A hidden column still groups; it is shown so the operator sees the groups' values.
    grid_->setColumnHidden(column, false);
    grid_->setSortingEnabled(true);
    // Sorting brings equal values next to each other, so that each can form one group.
    grid_->sortByColumn(column, Qt::AscendingOrder);
}
