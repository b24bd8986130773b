/*
 * Turns the open log into files for other programs: ADIF, MixW2 text and spreadsheets. A click
 * handler first checks that a log is open, settles the target path or folder, builds the request
 * or condition and passes it to one of the Write functions. Those all go through RunExport, which
 * supplies progress and the abort flag and shows a failure, so handlers only look at the outcome.
 * Folders chosen earlier are kept in the form storage under the main window's key. The spreadsheet
 * handlers take another path: they point a shared action list at a grid and trigger one of its
 * actions.
 */
#include "app/LogExportCommands.h"

#include "app/TfmExternalPrograms.h"
#include "app/TfmProgress.h"
#include "core/FileHelpers.h"
#include "core/ProgressSink.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/DatabaseError.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/formats/adif/ProgramAdifExport.h"
#include "logbook/formats/adif/TRangeForm.h"
#include "logbook/formats/text/MixwTextLog.h"
#include "logbook/grid/LogGridView.h"
#include "station/outside/jt65/Jt65hfSettings.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"
#include "widgets/TDXGridActionList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTableView>
#include <QUrl>

namespace {

// Form storage section for the folders kept here; another name would lose the ones already stored.
const QString kWindow = QStringLiteral("TfmEditNewQso");
const QString kAdifFilter = QStringLiteral("ADIF (*.adi)");

void Setup(QAction& action, const char* name, const QString& caption) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(caption);
}

// The name in the folder; in the data folder without one.
QString InFolder(const QString& folder, const QString& name) {
    // A given folder wins, then the program's data folder; with neither, the bare name is
    // returned. For example "C:/logs/" and "a.adi" give "C:/logs/a.adi".
    const TAdm* adm = Adm();
    const QString base = !folder.isEmpty() ? folder : adm ? adm->ProgramDir : QString();
    return base.isEmpty() ? name : QDir(base).filePath(name);
}

// The result ends in a slash: "C:/logs/a.adi" gives "C:/logs/". A relative path is made absolute
// first, so the stored folder does not depend on the current directory.
QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

} // namespace

// The functions keep the parent pointer, so the widget must outlive them. SetDialogs can replace
// the whole set.
LogExportCommands::Dialogs LogExportCommands::Dialogs::Standard(QWidget* parent) {
    Dialogs dialogs;
    dialogs.ChooseSaveFile = [parent](const QString& proposed, const QString& filter, const QString& suffix) {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(filter);
        // Added only when the typed name has no extension: "june" with "adi" becomes "june.adi".
        // The JT65 export relies on this, as it picks the format by extension.
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    dialogs.ChooseFolder = [parent](const QString& title, const QString& proposed) {
        return QFileDialog::getExistingDirectory(parent, title, proposed);
    };
    // A file that no program opens is still written.
    dialogs.OpenFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return dialogs;
}

// The initialisers depend on member order: window_ is declared before dialogs_, so its widget can
// be used here although the parameter has been moved from.
LogExportCommands::LogExportCommands(Window window)
    : window_(std::move(window)), dialogs_(Dialogs::Standard(&window_.Widget)),
      logSheet_(std::make_unique<TDXGridActionList>()),
      previousSheet_(std::make_unique<TDXGridActionList>()) {
    Setup(ExporttoAdif1, "ExporttoAdif1", QStringLiteral("Export to Adif"));
    Setup(Adinf1, "Adinf1", QStringLiteral("ADIF, on eQSLcc or DXAtlas"));
    Setup(ExportlogtoWSJTXonlymodeJT91, "ExportlogtoWSJTXonlymodeJT91",
          QStringLiteral("Export log to WSJT-X  (only mode JT9-*)  (v0.7, r3071) or over"));
    Setup(ExportLogTojt65hfcomfort1, "ExportLogTojt65hfcomfort1",
          QStringLiteral("Export log to JT65-HF-Comfort-3 (only mode JT65)"));
    Setup(ExporttoWixWLog1, "ExporttoWixWLog1", QStringLiteral("MixW2.log"));
    Setup(PrintSortonDate1, "PrintSortonDate1", QStringLiteral("Save to Excel  All"));
    Setup(SavetoExelselected1, "SavetoExelselected1", QStringLiteral("Save to Excel Selected"));
    Setup(SavetoExcel2, "SavetoExcel2", QStringLiteral("Save to Excel"));
    Setup(SavetoExcel1, "SavetoExcel1", QStringLiteral("Save to Excel"));
    logSheet_->SetAddPrintInfoToExcelFileName(false);
    previousSheet_->SetAddPrintInfoToExcelFileName(false);
}

// Defined here and not in the header, because the unique_ptr members need the complete
// TDXGridActionList to delete it and the header only declares the class.
LogExportCommands::~LogExportCommands() = default;

// The condition and the keys are left at their defaults, so the request covers the whole table
// until the caller narrows it. Without TAdm the ADIF mode names also stay at their default.
AdifExportRequest LogExportCommands::RequestFor(const LogConfig& log) const {
    AdifExportRequest request;
    request.Table = log.LogFileName.trimmed();
    request.Style.Operator = log.CallSign.trimmed();
    if (const TAdm* adm = Adm())
        request.Style.AdifModes = ModeTable::AdifNames(adm->LogWorkQuery());
    request.VersionText = ProgramVersionText();
    request.Created = window_.Now().toLocalTime();
    return request;
}

QString LogExportCommands::LastAdifFolder() const {
    const QString folder =
        window_.Storage.ReadValue(kWindow, QStringLiteral("SaveToAdinfPath"), QString()).toString();
    // A stored folder may have been deleted or sit on a removed drive; empty then lets InFolder
    // fall back to the data folder.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void LogExportCommands::StoreAdifFolder(const QString& path) {
    window_.Storage.SaveValue(kWindow, QStringLiteral("SaveToAdinfPath"), FolderOf(path));
}

// The work must have finished when RunTask returns, since the outcome is read right after it. The
// error is a reference to the caller's variable, which the work fills in while it runs; passing a
// copy or a temporary would lose that text.
LogAdifExport::Outcome
LogExportCommands::RunExport(const QString& caption,
                             const std::function<LogAdifExport::Outcome(ProgressSink&, bool*)>& work,
                             const QString& error) const {
    TAdm* adm = Adm();
    // Starting at Failed means that work which never ran is reported as a failure and not taken
    // for a written file.
    LogAdifExport::Outcome outcome = LogAdifExport::Outcome::Failed;
    NullProgress noProgress;
    const auto routine = [&] {
        outcome = adm ? work(adm->Progress(), &adm->AbortRequested) : work(noProgress, nullptr);
    };
    // Without a progress window the work runs directly, with the same handling of its outcome.
    if (TfmProgress* progress = fmProgress())
        progress->RunTask(caption, routine);
    else
        routine();
    // Other outcomes, such as an export the operator stopped, are returned without a message. An
    // empty error text is replaced by a general one, so the dialog has something to say.
    if (outcome == LogAdifExport::Outcome::Failed)
        window_.Dialogs.ShowError(error.isEmpty() ? QStringLiteral("The export failed.") : error);
    return outcome;
}

LogAdifExport::Outcome LogExportCommands::WriteAdifFile(const AdifExportRequest& request,
                                                        const QString& path) const {
    // Shared by the work, which writes it, and by RunExport, which reads it afterwards.
    QString error;
    return RunExport(
        QStringLiteral("Sent to Adif file"),
        [&](ProgressSink& progress, bool* abort) {
            return LogAdifExport::Export(Adm()->LogWorkQuery(), request, path, progress, abort, &error);
        },
        error);
}

// The text takes a detour through a temporary file so that the upload gets what the file export
// writes. The folder and its file are removed when the function returns, which is why everything
// is read into memory first.
std::optional<QString> LogExportCommands::ExportText(const AdifExportRequest& request) const {
    const QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    const QString path = folder.filePath(QStringLiteral("upload.adi"));
    if (WriteAdifFile(request, path) != LogAdifExport::Outcome::Written)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Line ends are made uniform whether the file has LF or CRLF: each line loses its CR, blank
    // lines at the end go, and the rest is joined with CRLF. For example "a\r\nb\n\r\n" becomes
    // "a\r\nb", with no line end after the last line.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines.join(QStringLiteral("\r\n"));
}

void LogExportCommands::ExporttoAdif1Click() {
    TAdm* adm = Adm();
    if (!adm || !window_.Log.HasTable())
        return;
    // Current() may be dereferenced because HasTable was checked above; the reference is used
    // until the request and the proposed name are built.
    const LogConfig& log = *window_.Log.Current();
    AdifExportRequest request = RequestFor(log);
    request.Header = AdifFileHeader::Selected;
    request.Keys = window_.LogGrid.SelectedKeys();
    // The folder of the last range export is only proposed here. A different choice is not stored,
    // so it does not change what the next range export offers.
    const QString proposed =
        InFolder(LastAdifFolder(),
                 LogAdifExport::SelectedFileName(window_.Now().toLocalTime(), log.LogName.trimmed()));
    const QString path = dialogs_.ChooseSaveFile(proposed, kAdifFilter, QStringLiteral("adi"));
    if (path.isEmpty())
        return;
    if (WriteAdifFile(request, path) == LogAdifExport::Outcome::Written)
        dialogs_.OpenFile(path);
}

void LogExportCommands::ExportLogRange(bool automatic) {
    TAdm* adm = Adm();
    if (!adm)
        return;
    // Without a log there is nothing to choose a range for, so the selector opens and the command
    // ends; the operator has to start it again.
    if (!window_.Log.HasTable()) {
        window_.DropDownLogSelector();
        return;
    }
    const LogConfig& log = *window_.Log.Current();
    TRangeForm form(&window_.Widget);
    form.setPalette(window_.Widget.palette());
    const int result = automatic ? form.ShowRange(true) : window_.Dialogs.ExecModal(form);
    if (result != QDialog::Accepted)
        return;
    // The map comes before the other choices: when it is checked and a handler is set, no file is
    // written and nothing is uploaded. Without a handler the box is ignored and the remaining
    // choices count.
    if (form.SendtoDxAtlas->isChecked() && ShowRangeOnDxAtlas) {
        ShowRangeOnDxAtlas(form.FromDate(), form.ToDate());
        return;
    }
    // The UARL log goes first when both services are checked.
    const int uploadKind = form.ExporttoUarl->isChecked() ? 3 : form.Savetowwweqslcc->isChecked() ? 1 : 0;
    // One upload at most is made per run: with both services checked the kind is 3 and eQSL is not
    // sent. With no service and no file checked there is nothing to do.
    if (!form.SendtoAdinffile->isChecked() && uploadKind == 0)
        return;
    const QDate from = form.FromDate();
    const QDate to = form.ToDate();
    const QDateTime now = window_.Now().toLocalTime();
    const QString name = automatic
                             ? LogAdifExport::AutoFileName(now, log.LogName.trimmed())
                             : LogAdifExport::RangeFileName(from, to, now.date(), log.LogName.trimmed());
    AdifExportRequest request = RequestFor(log);
    // An automatic run sets no condition and so takes the whole log, whatever dates the unseen
    // form holds; its file name carries no range either.
    if (!automatic)
        request.Where = LogAdifExport::DateRange(from, to);
    // Counted with the same table and condition as the export, so an empty range ends quietly
    // before a file dialog opens or an upload starts.
    if (LogTableCursor(adm->LogWorkQuery(), request.Table, request.Where).Count() == 0)
        return;
    // An upload replaces the file: this branch returns before the file dialog, even when the file
    // box is checked too. The record form must be set before ExportText, which writes the request
    // as it stands.
    if (uploadKind != 0) {
        request.Style.Form = AdifRecordForm::Upload;
        const std::optional<QString> text = ExportText(request);
        if (text && StartOnlineUpload)
            StartOnlineUpload(uploadKind, *text);
        return;
    }
    const QString path =
        dialogs_.ChooseSaveFile(InFolder(LastAdifFolder(), name), kAdifFilter, QStringLiteral("adi"));
    if (path.isEmpty())
        return;
    // The folder is remembered only after a file was really written, so a stopped or failed export
    // leaves the earlier one in place.
    if (WriteAdifFile(request, path) == LogAdifExport::Outcome::Written)
        StoreAdifFolder(path);
}

// The target must already exist, since its presence shows that the folder is the right one. The
// stored folder is tried first, then the default, and then the operator is asked once.
void LogExportCommands::ExportlogtoWSJTXonlymodeJT91Click() {
    if (!LogIsOpen())
        return;
    const QString key = QStringLiteral("WsjtxDataFolder");
    QString folder = window_.Storage.ReadValue(kWindow, key, QString()).toString();
    if (folder.isEmpty())
        folder = ProgramAdifExport::DefaultWsjtxFolder();
    QString file = QDir(folder).filePath(ProgramAdifExport::WsjtxLogName());
    if (!QFileInfo::exists(file)) {
        window_.Dialogs.ShowError(QStringLiteral("The file ") + file + QStringLiteral(" not found"));
        // WSJT-X started with another configuration keeps its log elsewhere.
        folder =
            dialogs_.ChooseFolder(QStringLiteral("Folder of ") + ProgramAdifExport::WsjtxLogName(), folder);
        if (folder.isEmpty())
            return;
        file = QDir(folder).filePath(ProgramAdifExport::WsjtxLogName());
        if (!QFileInfo::exists(file)) {
            window_.Dialogs.ShowError(QStringLiteral("The file ") + file + QStringLiteral(" not found"));
            return;
        }
        // Reached only when the chosen folder holds the log, so a wrong choice is never stored. A
        // default folder that works is not stored either and is looked up again next time.
        window_.Storage.SaveValue(kWindow, key, folder);
    }
    // The path is added after the ProgramText call, so the text passed to it is the same for every
    // file.
    window_.Dialogs.ShowMessage(FormTranslator::ProgramText(QStringLiteral("Export log to the file:\r")) + file);
    WriteProgramAdif(file, ProgramAdifExport::WsjtxContacts());
}

// Guards the handlers that go on to WriteProgramAdif or WriteMixwLog, as both dereference the
// current log without a check of their own.
bool LogExportCommands::LogIsOpen() const {
    if (!Adm())
        return false;
    if (!window_.Log.HasTable()) {
        window_.DropDownLogSelector();
        return false;
    }
    return true;
}

LogAdifExport::Outcome LogExportCommands::WriteProgramAdif(const QString& path, const LogCondition& where) const {
    AdifExportRequest request = RequestFor(*window_.Log.Current());
    request.Where = where;
    QString error;
    return RunExport(
        QStringLiteral("Export to ") + path,
        [&](ProgressSink& progress, bool* abort) {
            return ProgramAdifExport::ExportAdifForProgram(Adm()->LogWorkQuery(), request, path,
                                                           window_.Now().toLocalTime(), progress, abort, nullptr,
                                                           &error);
        },
        error);
}

// Gives only a proposal for the file dialog, so each obstacle ends in an empty string and not in a
// message: no stored program path, unreadable settings, or a log file that does not exist.
QString LogExportCommands::Jt65hfStationLog() const {
    const QString program = TfmExternalPrograms::StoredPath(window_.Storage, QStringLiteral("Jt65hfPath"));
    if (program.isEmpty())
        return {};
    const TAdm* adm = Adm();
    const Jt65hfSettingsRead read =
        ReadJt65hfSettings(program, Jt65hfAppDataFolder(program), adm ? adm->Language : 0);
    const QString log = read.Settings.LogAdifPath;
    return read.Error.isEmpty() && QFileInfo::exists(log) ? log : QString();
}

// Call, table and date are read before the work starts, so the whole export uses one set of values
// even if it runs past midnight.
LogAdifExport::Outcome LogExportCommands::WriteMixwLog(const QString& path, const LogCondition& where) const {
    const QString ownCall = window_.Log.Current()->CallSign.trimmed();
    const QString table = window_.Log.Current()->LogFileName.trimmed();
    const QDate today = window_.Now().toLocalTime().date();
    QString error;
    return RunExport(
        QStringLiteral("Export to ") + path,
        [&](ProgressSink& progress, bool* abort) {
            return MixwTextLog::Export(Adm()->LogWorkQuery(), table, where, ownCall, today, path, progress, abort,
                                       &error);
        },
        error);
}

void LogExportCommands::ExportLogTojt65hfcomfort1Click() {
    if (!LogIsOpen())
        return;
    QString proposed = Jt65hfStationLog();
    if (proposed.isEmpty())
        proposed = InFolder(QString(), QStringLiteral("JT65-HF-Comfort-3.adi"));
    const QString path = dialogs_.ChooseSaveFile(
        proposed, QStringLiteral("JT65-HF-Comfort log (*.adi *.log);;All files (*)"), QStringLiteral("adi"));
    if (path.isEmpty())
        return;
    // The extension decides the format, and the "All files" filter lets any extension through. An
    // unknown one is refused before the file is touched.
    const ProgramAdifExport::Jt65LogKind kind = ProgramAdifExport::Jt65LogKindOf(path);
    if (kind == ProgramAdifExport::Jt65LogKind::Unknown) {
        window_.Dialogs.ShowError(ProgramAdifExport::Jt65ExtensionMessage(Adm()->Language));
        return;
    }
    window_.Dialogs.ShowMessage(FormTranslator::ProgramText(QStringLiteral("Export log to the file:\r")) + path);
    if (kind == ProgramAdifExport::Jt65LogKind::Text) {
        // The other program's own log is copied aside before it is replaced.
        QString error;
        // A failed backup ends the command, as going on would replace the only copy. The MixW2
        // command shares WriteMixwLog but makes no such copy.
        if (!ProgramAdifExport::BackUp(path, window_.Now().toLocalTime(), nullptr, &error)) {
            window_.Dialogs.ShowError(error);
            return;
        }
        WriteMixwLog(path, ProgramAdifExport::Jt65Contacts());
        return;
    }
    WriteProgramAdif(path, ProgramAdifExport::Jt65Contacts());
}

void LogExportCommands::ExporttoWixWLog1Click() {
    if (!LogIsOpen())
        return;
    const QString key = QStringLiteral("ExportToMixW2LogPath");
    QString folder = window_.Storage.ReadValue(kWindow, key, QString()).toString();
    // A folder that is gone is dropped, and InFolder then proposes the data folder.
    if (!folder.isEmpty() && !QDir(folder).exists())
        folder.clear();
    const QString path = dialogs_.ChooseSaveFile(InFolder(folder, MixwTextLog::DefaultFileName()),
                                                 QStringLiteral("MixW2.Log (*.log)"), QStringLiteral("log"));
    if (path.isEmpty())
        return;
    // Stored before the export runs, unlike the range file's folder, so the choice is kept even
    // when writing fails.
    window_.Storage.SaveValue(kWindow, key, FolderOf(path));
    // The empty condition selects every contact.
    WriteMixwLog(path, {});
}

void LogExportCommands::SavetoExcel2Click() {
    if (!window_.Log.HasTable())
        return;
    // Grid and file name are set on each click, because the list is shared with the "selected"
    // command and another log may have been opened since.
    logSheet_->SetGrid(&window_.LogGrid);
    logSheet_->SetExcelFileName(QStringLiteral("log ") + window_.Log.Current()->LogName.trimmed() +
                                QStringLiteral(".xls"));
    logSheet_->Action(uaExcelAll)->trigger();
}

void LogExportCommands::SavetoExelselected1Click() {
    // Without a selection the command does nothing, so no empty sheet is made.
    if (!window_.Log.HasTable() || window_.LogGrid.SelectedKeys().isEmpty())
        return;
    logSheet_->SetGrid(&window_.LogGrid);
    logSheet_->SetExcelFileName(QStringLiteral("log ") + window_.Log.Current()->LogName.trimmed() +
                                QStringLiteral(".xls"));
    logSheet_->Action(uaExcel)->trigger();
}

void LogExportCommands::SavetoExcel1Click() {
    // The grid may not exist yet, or may exist without a model before it is first filled; both end
    // the command.
    if (!window_.Log.HasTable() || !window_.PreviousGrid() || !window_.PreviousGrid()->model())
        return;
    previousSheet_->SetGrid(window_.PreviousGrid());
    previousSheet_->SetExcelFileName(window_.Log.Current()->LogName.trimmed() + QStringLiteral(".xls"));
    previousSheet_->Action(uaExcelAll)->trigger();
}
