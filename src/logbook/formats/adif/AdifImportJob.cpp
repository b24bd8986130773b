/*
 * Takes the operator from the import dialog to a finished import of one ADIF file into the current
 * log. ImportFromAdif1Click keeps the chosen file and options in members, because the job is
 * started by number and takes no arguments; ImportAdifFile picks them up and leaves its result in
 * lastResult_ for the closing message. ImportFile closes the log's readers, sets up the writer,
 * duplicate check and country look-ups for AdifImport, and runs it. A scope guard re-opens the log
 * on the way out, even after an exception, and writes the error list if there is something to
 * list.
 */
#include "logbook/formats/adif/AdifImportJob.h"

#include "core/ProgressJob.h"
#include "core/ProgressJobTable.h"
#include "core/ProgressSink.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QsoDuplicateCheck.h"
#include "logbook/LogbookLogging.h"
#include "logbook/formats/adif/ImportErrorFile.h"
#include "logbook/formats/adif/TfmImportADIF.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceLists.h"
#include "reference/TPrefixList.h"
#include "reference/TerritoryFinder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

AdifImportJob::AdifImportJob(TAdm& adm, FormStorage& storage, AdifImportHooks hooks)
    : adm_(adm), storage_(storage), hooks_(std::move(hooks)) {}

void AdifImportJob::Register(ProgressJobTable& jobs) {
    // Binds the job number that ImportFromAdif1Click passes to RunJob. The lambda holds this
    // object's pointer, so the object must live as long as the table can run the job.
    jobs.Register(ProgressJob::ImportAdifFile, [this] { ImportAdifFile(); });
}

void AdifImportJob::ImportFromAdif1Click(QWidget* parent, const QString& file) {
    adm_.LogModified = true;
    if (adm_.CurrentLog.LogFileName.trimmed().isEmpty()) {
        if (hooks_.DropDownLogSelector)
            hooks_.DropDownLogSelector();
        return;
    }
    TfmImportADIF dialog(storage_, parent);
    if (!file.isEmpty())
        dialog.SetFileName(file);
    const bool ok = hooks_.RunDialog ? hooks_.RunDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok || !QFileInfo(dialog.FileName()).isFile())
        return;
    file_ = dialog.FileName();
    options_ = dialog.Options();
    // Cleared so that a job that throws or does not run cannot show the summary of an earlier
    // import.
    lastResult_.reset();
    if (hooks_.RunJob)
        hooks_.RunJob(ProgressJob::ImportAdifFile);
    else
        ImportAdifFile();
    // Told once the progress window is gone.
    if (lastResult_ && hooks_.ShowMessage)
        hooks_.ShowMessage(Summary(*lastResult_, lastErrorFile_));
}

void AdifImportJob::ImportAdifFile() {
    if (file_.isEmpty())
        return;
    lastResult_ = ImportFile(file_, options_);
}

AdifImportResult AdifImportJob::ImportFile(const QString& path, const AdifImportOptions& options) {
    // Cleared before anything can fail. A file that cannot be opened throws here, before the log's
    // readers are closed, so nothing has to be undone.
    lastErrorFile_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toLocal8Bit().toStdString());

    AdifColumnMapSettings settings;
    settings.TimeOffWins = options.TimeOffWins;
    settings.Format = hooks_.Format ? hooks_.Format() : FrequencyFormat::Freqformat1;
    settings.Modes = ModeTable::AllModes(adm_.LogWorkQuery());
    settings.DefaultQslInfo = adm_.CurrentLog.QSLInfo;
    settings.OwnCall = adm_.CurrentLog.CallSign;
    AdifColumnMap map(std::move(settings));

    if (hooks_.CloseLogReaders)
        hooks_.CloseLogReaders();
    // The log is shown again whatever happens, and the operator sees every error.
    AdifImportResult result;
    // Declared before the writer, the duplicate check and the import, so it runs after they are
    // destroyed and the log is re-opened with none of them left. If Run throws, result still holds
    // no errors and no list is written.
    const auto finish = qScopeGuard([&] {
        adm_.Progress().Progress(0, 0);
        if (hooks_.ReopenCurrentLog)
            hooks_.ReopenCurrentLog();
        if (result.Errors.isEmpty() && result.NotKept.isEmpty() && result.CutRecords.isEmpty())
            return;
        QString error;
        lastErrorFile_ =
            ImportErrorFile::Write(DataFolder::Path(), QDate::currentDate(), result.Errors, &error,
                                   ImportErrorFile::Naming(), NotKeptNotes(result) + CutRecordNotes(result));
        // An empty path means the write failed. That is logged and not thrown, since an exception
        // leaving the guard's destructor would end the program; Summary then names no file.
        if (lastErrorFile_.isEmpty()) {
            qCWarning(lcLogbook, "The import error list could not be written: %s", qUtf8Printable(error));
            return;
        }
        if (hooks_.OpenFile)
            hooks_.OpenFile(lastErrorFile_);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(lastErrorFile_));
    });

    const QString table = adm_.CurrentLog.LogFileName.trimmed();
    LogTableWriter writer(adm_.LogWorkQuery(), table);
    QsoDuplicateCheck duplicates(adm_.LogWorkQuery(), table);
    AdifImport adifImport(adm_.LogWorkQuery(), writer, duplicates, map, adm_.Progress(), adm_.AbortRequested);
    // The data module's look-up, one finder and cache for each thread that looks up.
    if (hooks_.Territory)
        adifImport.SetTerritory(hooks_.Territory);
    else
        adifImport.SetTerritoryMaker(TerritoryLookupCache::CachedFinders(adm_.NoDstPrefixes));
    // Finds the country for a DXCC number given as text. "abc", "0" and "-5" fail before the table
    // is asked, as does a number above kMaxDxcc; a false result leaves territory untouched.
    adifImport.SetDxccCountry([](const QString& dxcc, TFindTerritory& territory) {
        bool number = false;
        const int entity = dxcc.toInt(&number);
        if (!number || entity <= 0 || entity > TPrefixList::kMaxDxcc)
            return false;
        const TPrefixData& row = CountryPrefixes().DxccRow(entity);
        // A row that does not carry the number asked for counts as no country, so another entity's
        // data is never filled in.
        if (row.DXCC != entity)
            return false;
        row.FillTerritory(territory);
        return true;
    });
    adifImport.SetMaritimeMobile(&TerritoryFinder::IsMaritimeMobile);
    result = adifImport.Run(file, options);
    if (result.Imported > 0)
        adm_.LogModified = true;
    return result;
}

namespace {

constexpr auto kNotKeptTitle = "Values the log has no column for, not kept:";
constexpr auto kCutTitle = "Values cut to fit their columns:";
constexpr auto kCutRecordsTitle = "Imported with values cut to fit their columns (the QSOs are in the log; "
                                  "mend them there):";

// A title and a line "  FIELD: count" for each field; nothing without counts.
QStringList CountNotes(const char* title, const QStringList& lines) {
    if (lines.isEmpty())
        return {};
    QStringList notes{QString::fromLatin1(title)};
    for (const QString& line : lines)
        notes << QStringLiteral("  ") + line;
    return notes;
}

} // namespace

QStringList AdifImportJob::NotKeptNotes(const AdifImportResult& result) {
    return CountNotes(kNotKeptTitle, result.NotKeptLines());
}

// These lines name single contacts, so they go to the error list only; Summary shows the counts
// per field instead.
QStringList AdifImportJob::CutRecordNotes(const AdifImportResult& result) {
    if (result.CutRecords.isEmpty())
        return {};
    return QStringList{QString::fromLatin1(kCutRecordsTitle)} + result.CutRecords;
}

// Imported 120, Duplicates 3 and the rest empty give "Imported QSOs: 120" and "Duplicates left
// out: 3": the first line stands even at 0, the others need a count. After a cancel the counts are
// dropped, since the import was rolled back, but an error list that was written is still named.
QString AdifImportJob::Summary(const AdifImportResult& result, const QString& errorFile) {
    QString text = result.Cancelled
                       ? QStringLiteral("Import cancelled: the log is as it was before, no QSO was imported.")
                       : QStringLiteral("Imported QSOs: %1").arg(result.Imported);
    if (!result.Cancelled && result.Duplicates > 0)
        text += QStringLiteral("\nDuplicates left out: %1").arg(result.Duplicates);
    if (!result.Cancelled && result.Rejected > 0)
        text +=
            QStringLiteral("\nRecords with errors left out: %1 (see the error list)").arg(result.Rejected);
    if (!result.Cancelled && result.Skipped > 0)
        text +=
            QStringLiteral("\nRecords without a call left out: %1 (see the error list)").arg(result.Skipped);
    if (!result.Cancelled) {
        // Each cut is listed with its record in the error list; here they are counted.
        const QStringList notes = NotKeptNotes(result) + CountNotes(kCutTitle, result.CutLines());
        if (!notes.isEmpty())
            text += QLatin1Char('\n') + notes.join(QLatin1Char('\n'));
    }
    if (!errorFile.isEmpty())
        text += QStringLiteral("\nThe error list is in %1").arg(QDir::toNativeSeparators(errorFile));
    return text;
}
