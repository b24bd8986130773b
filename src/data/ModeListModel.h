#pragma once

#include <QSqlTableModel>

// The mode list (Modes of logs.mdb) as an editable model; Hide shows as a
// check box and is stored as -1 for hidden, 0 otherwise.
class ModeListModel : public QSqlTableModel {
    Q_OBJECT
public:
    explicit ModeListModel(const QSqlDatabase& logs, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool IsHide(const QModelIndex& index) const { return index.column() == hide_; }
    int hide_ = -1;
    bool writingHide_ = false;
};
