#include "logbook/formats/adif/ProgramAdifExport.h"

#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramAdifExport::DefaultWsjtxFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("WSJT-X"));
}

LogCondition ProgramAdifExport::WsjtxContacts() {
    return {QStringLiteral("\"QSOMode\" LIKE ?"), {QStringLiteral("JT9-%")}};
}

LogCondition ProgramAdifExport::Jt65Contacts() {
    return {QStringLiteral("\"QSOMode\" = ?"), {QStringLiteral("JT65")}};
}

ProgramAdifExport::Jt65LogKind ProgramAdifExport::Jt65LogKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("adi"))
        return Jt65LogKind::Adif;
    if (suffix == QLatin1String("log"))
        return Jt65LogKind::Text;
    return Jt65LogKind::Unknown;
}

QString ProgramAdifExport::Jt65ExtensionMessage(int language) {
    if (language == 1)
        return QStringLiteral("Файл должен иметь расширение  \".log\" или \".adi\",\r"
                              "для примера:\"JT65-HF-Comfort-3.log\" или \"JT65-HF-Comfort-3.adi\".\r\r"
                              "Смотри программу \"JT65-HF-Comfort-3\",\r"
                              "Setup ->LogSetup -> Logfile (Path and Filename + extension)");
    return QStringLiteral("The file must have the extension of the file name to the \".log\" or \".adi\",\r"
                          "for example:\"JT65-HF-Comfort-3.log\" or \"JT65-HF-Comfort-3.adi\".\r\r"
                          "See programm \"JT65-HF-Comfort-3\",\r"
                          "Setup ->LogSetup -> Logfile (Path and Filename + extension)");
}

QString ProgramAdifExport::BackupFileName(const QString& path, const QDateTime& now) {
    const QString stem = path + QLatin1Char('.') + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString name = stem + QStringLiteral(".bak");
    for (int n = 2; QFile::exists(name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".bak");
    return name;
}

bool ProgramAdifExport::BackUp(const QString& fileName, const QDateTime& now, QString* backupPath,
                               QString* error) {
    if (backupPath)
        backupPath->clear();
    if (QFile::exists(fileName)) {
        const QString backup = BackupFileName(fileName, now);
        QFile original(fileName);
        if (!original.copy(backup)) {
            if (error)
                *error = CannotWriteText(backup, original.errorString());
            return false;
        }
        if (backupPath)
            *backupPath = backup;
    }
    return true;
}

LogAdifExport::Outcome ProgramAdifExport::ExportAdifForProgram(const SqlExecutor& logs,
                                                               AdifExportRequest request,
                                                               const QString& fileName, const QDateTime& now,
                                                               ProgressSink& progress, bool* abortRequested,
                                                               QString* backupPath, QString* error) {
    if (!BackUp(fileName, now, backupPath, error))
        return LogAdifExport::Outcome::Failed;
    request.Header = AdifFileHeader::Range;
    request.Style.Form = AdifRecordForm::Full;
    request.Keys.reset();
    return LogAdifExport::Export(logs, request, fileName, progress, abortRequested, error);
}
