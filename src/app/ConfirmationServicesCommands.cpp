#include "app/ConfirmationServicesCommands.h"

#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "data/TAdm.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/entry/TfmAddNewQSOpanel.h"
#include "logbook/services/ConfirmationImportJob.h"
#include "logbook/services/TfmSendQSOstoLotW.h"
#include "widgets/OperatorDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

ConfirmationServicesCommands::ConfirmationServicesCommands(TAdm& adm, TfmEditNewQso& window)
    : QObject(&window), adm_(adm), window_(window) {
    ServicesofeQSLccandLOTW1.setObjectName(QStringLiteral("ServicesofeQSLccandLOTW1"));
    ServicesofeQSLccandLOTW1.setText(QStringLiteral("Services of eQSL.cc and LOTW"));
    if (auto* logbook = window.menuBar()->findChild<QMenu*>(QStringLiteral("OperationswithaLogbook1")))
        logbook->insertAction(&window.QSLjpg1, &ServicesofeQSLccandLOTW1);
    connect(&ServicesofeQSLccandLOTW1, &QAction::triggered, this,
            &ConfirmationServicesCommands::ServicesofeQSLccandLOTW1Click);
    if (ConfirmationImportJob* import = window.Logbook().ConfirmationImport()) {
        ConfirmationImportHooks& hooks = import->Hooks();
        TfmEditNewQso* main = &window;
        hooks.ShowError = [main](const QString& text) { main->Dialogs().ShowError(text); };
        hooks.Ask = [main](const QString& question) { return main->Dialogs().Confirm(question); };
        hooks.OpenFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    }
}

void ConfirmationServicesCommands::ServicesofeQSLccandLOTW1Click() {
    adm_.LogModified = true;
    if (!window_.CurrentLog().HasTable())
        return;
    ConfirmationImportJob* import = window_.Logbook().ConfirmationImport();
    if (!import)
        return;
    if (!services_) {
        TfmSendQSOstoLotW::Hooks hooks;
        TfmEditNewQso* main = &window_;
        hooks.ShowMessage = [main](const QString& text) { main->Dialogs().ShowMessage(text); };
        hooks.ShowError = [main](const QString& text) { main->Dialogs().ShowError(text); };
        hooks.OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
        hooks.ChooseReport = [main](const QString& folder) {
            return QFileDialog::getOpenFileName(main, QString(), folder, QStringLiteral("ADIF (*.adi)"));
        };
        hooks.ExportLogRange = [main] { main->ExportLogRange(false); };
        hooks.Closed = [main] {
            if (main->NewQSOPanel)
                main->NewQSOPanel->EmptyQSO.trigger();
        };
        services_ = new TfmSendQSOstoLotW(adm_, window_.FormStorage1(), *import, std::move(hooks), &window_);
        services_->setAttribute(Qt::WA_DeleteOnClose);
    }
    services_->show();
    services_->raise();
    services_->activateWindow();
}
