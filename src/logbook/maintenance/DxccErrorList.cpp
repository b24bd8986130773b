/*
 * Sorts the gathered contacts and writes them out as one ADIF file. Write goes through a save file
 * that replaces the target at the commit, so a list already there survives a failed attempt.
 */
#include "logbook/maintenance/DxccErrorList.h"

#include "core/adif/AdifVersion.h"

#include "logbook/formats/adif/AdifWriter.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>

void DxccErrorList::SortInLogOrderFrom(std::size_t first) {
    // Also keeps the iterator below from being formed past the end.
    if (first >= contacts_.size())
        return;
    std::sort(contacts_.begin() + static_cast<std::ptrdiff_t>(first), contacts_.end(),
              [](const QsoRecord& a, const QsoRecord& b) {
                  if (a.QSODate != b.QSODate)
                      return a.QSODate < b.QSODate;
                  if (const int time = a.QSOTime.compare(b.QSOTime))
                      return time < 0;
                  // std::sort does not keep equal elements in their old order, so the key settles
                  // contacts of the same date and time.
                  return a.UnUsedIndex < b.UnUsedIndex;
              });
}

QString DxccErrorList::FileName(const QDate& date) {
    return QStringLiteral("Compute_DXCC_ERROR_") + date.toString(QStringLiteral("dd_MM_yyyy")) +
           QStringLiteral(".adi");
}

QString DxccErrorList::Write(const QString& folder, const QDate& date, const QString& versionText,
                             QString* error) const {
    const QString path = QDir(folder).filePath(FileName(date));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = CannotWriteText(path, file.errorString());
        return {};
    }
    AdifWriter adif(file);
    bool written = adif.Start({QStringLiteral("VORNIK log v.") + versionText.trimmed(),
                               QStringLiteral("Compute DXCC from callsign  error list")},
                              {{QStringLiteral("ADIF_VER"), AdifVersion()}});
    for (const QsoRecord& qso : contacts_)
        written = written && adif.Record(qso);
    if (!written || !adif.End()) {
        if (error)
            *error = CannotWriteText(path, adif.ErrorString());
        // Drops what was written so far instead of letting it replace the target.
        file.cancelWriting();
        return {};
    }
    return CommitSaveFile(file, error) ? path : QString();
}
