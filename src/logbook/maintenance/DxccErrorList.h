#pragma once

#include "core/QsoRecord.h"

#include <QDate>
#include <QString>

#include <vector>

// The contacts whose call has no territory, gathered by the territory
// recomputation and written as an ADIF file into the data folder.
class DxccErrorList {
public:
    void Add(const QsoRecord& qso) { contacts_.push_back(qso); }
    bool IsEmpty() const { return contacts_.empty(); }
    std::size_t Size() const { return contacts_.size(); }
    // Puts the contacts from index first on in the log's order (date, time, key).
    void SortInLogOrderFrom(std::size_t first);

    // "Compute_DXCC_ERROR_" + the date as "dd_mm_yyyy" + ".adi".
    static QString FileName(const QDate& date);
    // Writes the header lines (versionText names the program) and one record
    // per contact into folder, replacing a list of the same day; returns the
    // file's path, or an empty text with *error when it cannot be written.
    QString Write(const QString& folder, const QDate& date, const QString& versionText,
                  QString* error = nullptr) const;

private:
    std::vector<QsoRecord> contacts_;
};
