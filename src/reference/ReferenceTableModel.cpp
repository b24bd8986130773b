/*
 * Presents a ReferenceTableFile to Qt views as a flat, read-only grid. Model rows are the table's
 * rows, while model columns come from a separate list and reach the table by name, so the grid's
 * order need not match the file's. The model keeps only a reference to the table, which must
 * outlive it, and it is not told about edits: whoever changes rows has to call Refresh. The search
 * methods return table rows, which can be used directly as model rows.
 */
#include "reference/ReferenceTableModel.h"

#include <QDate>

ReferenceTableModel::ReferenceTableModel(ReferenceTableFile& table, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {}

// Each entry pairs the column name in the file with the caption shown, and a third value of true
// marks it hidden. Names must match the file's columns, since an unknown one gives empty cells;
// captions are free, as with Country, which the province grid shows as "Province".
QList<ReferenceTableModel::Column> ReferenceTableModel::GridColumns(ReferenceTableKind kind) {
    const QString start = QStringLiteral("Start Date"), end = QStringLiteral("End Date"),
                  dxccPrefix = QStringLiteral("DXCC Prefix"), dxcc = QStringLiteral("DXCC (Adif)");
    switch (kind) {
    case ReferenceTableKind::UniqueCalls:
        return {{"id", "id", true},         {"Callsign", "Callsign"},
                {"ARRLPrefix", dxccPrefix}, {"Prefix", "Prefix"},
                {"Country", "Country"},     {"DXCC", dxcc},
                {"Continent", "Continent"}, {"CQZone", "CQZone"},
                {"ITUZone", "ITUZone"},     {"Latitude", "Latitude"},
                {"Longitude", "Longitude"}, {"QSL", "QSL"},
                {"StartDate", start},       {"EndDate", end}};
    case ReferenceTableKind::Province:
        return {{"Prefix", "Prefix"},          {"ARRLPrefix", dxccPrefix}, {"DXCC", dxcc},
                {"Continent", "Continent"},    {"Country", "Province"},    {"CQZone", "CQZone"},
                {"ITUZone", "ITUZone"},        {"Latitude", "Latitude"},   {"Longitude", "Longitude"},
                {"StartDate", start},          {"EndDate", end},           {"Comment", "Comment", true},
                {"PrefixList", "Prefix List"}, {"id", "id", true},         {"TimeDiff", "Time Diff"}};
    case ReferenceTableKind::Country:
        return {{"ARRLPrefix", dxccPrefix}, {"Country", "Country"},        {"DXCC", dxcc},
                {"Continent", "Continent"}, {"CQZone", "CQZone"},          {"ITUZone", "ITUZone"},
                {"Latitude", "Latitude"},   {"Longitude", "Longitude"},    {"StartDate", start},
                {"EndDate", end},           {"PrefixList", "Prefix List"}, {"Status", "Status"},
                {"id", "id", true},         {"TimeDiff", "Time Diff"}};
    }
    return {};
}

// Gives the position in the grid, not in the file: for the province grid "id" is 13, though its
// schema has it first.
int ReferenceTableModel::ColumnOf(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ReferenceTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : table_.RowCount();
}

int ReferenceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ReferenceTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant value = table_.Value(index.row(), columns_[index.column()].Name);
    // A date is shown as ISO text such as 2024-03-05, while the edit role hands out the QDate
    // itself. Other values go out unchanged for both roles.
    if (value.typeId() == QMetaType::QDate)
        return role == Qt::EditRole ? value : QVariant(value.toDate().toString(Qt::ISODate));
    return value;
}

QVariant ReferenceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].Caption;
    // Row headers and other roles get Qt's default, which numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ReferenceTableModel::Refresh() {
    // A full reset makes views drop their selection and current index, so a caller that wants to
    // keep the row has to select it again.
    beginResetModel();
    endResetModel();
}

int ReferenceTableModel::FindFirstStartingWith(const QString& column, const QString& text) const {
    if (text.isEmpty())
        return -1;
    for (int row = 0; row < table_.RowCount(); ++row)
        if (table_.Text(row, column).startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

// Unlike the prefix search, this one respects case and accepts an empty text, which matches the
// first row whose value is empty or null. If the file lacks the column, every value reads as
// empty, so an empty text then finds row 0.
int ReferenceTableModel::FindExact(const QString& column, const QString& text) const {
    for (int row = 0; row < table_.RowCount(); ++row)
        if (table_.Text(row, column) == text)
            return row;
    return -1;
}
