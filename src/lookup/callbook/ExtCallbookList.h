#pragma once

#include "core/ExtCallbookFile.h"

#include <QList>

#include <optional>

// The list of outside call-book databases as the external databases window
// edits it; the order is the order of the look-up.
class ExtCallbookList {
public:
    explicit ExtCallbookList(QList<TExtCallbookRecord> records = {}) : records_(std::move(records)) {}

    const QList<TExtCallbookRecord>& Records() const { return records_; }

    // Title and path cut to the file's 255 characters; nothing is added for a
    // blank title or a file that does not exist.
    bool Add(const QString& title, const QString& path);
    // No existence test: a database may be on a medium not inserted now.
    void Edit(int row, const QString& title, const QString& path);
    // Removes the rows, from the last to the first.
    void Remove(QList<int> rows);

    // The row an item dragged from `from` onto position `target` (count for
    // below the last item) lands on; nothing when the drop is refused (its
    // own position or the one just below it).
    std::optional<int> DropTarget(int from, int target) const;
    // Moves the item; returns its new row, or nothing when refused.
    std::optional<int> Move(int from, int target);

    static QString Cut(const QString& text);

private:
    QList<TExtCallbookRecord> records_;
};
