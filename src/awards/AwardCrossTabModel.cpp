/*
 * Shows an award cross table as a read-only grid. SetTable and Clear replace the whole table
 * inside a model reset, and the other methods translate view columns to table columns by adding
 * firstColumn_.
 */
#include "awards/AwardCrossTabModel.h"

void AwardCrossTabModel::SetTable(AwardCrossTab table, bool freeColumns) {
    beginResetModel();
    table_ = std::move(table);
    open_ = true;
    // With freeColumns the view starts at table column 2, so the key and description are left out
    // of it but stay in the table.
    firstColumn_ = freeColumns ? 2 : 0;
    // Columns: AKey, Description, the active columns, Qty, the bands.
    const int qty = int(table_.Columns.indexOf(QStringLiteral("Qty")));
    // For AKey, Description, one active column, Qty and then bands, Qty is at 3 and the first band
    // at 4. Both are table columns, not view columns.
    firstBandColumn_ = qty + 1;
    endResetModel();
}

void AwardCrossTabModel::Clear() {
    beginResetModel();
    table_ = {};
    open_ = false;
    firstColumn_ = 0;
    firstBandColumn_ = 0;
    endResetModel();
}

int AwardCrossTabModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(table_.Rows.size());
}

int AwardCrossTabModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(table_.Columns.size()) - firstColumn_;
}

// Takes a view column. With one Extra value, table column 2 is that value, 3 is Qty and 4 is Cells
// index 4 - 3 - 1 = 0; an index beyond Cells gives an empty text.
QString AwardCrossTabModel::Text(int row, int column) const {
    const AwardCrossTab::Row& r = table_.Rows.at(row);
    const int c = column + firstColumn_;
    if (c == 0)
        return r.AKey;
    if (c == 1)
        return r.Description;
    if (c < 2 + r.Extra.size())
        return r.Extra.at(c - 2);
    if (c == 2 + r.Extra.size())
        return QString::number(r.Qty);
    return r.Cells.value(c - 3 - int(r.Extra.size()));
}

QVariant AwardCrossTabModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const AwardCrossTab::Row& row = table_.Rows.at(index.row());
    const int c = index.column() + firstColumn_;
    const QString text = Text(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (c == firstBandColumn_ - 1 && row.Qty == 0)
            return QString(); // the 0 of an item never worked stays unseen
        return text;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (c >= firstBandColumn_) {
            // The position in this list picks the pair in colours_, background first and text
            // colour second, so both must keep the same order. Other band texts fall through to
            // the row's colour.
            static const QStringList codes{"Wkd", "Wkd.", "Cfm", "Cfm."};
            const int code = int(codes.indexOf(text));
            if (code >= 0)
                return role == Qt::BackgroundRole ? colours_.at(code).first : colours_.at(code).second;
        }
        // Rows with a quantity get a light grey background; rows with 0 keep the view's own.
        if (role == Qt::BackgroundRole && row.Qty != 0)
            return QColor(0xE8, 0xE6, 0xE1);
        return {};
    }
    case Qt::TextAlignmentRole:
        // Qty and the bands are centred.
        return c >= firstBandColumn_ - 1 ? QVariant(Qt::AlignCenter) : QVariant();
    default:
        return {};
    }
}

QVariant AwardCrossTabModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return table_.Columns.value(section + firstColumn_);
}
