#include "logbook/qsl/TfmQSLInfo.h"

#include "data/TAdm.h"
#include "widgets/EntryFieldHelpers.h"
#include "widgets/FormTranslator.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton = buttons->button(QDialogButtonBox::Ok);
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("QSL info"), eQSLinfo);
    form->addRow(QStringLiteral("QSL via"), eQSLvia);
    form->addRow(buttons);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}
