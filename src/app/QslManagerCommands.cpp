/*
 * Opens the QSL manager list from the menu, from the entry's QSL-via field and from the "QSL info"
 * dialog, and moves the list to and from its zip file. The list window paths meet in ShowManager,
 * which runs one modal window at a time and returns the chosen manager for the caller to place.
 * Saving writes the zip first and then offers it for upload; an upload turns on the update
 * switches and checks the lists again. Menu and button clicks pass through Reported, which turns
 * an exception into an error dialog.
 */
#include "app/QslManagerCommands.h"

#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "data/TAdm.h"
#include "logbook/qsl/QslManagerFiles.h"
#include "logbook/qsl/TfmManager.h"
#include "logbook/qsl/TfmQSLInfo.h"
#include "logbook/qsl/TfmUploadFileToFtp.h"
#include "platform/CurrentExceptionText.h"
#include "platform/DataFolder.h"
#include "reference/UpdateChecks.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

namespace {

// The one list window; a second caller finds it open and opens none.
QPointer<TfmManager>& OpenManagerWindow() {
    // Shared by all instances. QPointer becomes null when the window is destroyed, so an exception
    // out of the modal run does not leave the list marked as open.
    static QPointer<TfmManager> window;
    return window;
}

// The update options and checks that follow a list sent to the server.
constexpr const char* kCountrySwitch = "Automaticallycheckforupdates2";

} // namespace

QslManagerCommands::QslManagerCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                       MainWindowControls& controls, MainWindowActions& windowActions,
                                       UpdateChecks& checks)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls),
      windowActions_(windowActions), checks_(checks) {
    ShowQSLmanagerlist1.setObjectName(QStringLiteral("ShowQSLmanagerlist1"));
    ShowQSLmanagerlist1.setText(QStringLiteral("Show QSL manager list"));
    LoadQSLManagerlistfromfileManagerListzip1.setObjectName(
        QStringLiteral("LoadQSLManagerlistfromfileManagerListzip1"));
    LoadQSLManagerlistfromfileManagerListzip1.setText(
        QStringLiteral("Load QSL Manager list from file ManagerList.zip"));
    SaveQSLManagerlisttofiledbManagerListzip1.setObjectName(
        QStringLiteral("SaveQSLManagerlisttofiledbManagerListzip1"));
    SaveQSLManagerlisttofiledbManagerListzip1.setText(
        QStringLiteral("Save QSL Manager list to file \"%1\"")
            .arg(DataFolder::Resolve(QStringLiteral("db/") + QslManagerFiles::ZipName)));
    OpenFolder = [](const QUrl& folder) { QDesktopServices::openUrl(folder); };
    connect(&ShowQSLmanagerlist1, &QAction::triggered, this, [this] { Reported([this] { ShowManagerClick(); }); });
    connect(&LoadQSLManagerlistfromfileManagerListzip1, &QAction::triggered, this,
            [this] { Reported([this] { LoadQSLManagerlistfromfileManagerListzip1Click(); }); });
    connect(&SaveQSLManagerlisttofiledbManagerListzip1, &QAction::triggered, this,
            [this] { Reported([this] { SaveQSLManagerlisttofiledbManagerListzip1Click(); }); });
    PlaceInMenu();
    // The panel is optional; without it the list is still reached from the menu.
    if (NewQsoPanel* panel = controls_.NewQSOPanel) {
        // The "..." of the QSL-via field: the list opened on the entered call.
        QAction* button = panel->SQLVia.addAction(panel->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                                  QLineEdit::TrailingPosition);
        button->setObjectName(QStringLiteral("ShowManager"));
        button->setToolTip(QStringLiteral("Show Manager"));
        connect(button, &QAction::triggered, this, [this] { Reported([this] { ShowManagerClick(); }); });
    }
}

void QslManagerCommands::PlaceInMenu() {
    QMenu* settings = window_.menuBar()->findChild<QMenu*>(QStringLiteral("Settings1"));
    // Without the Settings menu the three actions still exist, as members, but are placed nowhere.
    if (!settings)
        return;
    QMenu* list = settings->addMenu(QStringLiteral("QSL Manager list"));
    list->setObjectName(QStringLiteral("QSLManagerlist1"));
    list->addAction(&ShowQSLmanagerlist1);
    list->addAction(&LoadQSLManagerlistfromfileManagerListzip1);
    list->addAction(&SaveQSLManagerlisttofiledbManagerListzip1);
}

// Clicks arrive through Qt's event loop, which exceptions must not cross, so they end here. The
// text is fetched inside the handler, while the exception is still the current one.
void QslManagerCommands::Reported(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        host_.Dialogs().ShowError(CurrentExceptionText());
    }
}

// Gives nothing in three cases: a list is already open, the dialog was not accepted, or no row is
// current. The window lives on the stack, so the chosen manager is read before it goes out of
// scope.
std::optional<QString> QslManagerCommands::ShowManager(const QString& call) {
    if (OpenManagerWindow())
        return std::nullopt;
    TfmManager list(adm_.WorkConnection(), adm_.Progress(), adm_.AbortRequested, host_.Dialogs(), call,
                    &window_);
    if (ChooseFile)
        list.ChooseFile = ChooseFile;
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, &list);
    // Marked as open before the modal loop starts, because the loop keeps handling events and one
    // of them may ask for the list again.
    OpenManagerWindow() = &list;
    const int result = host_.Dialogs().ExecModal(list);
    OpenManagerWindow() = nullptr;
    if (result != QDialog::Accepted || list.CurrentRow() < 0)
        return std::nullopt;
    return list.ChosenManager();
}

void QslManagerCommands::ShowManagerClick() {
    // With no log open the click leads to opening one and ends there; the list needs another
    // click.
    if (adm_.CurrentLog.LogFileName.trimmed().isEmpty()) {
        windowActions_.Openlog1Click();
        return;
    }
    NewQsoPanel* panel = controls_.NewQSOPanel;
    // A cancelled list leaves the QSL-via field as it was. Without a panel the list opens on an
    // empty call and the choice is dropped.
    if (const std::optional<QString> manager = ShowManager(panel ? panel->Calling.text() : QString()); manager && panel)
        panel->SQLVia.setText(*manager);
}

void QslManagerCommands::LoadQSLManagerlistfromfileManagerListzip1Click() {
    if (OpenManagerWindow())
        return;
    // The window object is built for its import routine and is not run as a dialog here, nor
    // entered as the open list.
    TfmManager list(adm_.WorkConnection(), adm_.Progress(), adm_.AbortRequested, host_.Dialogs(), QString(),
                    &window_);
    if (ChooseFile)
        list.ChooseFile = ChooseFile;
    list.LoadManagerListZip();
}

void QslManagerCommands::SaveQSLManagerlisttofiledbManagerListzip1Click() {
    const QString zip = DataFolder::Resolve(QStringLiteral("db/") + QslManagerFiles::ZipName);
    // The zip is written before the upload dialog opens. If writing throws, the upload is not
    // reached and a menu click shows the error through Reported.
    QslManagerFiles(adm_.WorkConnection(), adm_.Progress(), adm_.AbortRequested).SaveZip(zip);
    UploadFileToFtp(zip);
}

bool QslManagerCommands::UploadFileToFtp(const QString& fileName) {
    TfmUploadFileToFtp dialog(fileName, host_.FormStorage1(), host_.Dialogs(), &window_);
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, &dialog);
    // Set before the modal run so that it is in place when the dialog needs it. Both switches are
    // turned on first, then the manager and country lists are checked; the other lists are passed
    // over.
    dialog.Uploaded = [this] {
        checks_.SetSwitch(QString::fromLatin1(kCountrySwitch), true);
        checks_.SetSwitch(QString::fromLatin1(UpdateChecks::VersionSwitch), true);
        for (const UpdateChecks::ListCheck& check : UpdateChecks::ListChecks()) {
            if (check.List == ReferenceList::QslManagers || check.List == ReferenceList::Country)
                checks_.CheckList(check);
        }
    };
    host_.Dialogs().ExecModal(dialog);
    // The folder is shown whatever the dialog's result was, so the file is also at hand after a
    // cancelled upload.
    if (OpenFolder)
        OpenFolder(QUrl::fromLocalFile(QFileInfo(fileName).absolutePath()));
    return false;
}

void QslManagerCommands::EquipQslInfo(TfmQSLInfo& dialog, const QString& call) {
    dialog.CallSign = call;
    dialog.Dialogs = &host_.Dialogs();
    dialog.LookupHost =
        host_.FormStorage1()
            .ReadValue(QStringLiteral("TfmEditNewQso"), QString::fromLatin1(LookupHostSetting), QString())
            .toString();
    // The dialog's manager button goes through the same single-window rule, so it gets nothing
    // back while a list is open. The closure holds this object, which must outlive the dialog.
    dialog.ShowManager = [this](const QString& manager) { return ShowManager(manager); };
}
