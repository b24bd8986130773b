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

// The reverse: the view's index of an index of the innermost model behind
// viewModel, mapped up through every proxy; invalid when a proxy hides the row.
inline QModelIndex ViewIndexOf(const QAbstractItemModel* viewModel, const QModelIndex& sourceIndex) {
    QList<const QAbstractProxyModel*> proxies;
    for (const QAbstractItemModel* model = viewModel; const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model);
         model = proxy->sourceModel())
        proxies.prepend(proxy);
    QModelIndex index = sourceIndex;
    for (const QAbstractProxyModel* proxy : proxies)
        index = proxy->mapFromSource(index);
    return index;
}
