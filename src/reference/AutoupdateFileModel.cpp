/*
 * Holds the auto-update entries for a table view and keeps them ordered by address. Load, Add and
 * Replace change the list inside a model reset and sort it again, so row numbers held from before
 * are stale afterwards; Add and Replace return the entry's new row for that reason. Save writes
 * the list in its present order.
 */
#include "reference/AutoupdateFileModel.h"

#include "platform/DataFolder.h"

#include <algorithm>

namespace {

// Takes the record by value, so the caller's texts stay whole while the stored ones are shortened.
TAutoupdateFileRecord Cut(TAutoupdateFileRecord record) {
    for (QString* text : {&record.Url, &record.Location, &record.FileName, &record.LastModified})
        text->truncate(AutoupdateFile::TextCapacity);
    return record;
}

} // namespace

QString AutoupdateFileModel::FilePath() {
    return DataFolder::Resolve(QString::fromLatin1(AutoupdateFile::FileName));
}

void AutoupdateFileModel::Load(const QString& path) {
    beginResetModel();
    QList<TAutoupdateFileRecord> records;
    AutoupdateFile::Read(path, records); // a missing file is an empty list
    records_ = std::move(records);
    Sort();
    endResetModel();
}

bool AutoupdateFileModel::Save(const QString& path, QString* error) const {
    return AutoupdateFile::Write(path, records_, error);
}

// The sort is stable and ignores case, so entries with one address keep their order and a newly
// appended one comes after its equals.
void AutoupdateFileModel::Sort() {
    std::stable_sort(records_.begin(), records_.end(),
                     [](const TAutoupdateFileRecord& a, const TAutoupdateFileRecord& b) {
                         return a.Url.compare(b.Url, Qt::CaseInsensitive) < 0;
                     });
}

int AutoupdateFileModel::Add(const TAutoupdateFileRecord& record) {
    beginResetModel();
    const TAutoupdateFileRecord copy = Cut(record);
    records_.append(copy);
    Sort();
    endResetModel();
    // Sorting has moved the entry, so it is looked up again: adding "b" to "a" and "c" returns 1.
    // Among equal entries the first is returned.
    return static_cast<int>(std::find(records_.cbegin(), records_.cend(), copy) - records_.cbegin());
}

int AutoupdateFileModel::Replace(int row, const TAutoupdateFileRecord& record) {
    if (row < 0 || row >= records_.size())
        return -1;
    beginResetModel();
    records_[row] = Cut(record);
    // The copy has to be taken before Sort, after which this row may hold another entry.
    const TAutoupdateFileRecord copy = records_.at(row);
    Sort();
    endResetModel();
    return static_cast<int>(std::find(records_.cbegin(), records_.cend(), copy) - records_.cbegin());
}

// Removing cannot disturb the order, so views are told of one lost row and need no full reset.
void AutoupdateFileModel::Remove(int row) {
    if (row < 0 || row >= records_.size())
        return;
    beginRemoveRows({}, row, row);
    records_.removeAt(row);
    endRemoveRows();
}

// No change signal is needed, as none of the columns shows the date, and no sorting, as the
// address stays the same.
void AutoupdateFileModel::SetLastModified(int row, const QString& lastModified) {
    if (row < 0 || row >= records_.size())
        return;
    records_[row].LastModified = lastModified.left(AutoupdateFile::TextCapacity);
}

int AutoupdateFileModel::rowCount(const QModelIndex& parent) const {
    // In a flat table the cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int AutoupdateFileModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AutoupdateFileModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= records_.size())
        return {};
    const TAutoupdateFileRecord& record = records_.at(index.row());
    switch (index.column()) {
    case UrlColumn:
        return record.Url;
    case LocationColumn:
        return record.Location;
    case FileNameColumn:
        return record.FileName;
    case AutoColumn:
        return record.AutoLoad ? QStringLiteral("Yes") : QStringLiteral("No");
    default:
        return {};
    }
}

QVariant AutoupdateFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return titles_.Title(section);
}

bool AutoupdateFileModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    return titles_.Set(*this, section, orientation, value, role);
}
