#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryFile;

// A list of text lines, any number of them, that holds only a small part in
// memory: beyond the budget the lines go to a temporary file (the user's
// alone, removed with the list). They can be read back as added, or sorted
// (by code point) through a merge of sorted runs on disk, so that neither
// keeping nor sorting a list of millions of lines needs their size in memory.
class SpilledLines {
public:
    explicit SpilledLines(qsizetype memoryBudget = 4 * 1024 * 1024);
    ~SpilledLines();
    SpilledLines(SpilledLines&&) noexcept;
    SpilledLines& operator=(SpilledLines&&) noexcept;

    void Append(const QString& line);
    SpilledLines& operator<<(const QString& line) {
        Append(line);
        return *this;
    }
    qsizetype size() const { return count_; }
    bool isEmpty() const { return count_ == 0; }

    // Each line in the order added; false when the spilled part cannot be read back.
    bool ForEach(const std::function<void(const QString&)>& line) const;
    // Each line in sorted order; false when the runs cannot be written or read.
    bool ForEachSorted(const std::function<void(const QString&)>& line) const;
    // The whole list as added: for small lists.
    QStringList Lines() const;

private:
    bool Spill();

    qsizetype budget_;
    qsizetype count_ = 0;
    QByteArray held_; // lines not yet spilled, each led by its length
    std::unique_ptr<QTemporaryFile> spill_;
    bool spillFailed_ = false;
};
