#pragma once

#include <QAbstractProxyModel>
#include <QModelIndex>

// The index of the innermost model behind a view's index, through every
// proxy between them (filter, sort, group rows); invalid for a row that only
// a proxy shows (a group's header row).
inline QModelIndex SourceIndexOf(QModelIndex index) {
    while (index.isValid()) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
        if (!proxy)
            break;
        index = proxy->mapToSource(index);
    }
    return index;
}
