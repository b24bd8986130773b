/*
 * Offers three call-book commands as menu actions: saving the entered station, editing the book
 * and importing a RIC file. The constructor names the actions, connects each through a wrapper
 * that turns exceptions into an error message, and places them in the menus that exist by then.
 * Each command does nothing to the book unless the database connection is open. The import runs
 * through the progress window where that accepts the job, otherwise directly.
 */
#include "app/CallbookCommands.h"

#include "app/MainMenuItems.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "core/ProgressJob.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/CallbookLearning.h"
#include "data/sql/DatabaseError.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/callbook/RicCallbookImport.h"
#include "lookup/callbook/TfmInternalbook.h"
#include "platform/CurrentExceptionText.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

void Setup(QAction& action, const char* name, const QString& text) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(text);
}

// Searches by object name through all levels below the menu bar, so submenus are found too.
QMenu* MenuNamed(QMenuBar* bar, const QString& name) {
    return bar->findChild<QMenu*>(name);
}

// Compares the visible title, exactly and only among the top-level menus; a title that differs in
// any character is not found and gives null.
QMenu* MenuTitled(QMenuBar* bar, const QString& title) {
    for (QAction* item : bar->actions()) {
        if (item->menu() && item->text() == title)
            return item->menu();
    }
    return nullptr;
}

} // namespace

CallbookCommands::CallbookCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                   MainWindowControls& controls, MainMenuItems& menuItems,
                                   MainWindowActions& windowActions, ProgressSink& progress)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls), menuItems_(menuItems),
      windowActions_(windowActions), progress_(progress) {
    Setup(SaveincallbookN, "SaveincallbookN", QStringLiteral("Save in callbook"));
    SaveincallbookN.setToolTip(QStringLiteral("Save in callbook"));
    Setup(Internalreferencebooks3, "Internalreferencebooks3", QStringLiteral("Internal reference books"));
    Setup(UpdatingCallBookfromRICDBF1, "UpdatingCallBookfromRICDBF1",
          QStringLiteral("Updating CallBook from RIC.DBF"));
    // A default that can be replaced from outside, so the import can get its path without a
    // dialog.
    ChooseRicFile = [this] {
        return QFileDialog::getOpenFileName(&window_, QStringLiteral("RIC call book"), QString(),
                                            QStringLiteral("ric.dbf (ric.dbf RIC.DBF Ric.dbf)"));
    };
    // Wraps a handler for its signal. An exception must not pass through Qt's event loop, so it is
    // caught here and shown. Handlers called directly, not through their action, do not have this
    // protection.
    const auto reported = [this](void (CallbookCommands::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                host_.Dialogs().ShowError(CurrentExceptionText());
            }
        };
    };
    connect(&SaveincallbookN, &QAction::triggered, this, reported(&CallbookCommands::SaveincallbookNExecute));
    connect(&Internalreferencebooks3, &QAction::triggered, this,
            reported(&CallbookCommands::Internalreferencebooks3Click));
    connect(&UpdatingCallBookfromRICDBF1, &QAction::triggered, this,
            reported(&CallbookCommands::UpdatingCallBookfromRICDBF1Click));
    PlaceInMenus();
}

// Adds each action to its menu if that menu is there and passes over a missing one without an
// error. The menus must therefore be built before this object.
void CallbookCommands::PlaceInMenus() {
    QMenuBar* bar = window_.menuBar();
    if (QMenu* qso = MenuTitled(bar, QStringLiteral("QSO")))
        qso->addAction(&SaveincallbookN);
    if (QMenu* books = MenuNamed(bar, QStringLiteral("Internalreferencebooks1"))) {
        books->addAction(&Internalreferencebooks3);
        // Shows the reference book menu itself, which could be hidden until now; it has at least
        // this one entry.
        books->menuAction()->setVisible(true);
    }
    if (QMenu* logbook = MenuNamed(bar, QStringLiteral("OperationswithaLogbook1"))) {
        // Beside the other call-book run, "Update CallBook from Log".
        const QList<QAction*> items = logbook->actions();
        // Finds the entry after "Update CallBook from Log" to insert before it: with that item at
        // index 2 of 5, the new one goes before index 3. If the item is last or not in the menu,
        // before is null and insertAction appends at the end.
        const qsizetype at = items.indexOf(&menuItems_.UpdateCallBookFlom1);
        QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
        logbook->insertAction(before, &UpdatingCallBookfromRICDBF1);
    }
    // The entry's command also works from the keyboard anywhere in the window.
    window_.addAction(&SaveincallbookN);
}

bool CallbookCommands::DatabasesOpen() const {
    return adm_.Connection().isOpen();
}

// Copies the entry panel's fields into the call book under the entered call. Without a panel, a
// call or an open database it returns silently.
void CallbookCommands::SaveincallbookNExecute() {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel || panel->Calling.text().isEmpty() || !DatabasesOpen())
        return;
    CallbookLearning::CallbookValues values;
    values.Call = panel->Calling.text();
    values.Name = panel->Name.text();
    values.QTH = panel->QTH.text();
    values.Manager = panel->SQLVia.text();
    values.State = panel->State.text();
    values.Grid = panel->mGrid.text();
    values.Note = panel->MNotesForQSO.toPlainText();
    CallbookLearning::LearnCallbook(adm_.WorkConnection(), values.Call, values);
}

// Opens the editor as a modal dialog, starting from the entered call, or from an empty text
// without a panel.
void CallbookCommands::Internalreferencebooks3Click() {
    if (!DatabasesOpen())
        return;
    const QString entered = controls_.NewQSOPanel ? controls_.NewQSOPanel->Calling.text() : QString();
    TfmInternalbook book(adm_.WorkConnection(), entered, &window_);
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, &book);
    // The grid looks like the log grid.
    if (controls_.DBGrid1)
        book.DBGrid1.setPalette(controls_.DBGrid1->palette());
    // The callbacks hold a reference to the host's dialogs. The book lives on the stack and is
    // gone when this method returns, so they are not used beyond ExecModal.
    OperatorDialogs& dialogs = host_.Dialogs();
    book.ShowError = [&dialogs](const QString& message) { dialogs.ShowError(message); };
    book.Confirm = [&dialogs](const QString& question) { return dialogs.Confirm(question); };
    dialogs.ExecModal(book);
}

// Without an open log the command opens the log choice instead and stops there; the operator has
// to start the import again afterwards. A cancelled file dialog gives an empty path and ends the
// command.
void CallbookCommands::UpdatingCallBookfromRICDBF1Click() {
    if (adm_.CurrentLog.LogFileName.trimmed().isEmpty()) {
        windowActions_.Openlog1Click();
        return;
    }
    const QString path = ChooseRicFile ? ChooseRicFile() : QString();
    if (path.isEmpty() || !DatabasesOpen())
        return;
    // The path is captured by value, so the job keeps its own copy whenever it is run. When
    // RunRoutineAsJob returns false the job has not been taken over, and it is run here at once.
    const auto job = [this, path] { ImportRicCallbook(path); };
    if (!progress_.RunRoutineAsJob(ProgressJob::ImportRicCallbook, job))
        job();
}

// AbortRequested is handed to the import so that it can be stopped on request. Records that could
// not be saved are counted in the result and reported once at the end, not one by one.
void CallbookCommands::ImportRicCallbook(const QString& path) {
    RicCallbookImport ricImport(adm_.WorkConnection(), progress_, adm_.AbortRequested);
    const RicCallbookImport::Result result = ricImport.Run(path);
    if (result.Failed > 0)
        host_.Dialogs().ShowWarning(QStringLiteral("%1 records of %2 could not be saved in the call book.")
                                        .arg(result.Failed)
                                        .arg(path));
}
