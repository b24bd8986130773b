/*
 * Shows the table Modes with its Hide column as a check box. Reading turns the stored number into
 * a check state or a True/False text, and ticking the box writes -1 or 0 through the base class.
 * The column is checkable but not editable, except while the model itself writes it.
 */
#include "data/ModeListModel.h"

ModeListModel::ModeListModel(const QSqlDatabase& logs, QObject* parent) : QSqlTableModel(parent, logs) {
    setTable(QStringLiteral("Modes"));
    setEditStrategy(QSqlTableModel::OnRowChange);
    select();
    hide_ = fieldIndex(QStringLiteral("Hide"));
}

QVariant ModeListModel::data(const QModelIndex& index, int role) const {
    if (IsHide(index)) {
        // Every non-zero number counts as hidden, not just the -1 written here.
        const bool hidden = QSqlTableModel::data(index, Qt::EditRole).toInt() != 0;
        if (role == Qt::CheckStateRole)
            return hidden ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return hidden ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QSqlTableModel::data(index, role);
}

bool ModeListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (IsHide(index) && role == Qt::CheckStateRole) {
        // The column is not edited as text, only through its check box.
        writingHide_ = true;
        const bool written =
            QSqlTableModel::setData(index, value.toInt() == Qt::Checked ? -1 : 0, Qt::EditRole);
        writingHide_ = false;
        return written;
    }
    return QSqlTableModel::setData(index, value, role);
}

Qt::ItemFlags ModeListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSqlTableModel::flags(index);
    if (IsHide(index) && !writingHide_)
        f = (f | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable;
    return f;
}
