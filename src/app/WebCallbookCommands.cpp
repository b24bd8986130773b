#include "app/WebCallbookCommands.h"

#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "core/ExtCallbookFile.h"
#include "data/TAdm.h"
#include "lookup/callbook/TfmExternalDBUnit.h"
#include "lookup/web/TSearchThread.h"
#include "lookup/web/TfmFindCallsignInInternet.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

WebCallbookCommands::WebCallbookCommands(TAdm& adm, TfmEditNewQso& window)
    : QObject(&window), adm_(adm), main_(window) {
    FindCallsignininternet.setObjectName(QStringLiteral("FindCallsignininternet"));
    FindCallsignininternet.setText(QStringLiteral("Find Callsign in the internet"));
    FindCallsignininternet.setToolTip(QStringLiteral("Find Callsign in the internet"));
    Externaldatabases1.setObjectName(QStringLiteral("Externaldatabases1"));
    Externaldatabases1.setText(QStringLiteral("External databases"));
    connect(&FindCallsignininternet, &QAction::triggered, this, &WebCallbookCommands::SearchCallInInternet);
    connect(&Externaldatabases1, &QAction::triggered, this, &WebCallbookCommands::Externaldatabases1Click);
    PlaceInMenus();
    if (NewQsoPanel* panel = main_.NewQSOPanel)
        panel->ShowCallPicture = [this](const QString& call) { ShowCallPicture(call); };
}

void WebCallbookCommands::PlaceInMenus() {
    QMenuBar* bar = main_.menuBar();
    if (QMenu* books = bar->findChild<QMenu*>(QStringLiteral("Internalreferencebooks1"))) {
        books->addAction(&Externaldatabases1);
        books->menuAction()->setVisible(true);
    }
    for (QAction* item : bar->actions()) {
        if (item->menu() && item->text() == QStringLiteral("QSO"))
            item->menu()->addAction(&FindCallsignininternet);
    }
    if (QToolBar* tools = main_.findChild<QToolBar*>(QStringLiteral("LogToolBar")))
        tools->addAction(&FindCallsignininternet);
}

WebCallbookSettings WebCallbookCommands::SearchSettings() const {
    WebCallbookSettings settings = WebCallbookSettings::Read(main_.FormStorage1(), adm_.CurrentLog, secrets_);
    return settings;
}

TfmFindCallsignInInternet& WebCallbookCommands::EnsureWindow() {
    if (window_)
        return *window_;
    TfmFindCallsignInInternet::Services services;
    services.Settings = [this] { return SearchSettings(); };
    services.SaveKey = [this](const QString& name, const QString& key) {
        WebCallbookSettings::SaveKey(secrets_, name, key);
    };
    services.CopyAll = [this](const TWebCallbookResult& result) { CopyAll(result); };
    services.CopyToComments = [this](const QString& text) {
        if (main_.NewQSOPanel && !text.isEmpty())
            main_.NewQSOPanel->MNotesForQSO.setPlainText(text);
    };
    services.EnteredCall = [this] {
        return main_.NewQSOPanel ? main_.NewQSOPanel->Calling.text() : QString();
    };
    services.QsoDate = [this] {
        return main_.NewQSOPanel ? main_.NewQSOPanel->mDate.date() : QDate::currentDate();
    };
    services.LoginRejected = [this](const QString& service) {
        const QString user = service == QStringLiteral("HamQTH") ? adm_.CurrentLog.HamQTHUserName
                                                                 : adm_.CurrentLog.QRZCOMUserName;
        main_.Dialogs().ShowMessage(user + QStringLiteral("  - User unknown on ") + service);
        main_.LogsConfiguration1.trigger();
    };
    services.OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    services.Language = adm_.Language;
    services.ProgramDir = adm_.ProgramDir;
    window_ = new TfmFindCallsignInInternet(main_.FormStorage1(), noPictureCalls_, services, &main_);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, window_);
    main_.FormStorage1().RestoreGeometry(*window_);
    return *window_;
}

void WebCallbookCommands::CopyAll(const TWebCallbookResult& result) {
    NewQsoPanel* panel = main_.NewQSOPanel;
    if (!panel)
        return;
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
    if (searching_)
        return;
    TfmFindCallsignInInternet& window = EnsureWindow();
    const QString call = main_.NewQSOPanel ? main_.NewQSOPanel->Calling.text().trimmed() : QString();
    window.show();
    window.raise();
    if (call.isEmpty()) {
        window.DialogPanel.setVisible(true);
        return;
    }
    window.Memo1.clear();
    searching_ = true;
    FindCallsignininternet.setEnabled(false);
    TSearchThread* thread = TSearchThread::Search(call, SearchSettings(), this);
    connect(thread, &TSearchThread::CallbookResult, this, [this](const TWebCallbookResult& result) {
        if (window_)
            window_->ShowSearchResult(result);
    });
    connect(thread, &TSearchThread::SessionKeyRenewed, this, [this](const QString& name, const QString& key) {
        WebCallbookSettings::SaveKey(secrets_, name, key);
    });
    connect(thread, &TSearchThread::SearchError, this,
            [this](const QString& message) { main_.Dialogs().ShowError(message); });
    connect(thread, &QThread::finished, this, [this] {
        searching_ = false;
        FindCallsignininternet.setEnabled(true);
    });
    thread->start();
}

void WebCallbookCommands::ShowCallPicture(const QString& call) {
    if (window_ && window_->isVisible())
        window_->ShowCallPicture(false, call, QString());
}

void WebCallbookCommands::Externaldatabases1Click() {
    TfmExternalDBUnit window(main_.FormStorage1(), adm_.ProgramDir + QLatin1String(ExtCallbookFile::FileName),
                             &main_);
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, &window);
    window.ShowMessage = [this](const QString& text) { main_.Dialogs().ShowMessage(text); };
    main_.Dialogs().ExecModal(window);
}
