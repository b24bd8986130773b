#pragma once

#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>

// The rows of a flat table kept together by one column's values: a header
// row ("Band: 14 (3)") before each group, groups in ascending order of their
// value (numbers by value), the source's own order inside a group. Without a
// group column the rows pass through unchanged.
class GroupRowsProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    // True on every cell of a group's header row.
    static constexpr int GroupHeaderRole = Qt::UserRole + 900;

    explicit GroupRowsProxy(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    // -1: no grouping.
    void SetGroupColumn(int column);
    int GroupColumn() const { return column_; }
    bool IsGroupRow(int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorting is the source's: the groups keep its order inside them.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The header rows moved (the view spans them over the row).
    void GroupsChanged();

private:
    bool Grouped() const { return column_ >= 0 && sourceModel(); }
    void Rebuild();
    void ConnectSource();
    void BeginChange();
    void EndChange();
    void SourceLayoutAboutToChange();
    void SourceLayoutChanged();
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    int column_ = -1;
    // Per shown row: the source row, or -1 - g for the header of group g.
    QList<int> rows_;
    QList<int> shownOfSource_;
    QStringList groupValues_;
    QList<int> groupSizes_;
    QList<QMetaObject::Connection> connections_;
    // Across a source's layout change: the views' indexes and their source rows.
    QModelIndexList layoutShown_;
    QList<QPersistentModelIndex> layoutSource_;
};
