#include "logbook/qsl/TfmQSLInfo.h"

#include "data/TAdm.h"
#include "logbook/qsl/QslManagerWebLookup.h"
#include "platform/HttpClient.h"
#include "widgets/EntryFieldHelpers.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

TfmQSLInfo::TfmQSLInfo(const QString& info, const QString& via, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmQSLInfo"));
    setWindowTitle(QStringLiteral("fmQSL Info"));
    eQSLinfo = new QLineEdit(info, this);
    eQSLinfo->setObjectName(QStringLiteral("eQSLinfo"));
    eQSLinfo->setMaxLength(100);
    eQSLvia = new QLineEdit(via, this);
    eQSLvia->setObjectName(QStringLiteral("eQSLvia"));
    connect(eQSLvia, &QLineEdit::textEdited, eQSLvia, [this] { FixRussianLayoutDxEdit(*eQSLvia); });
    SpeedButton2 = new QPushButton(QStringLiteral("...."), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Show Manager"));
    SpeedButton1 = new QPushButton(QStringLiteral("Find  QSLManager info in to Internet"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    for (QPushButton* button : {SpeedButton1, SpeedButton2})
        button->setAutoDefault(false);
    auto* viaRow = new QHBoxLayout;
    viaRow->addWidget(eQSLvia, 1);
    viaRow->addWidget(SpeedButton2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton = buttons->button(QDialogButtonBox::Ok);
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfmQSLInfo::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfmQSLInfo::SpeedButton1Click);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("QSL info"), eQSLinfo);
    form->addRow(QStringLiteral("QSL via"), viaRow);
    form->addRow(SpeedButton1);
    form->addRow(buttons);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

TfmQSLInfo::~TfmQSLInfo() = default;

void TfmQSLInfo::SpeedButton2Click() {
    if (!ShowManager)
        return;
    if (const std::optional<QString> manager = ShowManager(CallSign))
        eQSLvia->setText(*manager);
}

void TfmQSLInfo::SpeedButton1Click() {
    if (!Dialogs)
        return;
    if (LookupHost.trimmed().isEmpty()) {
        Dialogs->ShowMessage(QStringLiteral("The address of the QSL manager look-up service is not set"));
        emit LookupFinished();
        return;
    }
    if (!http_)
        http_ = std::make_unique<HttpClient>();
    SpeedButton1->setEnabled(false);
    const QString url = QString::fromUtf8(QslManagerWebLookup::RequestUrl(LookupHost, CallSign).toEncoded());
    http_->Get(url, [self = QPointer<TfmQSLInfo>(this)](const HttpResult& result) {
        if (!self)
            return;
        self->SpeedButton1->setEnabled(true);
        if (!result.Ok) {
            self->Dialogs->ShowError(result.Error);
        } else {
            const QslManagerWebLookup::Answer answer = QslManagerWebLookup::Parse(result.Body);
            if (!answer.Found)
                self->Dialogs->ShowMessage(QslManagerWebLookup::NoManagerText());
            else if (self->Dialogs->Confirm(QslManagerWebLookup::Question(answer)))
                self->eQSLvia->setText(answer.Manager);
        }
        emit self->LookupFinished();
    });
}
