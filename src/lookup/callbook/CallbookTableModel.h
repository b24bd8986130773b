#pragma once

#include "data/log/LocalCallbook.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

class SqlExecutor;

// The local call book as a grid, in the order of Call: the keys are read
// first, rows on demand, so a call book of any size opens at once. Rows
// marked checked are drawn on a light green.
class CallbookTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColCall, ColName, ColQTH, ColManager, ColGrid, ColState, ColNote, ColChecked, ColumnCount };

    explicit CallbookTableModel(const SqlExecutor& db, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reads the keys again (after writes); throws DatabaseError.
    void Reload();
    qint64 KeyAt(int row) const;
    // Row of the key, or -1.
    int RowOfKey(qint64 key) const;
    LocalCallbook::Row RowAt(int row) const;
    const LocalCallbook& Book() const { return book_; }

private:
    LocalCallbook book_;
    QList<qint64> keys_;
    mutable QHash<qint64, LocalCallbook::Row> cache_;
};
