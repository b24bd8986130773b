#include "logbook/maintenance/TfmUpdateLogFromCallbook.h"
#include "widgets/FormTranslator.h"

#include "data/TAdm.h"
#include "logbook/maintenance/LogMaintenanceJobs.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

TfmUpdateLogFromCallbook::TfmUpdateLogFromCallbook(FormStorage& storage, QWidget* parent)
    : QDialog(parent), storage_(storage) {
    setObjectName(QStringLiteral("TfmUpdateLogFromCallbook"));
    setWindowTitle(QStringLiteral("Update from Callbook"));
    auto* layout = new QVBoxLayout(this);
    for (auto [box, name] :
         {std::pair{&cbName, "cbName"}, std::pair{&cbQTH, "cbQTH"}, std::pair{&cbState, "cbState"},
          std::pair{&cbQSLVia, "cbQSLVia"}, std::pair{&cbGrid, "cbGrid"}}) {
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfmUpdateLogFromCallbook::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfmUpdateLogFromCallbook::reject);
    layout->addWidget(buttons);
    SetFields(LogMaintenanceJobs::StoredCallbookFields(storage_));
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

CallbookFillOptions TfmUpdateLogFromCallbook::Fields() const {
    return {cbName.isChecked(), cbQTH.isChecked(), cbState.isChecked(), cbQSLVia.isChecked(),
            cbGrid.isChecked()};
}

void TfmUpdateLogFromCallbook::SetFields(const CallbookFillOptions& fields) {
    cbName.setChecked(fields.Name);
    cbQTH.setChecked(fields.QTH);
    cbState.setChecked(fields.State);
    cbQSLVia.setChecked(fields.Manager);
    cbGrid.setChecked(fields.Grid);
}

void TfmUpdateLogFromCallbook::accept() {
    LogMaintenanceJobs::StoreCallbookFields(storage_, Fields());
    QDialog::accept();
}

bool TfmUpdateLogFromCallbook::Ask(FormStorage& storage, QWidget* parent) {
    TfmUpdateLogFromCallbook dialog(storage, parent);
    return dialog.exec() == QDialog::Accepted && dialog.Fields().Any();
}
