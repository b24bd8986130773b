#include "app/ConfirmationServicesCommands.h"

#include "app/MainMenuItems.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "data/TAdm.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/LogbookModule.h"
#include "logbook/entry/TfmAddNewQSOpanel.h"
#include "logbook/services/ConfirmationImportJob.h"
#include "logbook/services/TfmSendQSOstoLotW.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

ConfirmationServicesCommands::ConfirmationServicesCommands(TAdm& adm, QMainWindow& window,
                                                           MainWindowHost& host, MainWindowControls& controls,
                                                           MainMenuItems& menuItems,
                                                           MainWindowActions& windowActions)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls), menuItems_(menuItems),
      windowActions_(windowActions) {
    ServicesofeQSLccandLOTW1.setObjectName(QStringLiteral("ServicesofeQSLccandLOTW1"));
    ServicesofeQSLccandLOTW1.setText(QStringLiteral("Services of eQSL.cc and LOTW"));
    if (auto* logbook = window.menuBar()->findChild<QMenu*>(QStringLiteral("OperationswithaLogbook1")))
        logbook->insertAction(&menuItems.QSLjpg1, &ServicesofeQSLccandLOTW1);
    connect(&ServicesofeQSLccandLOTW1, &QAction::triggered, this,
            &ConfirmationServicesCommands::ServicesofeQSLccandLOTW1Click);
    if (ConfirmationImportJob* import = host.Logbook().ConfirmationImport()) {
        ConfirmationImportHooks& hooks = import->Hooks();
        OperatorDialogs* dialogs = &host.Dialogs();
        hooks.ShowError = [dialogs](const QString& text) { dialogs->ShowError(text); };
        hooks.Ask = [dialogs](const QString& question) { return dialogs->Confirm(question); };
        hooks.OpenFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    }
}

void ConfirmationServicesCommands::ServicesofeQSLccandLOTW1Click() {
    adm_.LogModified = true;
    if (!host_.CurrentLog().HasTable())
        return;
    ConfirmationImportJob* import = host_.Logbook().ConfirmationImport();
    if (!import)
        return;
    if (!services_) {
        TfmSendQSOstoLotW::Hooks hooks;
        QMainWindow* main = &window_;
        OperatorDialogs* dialogs = &host_.Dialogs();
        MainWindowActions* actions = &windowActions_;
        MainWindowControls* controls = &controls_;
        hooks.ShowMessage = [dialogs](const QString& text) { dialogs->ShowMessage(text); };
        hooks.ShowError = [dialogs](const QString& text) { dialogs->ShowError(text); };
        hooks.OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
        hooks.ChooseReport = [main](const QString& folder) {
            return QFileDialog::getOpenFileName(main, QString(), folder, QStringLiteral("ADIF (*.adi)"));
        };
        hooks.ExportLogRange = [actions] { actions->ExportLogRange(false); };
        hooks.Closed = [controls] {
            if (controls->NewQSOPanel)
                controls->NewQSOPanel->EmptyQSO.trigger();
        };
        services_ = new TfmSendQSOstoLotW(adm_, host_.FormStorage1(), *import, std::move(hooks), &window_);
        services_->setAttribute(Qt::WA_DeleteOnClose);
    }
    services_->show();
    services_->raise();
    services_->activateWindow();
}
