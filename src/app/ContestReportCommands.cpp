/*
 * Adds four report actions to the log-export menu and turns each click into a report window. A
 * window reaches the rest of the program through a set of callbacks, which fetch the current log,
 * show questions and errors, and open the finished file at the moment they are called. The
 * Cabrillo and EDI windows are modeless and held in QPointer fields, so a second click brings back
 * the open window and a closed one is built anew. The VHF report is modal and lives only for its
 * click. Both Cabrillo clicks pass through LogOpen first.
 */
#include "app/ContestReportCommands.h"

#include "app/LogExportCommands.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "data/TAdm.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/formats/cabrillo/TfmCabrillo.h"
#include "logbook/formats/cabrillo/TfmEPMAK.h"
#include "logbook/formats/edi/TfmEDIformat.h"
#include "logbook/formats/vhfreport/TfmVHFReport.h"
#include "logbook/grid/LogGridView.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

// The object name is independent of the caption, so a look-up by name still works when the text
// shown changes.
void SetupReportItem(QAction& action, const char* name, const QString& caption) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(caption);
}

// fromLocalFile escapes what a URL would read as syntax: in "log#1.txt" a plain QUrl would take
// "#1.txt" for a fragment and lose it.
void OpenReportInDesktop(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// raise() changes only the stacking order and activateWindow() asks for the keyboard focus; a
// window that was already open behind others needs both.
void RaiseReportWindow(QWidget& window) {
    window.raise();
    window.activateWindow();
}

} // namespace

// The actions are members of this object: the menu shows them but does not own them.
ContestReportCommands::ContestReportCommands(QMainWindow& window, MainWindowHost& host,
                                             MainWindowControls& controls, MainWindowActions& windowActions)
    : QObject(&window), window_(window), host_(host), controls_(controls), windowActions_(windowActions) {
    SetupReportItem(CabrilloNew1, "CabrilloNew1", QStringLiteral("Cabrillo 2"));
    SetupReportItem(Epmak, "Epmak", QStringLiteral("Cabrillo 3 (Ermak)"));
    SetupReportItem(EDI, "EDI", QStringLiteral("EDI format"));
    SetupReportItem(VHFRepor, "VHFRepor", QStringLiteral("VHF Report"));
    // The submenu is found by object name at any depth, so it must exist before this constructor
    // runs. Without it the actions are still connected but appear in no menu.
    if (auto* exports = window.menuBar()->findChild<QMenu*>(QStringLiteral("ExportinformationfromaLogbookto1"))) {
        exports->addSeparator();
        exports->addActions({&CabrilloNew1, &Epmak, &EDI, &VHFRepor});
    }
    connect(&CabrilloNew1, &QAction::triggered, this, &ContestReportCommands::CabrilloNew1Click);
    connect(&Epmak, &QAction::triggered, this, &ContestReportCommands::EpmakClick);
    connect(&EDI, &QAction::triggered, this, &ContestReportCommands::EDIClick);
    connect(&VHFRepor, &QAction::triggered, this, &ContestReportCommands::VHFReporClick);
}

bool ContestReportCommands::LogOpen() {
    if (host_.CurrentLog().HasTable())
        return true;
    // The answer stays false even if a log gets opened here, so the operator has to ask for the
    // report again.
    windowActions_.Openlog1Click();
    return false;
}

namespace {

CabrilloWindow::Hooks CabrilloHooks(QMainWindow& main, MainWindowHost& hostRef,
                                    MainWindowControls& controlsRef) {
    CabrilloWindow::Hooks hooks;
    // The callbacks outlive this function, so they copy these pointers instead of referring to its
    // locals.
    QMainWindow* window = &main;
    MainWindowHost* host = &hostRef;
    MainWindowControls* controls = &controlsRef;
    // Asked anew at each call, so a report window left open follows a change of log.
    hooks.CurrentLog = [host] { return host->CurrentLog().Current(); };
    // The key is 0 while there is no grid.
    hooks.CurrentKey = [controls] { return controls->DBGrid1 ? controls->DBGrid1->CurrentKey() : 0; };
    hooks.ChooseSaveFile = LogExportCommands::Dialogs::Standard(window).ChooseSaveFile;
    // An empty string comes back when the operator cancels the dialog.
    hooks.ChooseOpenFile = [window](const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(window, QString(), folder, filter);
    };
    hooks.OpenFile = OpenReportInDesktop;
    hooks.Ask = [host](const QString& question) { return host->Dialogs().Confirm(question); };
    hooks.ShowWarning = [host](const QString& text) { host->Dialogs().ShowWarning(text); };
    hooks.ShowError = [host](const QString& text) { host->Dialogs().ShowError(text); };
    return hooks;
}

} // namespace

void ContestReportCommands::CabrilloNew1Click() {
    if (!LogOpen())
        return;
    if (!cabrillo_) {
        cabrillo_ = new TfmCabrillo(host_.FormStorage1(), CabrilloHooks(window_, host_, controls_), &window_);
        // With a parent but without this flag the widget would be drawn inside the main window
        // instead of as a window of its own.
        cabrillo_->setWindowFlag(Qt::Window);
        // Closing deletes the window, which sets the QPointer to null; that is what makes the next
        // click build a new one.
        cabrillo_->setAttribute(Qt::WA_DeleteOnClose);
    }
    cabrillo_->ShowDesigner();
    RaiseReportWindow(*cabrillo_);
}

void ContestReportCommands::EpmakClick() {
    if (!LogOpen())
        return;
    if (!ermak_) {
        ermak_ = new TfmEPMAK(host_.FormStorage1(), CabrilloHooks(window_, host_, controls_), &window_);
        ermak_->setWindowFlag(Qt::Window);
        ermak_->setAttribute(Qt::WA_DeleteOnClose);
    }
    ermak_->ShowDesigner();
    RaiseReportWindow(*ermak_);
}

// Opens without asking for a log; the log is looked up only when the window calls its CurrentLog
// hook.
void ContestReportCommands::EDIClick() {
    if (!edi_) {
        MainWindowHost* host = &host_;
        TfmEDIformat::Hooks hooks;
        hooks.CurrentLog = [host] { return host->CurrentLog().Current(); };
        hooks.OpenFile = OpenReportInDesktop;
        hooks.Ask = [host](const QString& question) { return host->Dialogs().Confirm(question); };
        hooks.ShowWarning = [host](const QString& text) { host->Dialogs().ShowWarning(text); };
        hooks.ShowMessage = [host](const QString& text) { host->Dialogs().ShowMessage(text); };
        hooks.ShowError = [host](const QString& text) { host->Dialogs().ShowError(text); };
        // The language is read once, as the window is built, and is 0 while there is no data
        // module.
        edi_ =
            new TfmEDIformat(host_.FormStorage1(), Adm() ? Adm()->Language : 0, std::move(hooks), &window_);
        edi_->setWindowFlag(Qt::Window);
        edi_->setAttribute(Qt::WA_DeleteOnClose);
    }
    edi_->show();
    RaiseReportWindow(*edi_);
}

void ContestReportCommands::VHFReporClick() {
    // Returns silently here, without the log chooser that LogOpen brings up.
    if (!host_.CurrentLog().HasTable())
        return;
    MainWindowHost* host = &host_;
    TfmVHFReport::Hooks hooks;
    hooks.CurrentLog = [host] { return host->CurrentLog().Current(); };
    hooks.OpenFile = OpenReportInDesktop;
    hooks.ShowError = [host](const QString& text) { host->Dialogs().ShowError(text); };
    // A local object that ends with this function, so it must not get WA_DeleteOnClose as the
    // other windows do: it would be deleted twice.
    TfmVHFReport report(host_.FormStorage1(), std::move(hooks), &window_);
    host_.Dialogs().ExecModal(report);
}
