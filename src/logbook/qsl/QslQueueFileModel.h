#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The lines of one print-queue file as rows of the named card fields. Each
// row keeps every field of its line as loaded, the unnamed positions and
// values of any length included, so a save changes only what was edited.
class QslQueueFileModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The column of a field name ("CallSign", "QSLinfo"); -1 for none.
    static int Column(const QString& name);
    static QStringList ColumnNames();

    void Load(const QStringList& lines);
    // Every row as a line of at least 33 fields.
    QStringList Lines() const;
    // The column's value of the row written into every row.
    void ApplyToAll(int column, int fromRow);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<QStringList> rows_;
};
