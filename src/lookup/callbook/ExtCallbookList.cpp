/*
 * Edits the title and path pairs in memory; nothing here writes them to disk. Move() takes its row
 * from DropTarget(), so both refuse the same drops.
 */
#include "lookup/callbook/ExtCallbookList.h"

#include <QFileInfo>

#include <algorithm>

QString ExtCallbookList::Cut(const QString& text) {
    return text.left(ExtCallbookFile::TextCapacity);
}

bool ExtCallbookList::Add(const QString& title, const QString& path) {
    if (title.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return false;
    records_.append({Cut(title), Cut(path)});
    return true;
}

void ExtCallbookList::Edit(int row, const QString& title, const QString& path) {
    if (row < 0 || row >= records_.size())
        return;
    records_[row] = {Cut(title), Cut(path)};
}

void ExtCallbookList::Remove(QList<int> rows) {
    // Going from the highest row down keeps the remaining numbers valid, and dropping duplicates
    // keeps a row named twice from taking its neighbour along.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row >= 0 && row < records_.size())
            records_.removeAt(row);
    }
}

std::optional<int> ExtCallbookList::DropTarget(int from, int target) const {
    if (from < 0 || from >= records_.size() || target < 0 || target > records_.size())
        return std::nullopt;
    if (target == from || target == from + 1)
        return std::nullopt;
    // Taking the item out moves those below it up by one: from 1 to position 4 lands on row 3,
    // from 4 to position 1 on row 1.
    return target < from ? target : target - 1;
}

std::optional<int> ExtCallbookList::Move(int from, int target) {
    const std::optional<int> to = DropTarget(from, target);
    if (to)
        records_.move(from, *to);
    return to;
}
