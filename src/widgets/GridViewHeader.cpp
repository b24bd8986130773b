#include "widgets/GridViewHeader.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace GridViewHeader {

QHeaderView* Of(const QAbstractItemView* view) {
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return nullptr;
}

void FitSectionsToTitles(QHeaderView& header) {
    for (int logical = 0; logical < header.count(); ++logical) {
        const int wanted = header.sectionSizeHint(logical);
        if (wanted > header.sectionSize(logical))
            header.resizeSection(logical, wanted);
    }
}

QList<int> VisibleColumns(const QHeaderView& header) {
    QList<int> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            columns << logical;
    }
    return columns;
}

} // namespace GridViewHeader
