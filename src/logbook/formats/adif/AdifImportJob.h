#pragma once

#include "logbook/formats/adif/AdifImport.h"

#include <QString>
#include <functional>
#include <optional>

class FormStorage;
class ProgressJobTable;
class QWidget;
class TAdm;
class TfmImportADIF;

// What the ADIF import needs of the main window, wired up at start-up. Every
// hook may be left empty; it then does nothing (or gives nothing).
struct AdifImportHooks {
    // No log is open: the log selector drops down instead.
    std::function<void()> DropDownLogSelector;
    // Closes what reads the log during the import (the log grid).
    std::function<void()> CloseLogReaders;
    // After the import: the current log re-opened (grid, worked index) and
    // the entered call analysed again.
    std::function<void()> ReopenCurrentLog;
    // The frequency format chosen in the main window's menu.
    std::function<FrequencyFormat()> Format;
    // Shows the dialog modally; true on OK. exec() when empty.
    std::function<bool(TfmImportADIF& dialog)> RunDialog;
    // Runs the numbered job in the progress window; runs it directly when empty.
    std::function<void(int job)> RunJob;
    // Shows a written file in the desktop's viewer; QDesktopServices when empty.
    std::function<void(const QString& path)> OpenFile;
    // Tells the operator what the import did.
    std::function<void(const QString& message)> ShowMessage;
    // The territory look-up; the data module's, cached, when empty.
    TerritoryLookupFunction Territory;
};

// "Import from Adif": the dialog, then job 5 of the progress window, which
// imports the chosen file into the current log.
class AdifImportJob {
public:
    AdifImportJob(TAdm& adm, FormStorage& storage, AdifImportHooks hooks);

    void Register(ProgressJobTable& jobs);

    // The menu item; a file given (one the text import wrote) is offered in the dialog.
    void ImportFromAdif1Click(QWidget* parent, const QString& file = {});
    // Job 5: the file and choices the dialog took.
    void ImportAdifFile();
    // Imports a file into the current log; errors of the log are thrown
    // after the log is re-opened.
    AdifImportResult ImportFile(const QString& path, const AdifImportOptions& options);

    // The error list of the last import; empty when it had none.
    QString LastErrorFile() const { return lastErrorFile_; }
    // The summary shown after an import.
    // The closing message; errorFile is the list written, empty when none was.
    static QString Summary(const AdifImportResult& result, const QString& errorFile = {});
    // The lines of the error list's header that count the values not kept.
    static QStringList NotKeptNotes(const AdifImportResult& result);
    // The lines of the error list's header that name the imported QSOs whose
    // values were cut: above the records, never imported again with them.
    static QStringList CutRecordNotes(const AdifImportResult& result);

private:
    TAdm& adm_;
    FormStorage& storage_;
    AdifImportHooks hooks_;
    QString file_;
    AdifImportOptions options_;
    QString lastErrorFile_;
    std::optional<AdifImportResult> lastResult_;
};
