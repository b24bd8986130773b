#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

struct QsoRecord;

// The contacts whose call has no territory, gathered by the territory
// recomputation and written as an ADIF file into the data folder.
class DxccErrorList {
public:
    void Add(const QsoRecord& qso);
    bool IsEmpty() const { return records_.isEmpty(); }
    const QStringList& Records() const { return records_; }

    // "Compute_DXCC_ERROR_" + the date as "dd_mm_yyyy" + ".adi".
    static QString FileName(const QDate& date);
    // The header lines and one record per line; versionText names the program.
    QString Text(const QString& versionText) const;
    // Writes the file into folder (replacing one of the same day); returns its
    // path, or an empty text with *error when it cannot be written.
    QString Write(const QString& folder, const QDate& date, const QString& versionText,
                  QString* error = nullptr) const;

private:
    QStringList records_;
};
