#pragma once

#include <QList>

class QAbstractItemView;
class QHeaderView;

// The column header of a table or tree view: the one part of a grid that holds
// its column layout (order, widths, hidden columns).
namespace GridViewHeader {

// Null for a view that is neither a QTableView nor a QTreeView.
QHeaderView* Of(const QAbstractItemView* view);

// Model columns of the shown columns in their on-screen order.
QList<int> VisibleColumns(const QHeaderView& header);

} // namespace GridViewHeader
