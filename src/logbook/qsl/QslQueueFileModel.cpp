#include "logbook/qsl/QslQueueFileModel.h"

#include "logbook/qsl/QslPrintQueueLine.h"

#include <array>

namespace {

// The named fields of a queue line and their places (from 0).
struct NamedField {
    const char* Name;
    int Position;
};
constexpr std::array<NamedField, 16> kNamedFields{{
    {"Operator", 0},   {"CallSign", 1},    {"Date", 2},     {"Band", 6},  {"Mode", 9},  {"RSTs", 10},
    {"RSTr", 11},      {"Name", 14},       {"QTH", 15},     {"Notes", 16}, {"State", 17},
    {"QSLManager", 18}, {"Country", 19},   {"IOTA", 20},    {"Grid", 21}, {"QSLinfo", 22},
}};

} // namespace

int QslQueueFileModel::Column(const QString& name) {
    for (std::size_t i = 0; i < kNamedFields.size(); ++i) {
        if (name.compare(QLatin1String(kNamedFields[i].Name), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QStringList QslQueueFileModel::ColumnNames() {
    QStringList names;
    for (const NamedField& field : kNamedFields)
        names << QString::fromLatin1(field.Name);
    return names;
}

void QslQueueFileModel::Load(const QStringList& lines) {
    beginResetModel();
    rows_.clear();
    for (const QString& line : lines) {
        QStringList fields = QslPrintQueueLine::Split(line);
        while (fields.size() < QslPrintQueueLine::CardFields)
            fields.append(QString());
        rows_.append(fields);
    }
    endResetModel();
}

QStringList QslQueueFileModel::Lines() const {
    QStringList lines;
    for (const QStringList& fields : rows_)
        lines << QslPrintQueueLine::Join(fields);
    return lines;
}

void QslQueueFileModel::ApplyToAll(int column, int fromRow) {
    if (column < 0 || column >= columnCount() || fromRow < 0 || fromRow >= rowCount())
        return;
    const int position = kNamedFields[std::size_t(column)].Position;
    const QString value = rows_.at(fromRow).at(position);
    for (QStringList& fields : rows_)
        fields[position] = value;
    emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

int QslQueueFileModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int QslQueueFileModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(kNamedFields.size());
}

QVariant QslQueueFileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return rows_.at(index.row()).at(kNamedFields[std::size_t(index.column())].Position);
}

bool QslQueueFileModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // A ";" or a line break would split the field or the line.
    const QString text = QslPrintQueueLine::Clean(value.toString());
    QString& field = rows_[index.row()][kNamedFields[std::size_t(index.column())].Position];
    if (field == text)
        return true;
    field = text;
    emit dataChanged(index, index);
    return true;
}

QVariant QslQueueFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kNamedFields[std::size_t(section)].Name);
}

Qt::ItemFlags QslQueueFileModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}
