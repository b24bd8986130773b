#include "logbook/formats/adif/ProgramAdifExport.h"

#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString ProgramAdifExport::DefaultWsjtxFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("WSJT-X"));
}

LogCondition ProgramAdifExport::WsjtxContacts() {
    return {QStringLiteral("\"QSOMode\" LIKE ?"), {QStringLiteral("JT9-%")}};
}

QString ProgramAdifExport::BackupFileName(const QString& path, const QDateTime& now) {
    const QString stem = path + QLatin1Char('.') + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString name = stem + QStringLiteral(".bak");
    for (int n = 2; QFile::exists(name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".bak");
    return name;
}

LogAdifExport::Outcome ProgramAdifExport::ExportAdifForProgram(const SqlExecutor& logs,
                                                               AdifExportRequest request,
                                                               const QString& fileName, const QDateTime& now,
                                                               ProgressSink& progress, bool* abortRequested,
                                                               QString* backupPath, QString* error) {
    if (backupPath)
        backupPath->clear();
    if (QFile::exists(fileName)) {
        const QString backup = BackupFileName(fileName, now);
        QFile original(fileName);
        if (!original.copy(backup)) {
            if (error)
                *error = CannotWriteText(backup, original.errorString());
            return LogAdifExport::Outcome::Failed;
        }
        if (backupPath)
            *backupPath = backup;
    }
    request.Header = AdifFileHeader::Range;
    request.Style.Form = AdifRecordForm::Full;
    request.Keys.reset();
    return LogAdifExport::Export(logs, request, fileName, progress, abortRequested, error);
}
