/*
 * Ties the main window to the internet call-book window: it starts searches on a worker thread,
 * passes answers and pictures to the window, and copies answers into the entry panel or the QSO
 * edit dialog. EnsureWindow makes the window on first need and gives it callbacks for settings,
 * keys, copying and the picture tab. The window can be deleted on closing, so it is held in a
 * guarded pointer that turns null by itself. A running search is marked by searching_ and a
 * disabled action, and SearchRunning tells other web work to wait.
 */
#include "app/WebCallbookCommands.h"

#include "app/MainMenuItems.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "core/ExtCallbookFile.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "logbook/edit/LogGridEditing.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/callbook/TfmExternalDBUnit.h"
#include "lookup/web/TSearchThread.h"
#include "lookup/web/TfmFindCallsignInInternet.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kMainWindow = QStringLiteral("TfmEditNewQso");

} // namespace

WebCallbookCommands::WebCallbookCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                         MainWindowControls& controls, MainMenuItems& menuItems)
    : QObject(&window), adm_(adm), main_(window), host_(host), controls_(controls), menuItems_(menuItems) {
    FindCallsignininternet.setObjectName(QStringLiteral("FindCallsignininternet"));
    FindCallsignininternet.setText(QStringLiteral("Find Callsign in the internet"));
    FindCallsignininternet.setToolTip(QStringLiteral("Find Callsign in the internet"));
    Externaldatabases1.setObjectName(QStringLiteral("Externaldatabases1"));
    Externaldatabases1.setText(QStringLiteral("External databases"));
    connect(&FindCallsignininternet, &QAction::triggered, this, &WebCallbookCommands::SearchCallInInternet);
    connect(&Externaldatabases1, &QAction::triggered, this, &WebCallbookCommands::Externaldatabases1Click);
    PlaceInMenus();
    // The tab has to be built before the stored option is read below, because ShowPictureTab works
    // on pictureTabs_ and TabSheetImage, which are null until then.
    BuildPictureTab();
    if (LogGridEditing* editing = host_.GridEditingIfAny())
        editing->SearchCallInInternet = [this] { FindCallsignininternet.trigger(); };
    if (NewQsoPanel* panel = controls_.NewQSOPanel)
        panel->ShowCallPicture = [this](const QString& call) { ShowCallPicture(call); };
    // With the picture tab on, pictures of picked calls show from the start.
    if (host_.FormStorage1()
            .ReadValue(kMainWindow, QStringLiteral("ShowimageinTelnnetclaster"), false)
            .toBool()) {
        EnsureWindow();
        ShowPictureTab(true);
    }
}

void WebCallbookCommands::BuildPictureTab() {
    QTabWidget* pages = controls_.PageControl1;
    pictureTabs_ = pages;
    TabSheetImage = new QWidget(pages);
    TabSheetImage->setObjectName(QStringLiteral("TabSheetImage"));
    auto* layout = new QVBoxLayout(TabSheetImage);
    PictureTabImage = new QLabel(TabSheetImage);
    PictureTabImage->setObjectName(QStringLiteral("Image1"));
    PictureTabImage->setAlignment(Qt::AlignCenter);
    layout->addWidget(PictureTabImage, 1);
    // The page is added at once and only its tab is hidden, so later calls find it by indexOf and
    // just switch the visibility.
    pages->setTabVisible(pages->addTab(TabSheetImage, QStringLiteral("Image")), false);
}

void WebCallbookCommands::ShowPictureTab(bool visible) {
    pictureTabs_->setTabVisible(pictureTabs_->indexOf(TabSheetImage), visible);
}

void WebCallbookCommands::MovePictureTab(QTabWidget& pages, int index) {
    // Visibility and caption belong to the tab, not to the page widget, so both are read before
    // removeTab drops them. The page itself survives the removal and gets its new parent from
    // insertTab.
    const int from = pictureTabs_->indexOf(TabSheetImage);
    const bool shown = pictureTabs_->isTabVisible(from);
    const QString caption = pictureTabs_->tabText(from);
    pictureTabs_->removeTab(from);
    pictureTabs_ = &pages;
    // The index that insertTab returns is used, not the one asked for: an index out of range
    // appends the tab, so asking for 5 among two tabs gives 2.
    pages.setTabVisible(pages.insertTab(index, TabSheetImage, caption), shown);
}

void WebCallbookCommands::PictureTabChosen() {
    // Closed with the tab option on, the window only hides and its picture stays on the tab.
    if (window_ && window_->isVisible() && window_->ShowimageinTelnnetclaster.isChecked())
        window_->close();
}

QString WebCallbookCommands::CallAfterClose() const {
    if (controls_.NewQSOPanel && !controls_.NewQSOPanel->Calling.text().trimmed().isEmpty())
        return controls_.NewQSOPanel->Calling.text();
    // Without a grid the key is -1, and a negative key skips the read. A row that cannot be read
    // or has no call sign falls through to the log's own call.
    const qint64 key = controls_.DBGrid1 ? controls_.DBGrid1->CurrentKey() : -1;
    if (const std::optional<QsoRecord> row = key >= 0 ? adm_.CurrentLogWriter().Read(key) : std::nullopt;
        row && !row->CallSign.isEmpty())
        return row->CallSign;
    return adm_.CurrentLog.CallSign;
}

void WebCallbookCommands::PlaceInMenus() {
    QMenuBar* bar = main_.menuBar();
    if (QMenu* books = bar->findChild<QMenu*>(QStringLiteral("Internalreferencebooks1"))) {
        books->addAction(&Externaldatabases1);
        books->menuAction()->setVisible(true);
    }
    // This menu is found by its caption, unlike the reference books menu, which is found by object
    // name. A menu with another caption gets no entry.
    for (QAction* item : bar->actions()) {
        if (item->menu() && item->text() == QStringLiteral("QSO"))
            item->menu()->addAction(&FindCallsignininternet);
    }
    if (QToolBar* tools = main_.findChild<QToolBar*>(QStringLiteral("LogToolBar")))
        tools->addAction(&FindCallsignininternet);
}

WebCallbookSettings WebCallbookCommands::SearchSettings() const {
    WebCallbookSettings settings = WebCallbookSettings::Read(host_.FormStorage1(), adm_.CurrentLog, secrets_);
    return settings;
}

TfmEditQso* WebCallbookCommands::EditDialog() const {
    const LogGridEditing* editing = host_.GridEditingIfAny();
    return editing ? editing->EditDialog() : nullptr;
}

TfmFindCallsignInInternet& WebCallbookCommands::EnsureWindow() {
    // Over the modal QSO edit dialog the window is usable only as its child.
    QWidget* owner = EditDialog() ? static_cast<QWidget*>(EditDialog()) : &main_;
    // An edit dialog that appeared or went away since the last call changes the owner, and the
    // window is then replaced, not moved. Since close may only hide it, deleteLater makes sure it
    // goes. The pointer is cleared by hand because the deletion happens later, and the old window
    // would otherwise be returned below.
    if (window_ && window_->parentWidget() != owner) {
        window_->close();
        window_->deleteLater();
        window_ = nullptr;
    }
    if (window_)
        return *window_;
    TfmFindCallsignInInternet::Services services;
    services.Settings = [this] { return SearchSettings(); };
    services.SaveKey = [this](const QString& name, const QString& key) {
        WebCallbookSettings::SaveKey(secrets_, name, key);
    };
    services.CopyAll = [this](const TWebCallbookResult& result) { CopyAll(result); };
    // The text replaces what the notes field held, and an empty text changes nothing. The edit
    // dialog comes before the entry panel, as in CopyAll.
    services.CopyToComments = [this](const QString& text) {
        if (text.isEmpty())
            return;
        if (TfmEditQso* dialog = EditDialog())
            dialog->QSOAddInfo->setText(text);
        else if (controls_.NewQSOPanel)
            controls_.NewQSOPanel->MNotesForQSO.setPlainText(text);
    };
    services.EnteredCall = [this] {
        return controls_.NewQSOPanel ? controls_.NewQSOPanel->Calling.text() : QString();
    };
    services.QsoDate = [this] {
        return controls_.NewQSOPanel ? controls_.NewQSOPanel->mDate.date() : QDate::currentDate();
    };
    // Every service name other than HamQTH is reported with the QRZCOM user name. The log
    // configuration opens only after the message, so the operator can correct the login there.
    services.LoginRejected = [this](const QString& service) {
        const QString user = service == QStringLiteral("HamQTH") ? adm_.CurrentLog.HamQTHUserName
                                                                 : adm_.CurrentLog.QRZCOMUserName;
        host_.Dialogs().ShowMessage(user + QStringLiteral("  - User unknown on ") + service);
        menuItems_.LogsConfiguration1.trigger();
    };
    services.OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    services.PictureTab = [this] { return PictureTabImage.data(); };
    services.ShowPictureTab = [this](bool visible) { ShowPictureTab(visible); };
    services.CallAfterClose = [this] { return CallAfterClose(); };
    services.Language = adm_.Language;
    services.ProgramDir = adm_.ProgramDir;
    window_ = new TfmFindCallsignInInternet(host_.FormStorage1(), noPictureCalls_, services, owner);
    // Once a closed window has been deleted, window_ is null and the next call builds a new one
    // with the same callbacks.
    window_->setAttribute(Qt::WA_DeleteOnClose);
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, window_);
    host_.FormStorage1().RestoreGeometry(*window_);
    return *window_;
}

void WebCallbookCommands::CopyAll(const TWebCallbookResult& result) {
    // The contact in edit takes the answer while its dialog is shown.
    if (TfmEditQso* dialog = EditDialog()) {
        dialog->TakeCallbookAnswer({result.Name, result.Addr2, result.Grid, result.Rda, result.QslVia});
        return;
    }
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel)
        return;
    // An empty part of the answer keeps what is already entered: an answer with only a name and a
    // grid changes Name and mGrid and leaves QTH, State and SQLVia alone.
    const auto copy = [](QLineEdit& field, const QString& value) {
        if (!value.isEmpty())
            field.setText(value);
    };
    copy(panel->Name, result.Name);
    copy(panel->QTH, result.Addr2);
    copy(panel->mGrid, result.Grid);
    copy(panel->State, result.Rda);
    copy(panel->SQLVia, result.QslVia);
}

void WebCallbookCommands::SearchCallInInternet() {
    // The action is also disabled by WebClusterCommands while it downloads or sends, so this test
    // keeps the two kinds of web work apart even when the method is called directly and not
    // through the action.
    if (searching_ || !FindCallsignininternet.isEnabled())
        return;
    TfmFindCallsignInInternet& window = EnsureWindow();
    // The contact in edit is looked up while its dialog is shown, else the entered call.
    const TfmEditQso* dialog = EditDialog();
    const QString call = dialog                  ? dialog->Record().CallSign.trimmed()
                         : controls_.NewQSOPanel ? controls_.NewQSOPanel->Calling.text().trimmed()
                                                 : QString();
    window.show();
    window.raise();
    // Without a call no thread is started and nothing is locked. The window is already up and
    // shows its dialog panel instead.
    if (call.isEmpty()) {
        window.DialogPanel.setVisible(true);
        return;
    }
    window.Memo1.clear();
    // The lock is set before the thread exists and is released only in the finished handler below,
    // so each path from here on has to reach thread->start().
    searching_ = true;
    FindCallsignininternet.setEnabled(false);
    emit SearchRunning(true);
    TSearchThread* thread = TSearchThread::Search(call, SearchSettings(), this);
    // The window may be closed and deleted while the worker runs, so the handler asks window_
    // again and does not use the reference from above. An answer that comes too late is dropped.
    connect(thread, &TSearchThread::CallbookResult, this, [this](const TWebCallbookResult& result) {
        if (window_)
            window_->ShowSearchResult(result);
    });
    connect(thread, &TSearchThread::SessionKeyRenewed, this, [this](const QString& name, const QString& key) {
        WebCallbookSettings::SaveKey(secrets_, name, key);
    });
    connect(thread, &TSearchThread::SearchError, this,
            [this](const QString& message) { host_.Dialogs().ShowError(message); });
    // The thread finishes after an error as well as after an answer, so unlocking here covers
    // both; unlocking in the result handler would leave the search disabled after a failure.
    connect(thread, &QThread::finished, this, [this] {
        searching_ = false;
        FindCallsignininternet.setEnabled(true);
        emit SearchRunning(false);
    });
    // Started last, so that no signal of the worker can be emitted before its handler is
    // connected.
    thread->start();
}

void WebCallbookCommands::ShowCallPicture(const QString& call, const QString& info) {
    // No window is made just for a picture. Until a search or the stored tab option has created
    // one, picked calls are ignored here.
    if (!window_)
        return;
    // A picked call's picture belongs in the tab: the window gives way to it.
    PictureTabChosen();
    window_->ShowCallPicture(false, call, info);
}

void WebCallbookCommands::Externaldatabases1Click() {
    TfmExternalDBUnit window(host_.FormStorage1(), adm_.ProgramDir + QLatin1String(ExtCallbookFile::FileName),
                             &main_);
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, &window);
    // The window lives on the stack for the modal run, so this hook has to be set before ExecModal
    // and cannot outlast the call.
    window.ShowMessage = [this](const QString& text) { host_.Dialogs().ShowMessage(text); };
    host_.Dialogs().ExecModal(window);
}
