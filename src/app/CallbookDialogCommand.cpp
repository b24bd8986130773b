#include "app/CallbookDialogCommand.h"

#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "data/TAdm.h"
#include "lookup/CallAnalysis.h"
#include "lookup/callbook/TfmCallbookDialog.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"

#include <QMenu>
#include <QMenuBar>

CallbookDialogCommand::CallbookDialogCommand(TAdm& adm, TfmEditNewQso& window, QrzCdBook& qrzCd)
    : QObject(&window), main_(window) {
    CallBookdialog1.setObjectName(QStringLiteral("CallBookdialog1"));
    CallBookdialog1.setText(QStringLiteral("CallBook dialog"));
    connect(&CallBookdialog1, &QAction::triggered, this, &CallbookDialogCommand::CallBookdialog1Click);
    if (QMenu* books = main_.menuBar()->findChild<QMenu*>(QStringLiteral("Internalreferencebooks1")))
        books->addAction(&CallBookdialog1);

    dialog_ = new TfmCallbookDialog(qrzCd, &main_);
    FormTranslator::TranslateWindow(adm.Language, adm.ProgramDir, dialog_);
    main_.FormStorage1().RestoreGeometry(*dialog_);
    connect(dialog_, &QDialog::finished, this, [this] { main_.FormStorage1().SaveGeometry(*dialog_); });
    dialog_->ShowCallInfo = [this](const QString& call) {
        if (!main_.NewQSOPanel)
            return;
        CallAnalysis::PickedCall picked;
        picked.LookupCall = call;
        picked.Call = call;
        main_.NewQSOPanel->Analysis().ShowCallInfo(picked, {main_.FHomeLatitude, main_.FHomeLongitude});
    };
}

void CallbookDialogCommand::CallBookdialog1Click() {
    if (main_.NewQSOPanel && !main_.NewQSOPanel->Calling.text().trimmed().isEmpty())
        dialog_->CallSign.setText(main_.NewQSOPanel->Calling.text());
    dialog_->show();
    dialog_->raise();
}
