#include "widgets/GroupRowsProxy.h"

#include <QFont>
#include <QMap>

#include <algorithm>

namespace {

// Group values in ascending order: numbers (band MHz texts) by value, before texts.
bool GroupValueLess(const QString& left, const QString& right) {
    bool leftNumber = false;
    bool rightNumber = false;
    const double l = left.toDouble(&leftNumber);
    const double r = right.toDouble(&rightNumber);
    if (leftNumber && rightNumber)
        return l < r;
    if (leftNumber != rightNumber)
        return leftNumber;
    return left.compare(right, Qt::CaseInsensitive) < 0;
}

} // namespace

GroupRowsProxy::GroupRowsProxy(QObject* parent) : QAbstractProxyModel(parent) {}

void GroupRowsProxy::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    QAbstractProxyModel::setSourceModel(source);
    ConnectSource();
    Rebuild();
    endResetModel();
    emit GroupsChanged();
}

void GroupRowsProxy::ConnectSource() {
    QAbstractItemModel* source = sourceModel();
    if (!source)
        return;
    // Without groups rows come and go one to one; with groups the headers move too,
    // so the shown rows are laid out again.
    connections_ << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                            [this](const QModelIndex&, int first, int last) {
                                if (Grouped())
                                    BeginChange();
                                else
                                    beginInsertRows({}, first, last);
                            });
    connections_ << connect(source, &QAbstractItemModel::rowsInserted, this, [this] {
        if (Grouped())
            EndChange();
        else
            endInsertRows();
    });
    connections_ << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                            [this](const QModelIndex&, int first, int last) {
                                if (Grouped())
                                    BeginChange();
                                else
                                    beginRemoveRows({}, first, last);
                            });
    connections_ << connect(source, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (Grouped())
            EndChange();
        else
            endRemoveRows();
    });
    connections_ << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &GroupRowsProxy::BeginChange);
    connections_ << connect(source, &QAbstractItemModel::modelReset, this, &GroupRowsProxy::EndChange);
    connections_ << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, &GroupRowsProxy::BeginChange);
    connections_ << connect(source, &QAbstractItemModel::rowsMoved, this, &GroupRowsProxy::EndChange);
    connections_ << connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, &GroupRowsProxy::BeginChange);
    connections_ << connect(source, &QAbstractItemModel::columnsInserted, this, &GroupRowsProxy::EndChange);
    connections_ << connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, &GroupRowsProxy::BeginChange);
    connections_ << connect(source, &QAbstractItemModel::columnsRemoved, this, &GroupRowsProxy::EndChange);
    connections_ << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
                            &GroupRowsProxy::SourceLayoutAboutToChange);
    connections_ << connect(source, &QAbstractItemModel::layoutChanged, this, &GroupRowsProxy::SourceLayoutChanged);
    connections_ << connect(source, &QAbstractItemModel::dataChanged, this, &GroupRowsProxy::SourceDataChanged);
    connections_ << connect(source, &QAbstractItemModel::headerDataChanged, this,
                            &QAbstractItemModel::headerDataChanged);
}

void GroupRowsProxy::BeginChange() {
    beginResetModel();
}

void GroupRowsProxy::EndChange() {
    Rebuild();
    endResetModel();
    emit GroupsChanged();
}

void GroupRowsProxy::SetGroupColumn(int column) {
    if (column == column_)
        return;
    BeginChange();
    column_ = column;
    EndChange();
}

void GroupRowsProxy::Rebuild() {
    rows_.clear();
    shownOfSource_.clear();
    groupValues_.clear();
    groupSizes_.clear();
    if (!Grouped())
        return;
    const QAbstractItemModel& source = *sourceModel();
    const int count = source.rowCount();
    QMap<QString, QList<int>> members;
    for (int row = 0; row < count; ++row)
        members[source.index(row, column_).data().toString()] << row;
    groupValues_ = members.keys();
    std::stable_sort(groupValues_.begin(), groupValues_.end(), GroupValueLess);
    rows_.reserve(count + groupValues_.size());
    shownOfSource_.resize(count);
    for (int group = 0; group < groupValues_.size(); ++group) {
        const QList<int>& inGroup = members.value(groupValues_.at(group));
        rows_ << -1 - group;
        groupSizes_ << int(inGroup.size());
        for (const int row : inGroup) {
            shownOfSource_[row] = int(rows_.size());
            rows_ << row;
        }
    }
}

bool GroupRowsProxy::IsGroupRow(int row) const {
    return Grouped() && row >= 0 && row < rows_.size() && rows_.at(row) < 0;
}

QModelIndex GroupRowsProxy::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GroupRowsProxy::parent(const QModelIndex&) const {
    return {};
}

QModelIndex GroupRowsProxy::sibling(int row, int column, const QModelIndex&) const {
    return index(row, column);
}

int GroupRowsProxy::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !sourceModel())
        return 0;
    return Grouped() ? int(rows_.size()) : sourceModel()->rowCount();
}

int GroupRowsProxy::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !sourceModel())
        return 0;
    return sourceModel()->columnCount();
}

bool GroupRowsProxy::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex GroupRowsProxy::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this || !sourceModel())
        return {};
    if (!Grouped())
        return sourceModel()->index(proxyIndex.row(), proxyIndex.column());
    const int row = rows_.value(proxyIndex.row(), -1);
    return row < 0 ? QModelIndex() : sourceModel()->index(row, proxyIndex.column());
}

QModelIndex GroupRowsProxy::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    if (!Grouped())
        return index(sourceIndex.row(), sourceIndex.column());
    const int row = shownOfSource_.value(sourceIndex.row(), -1);
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QVariant GroupRowsProxy::data(const QModelIndex& index, int role) const {
    if (!IsGroupRow(index.row()))
        return role == GroupHeaderRole ? QVariant(false) : QAbstractProxyModel::data(index, role);
    const int group = -1 - rows_.at(index.row());
    switch (role) {
    case GroupHeaderRole:
        return true;
    case Qt::DisplayRole:
        if (index.column() != 0)
            return {};
        return QStringLiteral("%1: %2 (%3)")
            .arg(sourceModel()->headerData(column_, Qt::Horizontal).toString(), groupValues_.at(group))
            .arg(groupSizes_.at(group));
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

Qt::ItemFlags GroupRowsProxy::flags(const QModelIndex& index) const {
    if (IsGroupRow(index.row()))
        return Qt::ItemIsEnabled;
    return QAbstractProxyModel::flags(index);
}

QVariant GroupRowsProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!sourceModel())
        return {};
    // Columns are the source's one to one, whatever the first row is.
    if (orientation == Qt::Horizontal)
        return sourceModel()->headerData(section, orientation, role);
    const QModelIndex source = mapToSource(index(section, 0));
    return source.isValid() ? sourceModel()->headerData(source.row(), orientation, role) : QVariant();
}

void GroupRowsProxy::sort(int column, Qt::SortOrder order) {
    if (sourceModel())
        sourceModel()->sort(column, order);
}

void GroupRowsProxy::SourceLayoutAboutToChange() {
    emit layoutAboutToBeChanged();
    layoutShown_ = persistentIndexList();
    layoutSource_.clear();
    layoutSource_.reserve(layoutShown_.size());
    for (const QModelIndex& shown : std::as_const(layoutShown_))
        layoutSource_ << QPersistentModelIndex(mapToSource(shown));
}

void GroupRowsProxy::SourceLayoutChanged() {
    Rebuild();
    QModelIndexList moved;
    moved.reserve(layoutSource_.size());
    for (const QPersistentModelIndex& source : std::as_const(layoutSource_))
        moved << mapFromSource(source);
    changePersistentIndexList(layoutShown_, moved);
    layoutShown_.clear();
    layoutSource_.clear();
    emit layoutChanged();
    emit GroupsChanged();
}

void GroupRowsProxy::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles) {
    if (!Grouped()) {
        emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
        return;
    }
    if (column_ >= topLeft.column() && column_ <= bottomRight.column()) {
        // A row may have changed its group.
        SourceLayoutAboutToChange();
        SourceLayoutChanged();
        return;
    }
    int first = rowCount();
    int last = -1;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const int shown = shownOfSource_.value(row, -1);
        if (shown < 0)
            continue;
        first = std::min(first, shown);
        last = std::max(last, shown);
    }
    if (last >= 0)
        emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
}
