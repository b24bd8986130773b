#pragma once

#include "reference/ReferenceTableFile.h"

#include <QAbstractTableModel>
#include <QList>

// A grid's view of a reference table file: the columns of its grid in their
// order, with captions; read-only (rows change through the record dialogs).
class ReferenceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString Name;
        QString Caption;
        bool Hidden = false;
    };

    ReferenceTableModel(ReferenceTableFile& table, QList<Column> columns, QObject* parent = nullptr);

    // The grid columns of the editor and the pickers for each table.
    static QList<Column> GridColumns(ReferenceTableKind kind);

    ReferenceTableFile& Table() const { return table_; }
    const QList<Column>& Columns() const { return columns_; }
    int ColumnOf(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Call after the table's rows changed.
    void Refresh();

    // The first row whose column starts with text, ignoring case; -1 when none
    // (also for an empty text).
    int FindFirstStartingWith(const QString& column, const QString& text) const;
    // The first row whose column equals text exactly; -1 when none.
    int FindExact(const QString& column, const QString& text) const;

private:
    ReferenceTableFile& table_;
    QList<Column> columns_;
};
