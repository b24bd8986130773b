#include "logbook/maintenance/DxccErrorList.h"

#include "core/QsoAdifRecord.h"

#include <QDir>
#include <QSaveFile>

void DxccErrorList::Add(const QsoRecord& qso) {
    const QString record = QsoAdifRecord::FullRecord(qso);
    if (!record.isEmpty())
        records_.append(record);
}

QString DxccErrorList::FileName(const QDate& date) {
    return QStringLiteral("Compute_DXCC_ERROR_") + date.toString(QStringLiteral("dd_MM_yyyy")) +
           QStringLiteral(".adi");
}

QString DxccErrorList::Text(const QString& versionText) const {
    QStringList lines{QStringLiteral("VORNIK log v.") + versionText.trimmed(),
                      QStringLiteral("Compute DXCC from callsign  error list"),
                      QStringLiteral("<ADIF_VER:4>2.00"), QStringLiteral("<EOH>")};
    lines += records_;
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString DxccErrorList::Write(const QString& folder, const QDate& date, const QString& versionText,
                             QString* error) const {
    const QString path = QDir(folder).filePath(FileName(date));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Text(versionText).toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return {};
    }
    return path;
}
