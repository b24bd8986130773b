#pragma once

#include <QList>

class QAbstractItemView;
class QHeaderView;

// The column header of a table or tree view: the one part of a grid that holds
// its column layout (order, widths, hidden columns).
namespace GridViewHeader {

// Null for a view that is neither a QTableView nor a QTreeView.
QHeaderView* Of(const QAbstractItemView* view);

// Widens each section narrower than its title, so no title is cut at both
// ends; wider sections keep their width.
void FitSectionsToTitles(QHeaderView& header);

// Model columns of the shown columns in their on-screen order.
QList<int> VisibleColumns(const QHeaderView& header);

} // namespace GridViewHeader
