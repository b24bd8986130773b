#include "app/CallbookDialogCommand.h"

#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "data/TAdm.h"
#include "lookup/CallAnalysis.h"
#include "lookup/callbook/TfmCallbookDialog.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

CallbookDialogCommand::CallbookDialogCommand(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                             MainWindowControls& controls, MainWindowState& windowState,
                                             QrzCdBook& qrzCd)
    : QObject(&window), main_(window), host_(host), controls_(controls), windowState_(windowState) {
    CallBookdialog1.setObjectName(QStringLiteral("CallBookdialog1"));
    CallBookdialog1.setText(QStringLiteral("CallBook dialog"));
    connect(&CallBookdialog1, &QAction::triggered, this, &CallbookDialogCommand::CallBookdialog1Click);
    if (QMenu* books = main_.menuBar()->findChild<QMenu*>(QStringLiteral("Internalreferencebooks1")))
        books->addAction(&CallBookdialog1);

    dialog_ = new TfmCallbookDialog(qrzCd, &main_);
    FormTranslator::TranslateWindow(adm.Language, adm.ProgramDir, dialog_);
    host_.FormStorage1().RestoreGeometry(*dialog_);
    connect(dialog_, &QDialog::finished, this, [this] { host_.FormStorage1().SaveGeometry(*dialog_); });
    dialog_->ShowCallInfo = [this](const QString& call) {
        if (!controls_.NewQSOPanel)
            return;
        CallAnalysis::PickedCall picked;
        picked.LookupCall = call;
        picked.Call = call;
        controls_.NewQSOPanel->Analysis().ShowCallInfo(
            picked, {windowState_.FHomeLatitude, windowState_.FHomeLongitude});
    };
}

void CallbookDialogCommand::CallBookdialog1Click() {
    if (controls_.NewQSOPanel && !controls_.NewQSOPanel->Calling.text().trimmed().isEmpty())
        dialog_->CallSign.setText(controls_.NewQSOPanel->Calling.text());
    dialog_->show();
    dialog_->raise();
}
