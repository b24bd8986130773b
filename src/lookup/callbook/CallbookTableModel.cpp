/*
 * Serves the grid from a list of keys held in memory and fetches a row from the database only when
 * it is first asked for. data() goes through RowAt() and that through KeyAt(), so a row number
 * outside the list ends as an empty row. The grid stays empty until Reload() has run once, and
 * later writes show only after it runs again.
 */
#include "lookup/callbook/CallbookTableModel.h"

#include "widgets/ColorRef.h"

#include <QColor>

namespace {

// Rows marked checked, COLORREF $C2E2C0.
constexpr int kCheckedColour = 0xC2E2C0;
// Rows kept read; the grid shows a screenful at a time.
constexpr int kCacheSize = 2000;

} // namespace

CallbookTableModel::CallbookTableModel(const SqlExecutor& db, QObject* parent)
    : QAbstractTableModel(parent), book_(db) {}

int CallbookTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(keys_.size());
}

int CallbookTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

LocalCallbook::Row CallbookTableModel::RowAt(int row) const {
    const qint64 key = KeyAt(row);
    // Key 0 is KeyAt()'s answer for a row outside the list, so no database read is made for it.
    if (key == 0)
        return {};
    const auto cached = cache_.constFind(key);
    if (cached != cache_.constEnd())
        return *cached;
    // The cache is emptied whole rather than trimmed; rows still on screen are read again when
    // next painted.
    if (cache_.size() >= kCacheSize)
        cache_.clear();
    // A key that no longer has a row gives an empty row, which is cached like the others.
    const LocalCallbook::Row read = book_.Read(key).value_or(LocalCallbook::Row{});
    cache_.insert(key, read);
    return read;
}

QVariant CallbookTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= keys_.size())
        return {};
    const LocalCallbook::Row row = RowAt(index.row());
    if (role == Qt::BackgroundRole)
        return row.Checked ? QVariant(ColorFromColorRef(kCheckedColour)) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColCall:
        return row.Call;
    case ColName:
        return row.Name;
    case ColQTH:
        return row.QTH;
    case ColManager:
        return row.Manager;
    case ColGrid:
        return row.Grid;
    case ColState:
        return row.State;
    case ColNote:
        return row.Note;
    case ColChecked:
        return row.Checked ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return {};
    }
}

QVariant CallbookTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of Column, so a new column needs its title here and its case in
    // data().
    static const char* const titles[] = {"Call",        "Name",  "QTH",  "Manager",
                                         "QTH locator", "State", "Note", "Checked"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

void CallbookTableModel::Reload() {
    beginResetModel();
    cache_.clear();
    keys_ = book_.Keys();
    endResetModel();
}

qint64 CallbookTableModel::KeyAt(int row) const {
    return row >= 0 && row < keys_.size() ? keys_[row] : 0;
}

int CallbookTableModel::RowOfKey(qint64 key) const {
    return int(keys_.indexOf(key));
}
