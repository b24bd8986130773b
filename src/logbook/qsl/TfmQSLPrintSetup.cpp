#include "logbook/qsl/TfmQSLPrintSetup.h"

#include "data/TAdm.h"
#include "widgets/FormTranslator.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCallMarker = QStringLiteral("<CALL>");

QLineEdit* NamedEdit(const char* name, const QString& text, QWidget* owner) {
    auto* edit = new QLineEdit(text, owner);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TfmQSLPrintSetup::TfmQSLPrintSetup(const QslPrintSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("TfmQSLPrintSetup"));
    setWindowTitle(QStringLiteral("QSL Print Setup"));
    Edit1 = NamedEdit("Edit1", settings.MessageNoCard, this);
    Edit2 = NamedEdit("Edit2", settings.MessageCard, this);
    cboneline = new QCheckBox(QStringLiteral("Print one line in QSL"), this);
    cboneline->setObjectName(QStringLiteral("cboneline"));
    cboneline->setChecked(settings.OneLine);
    SortQSL = new QCheckBox(QStringLiteral("Sort on QSL m\u0430n\u0430ger"), this);
    SortQSL->setObjectName(QStringLiteral("SortQSL"));
    SortQSL->setChecked(settings.SortByManager);

    const qsizetype marker = settings.InfoSwl.indexOf(kCallMarker);
    eQSLinfoSWL = NamedEdit("eQSLinfoSWL", marker < 0 ? settings.InfoSwl : settings.InfoSwl.left(marker), this);
    eQSLinfoSWL1 =
        NamedEdit("eQSLinfoSWL1", marker < 0 ? QString() : settings.InfoSwl.mid(marker + kCallMarker.size()), this);
    auto* call = new QLineEdit(kCallMarker, this);
    call->setReadOnly(true);
    call->setMaximumWidth(call->fontMetrics().horizontalAdvance(kCallMarker) * 2);
    auto* info = new QGroupBox(QStringLiteral("QSL info"), this);
    auto* swl = new QHBoxLayout;
    swl->addWidget(eQSLinfoSWL, 1);
    swl->addWidget(call);
    swl->addWidget(eQSLinfoSWL1, 1);
    auto* infoForm = new QFormLayout(info);
    infoForm->addRow(QStringLiteral("For the SWL"), swl);

    eLabelProgram = NamedEdit("eLabelProgram", settings.LabelProgram, this);
    eLabelProgram->setPlaceholderText(QStringLiteral("glabels-3-batch"));
    eLabelArguments = NamedEdit("eLabelArguments", settings.LabelArguments, this);
    eLabelArguments->setPlaceholderText(QStringLiteral("-i <FILE> -o <FILE>.pdf card.glabels"));
    auto* labels = new QGroupBox(QStringLiteral("Label program (started after QSL Print)"), this);
    auto* labelForm = new QFormLayout(labels);
    labelForm->addRow(QStringLiteral("Program"), eLabelProgram);
    labelForm->addRow(QStringLiteral("Arguments (<FILE>: each queue file)"), eLabelArguments);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton = buttons->button(QDialogButtonBox::Ok);
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Message if QSL not received (for all records):"), this));
    layout->addWidget(Edit1);
    layout->addWidget(new QLabel(QStringLiteral("Message if QSL received (for all records):"), this));
    layout->addWidget(Edit2);
    layout->addWidget(cboneline);
    layout->addWidget(SortQSL);
    layout->addWidget(info);
    layout->addWidget(labels);
    layout->addWidget(buttons);
    resize(560, sizeHint().height());
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

QslPrintSettings TfmQSLPrintSetup::Settings() const {
    QslPrintSettings settings = settings_;
    settings.MessageNoCard = Edit1->text();
    settings.MessageCard = Edit2->text();
    settings.OneLine = cboneline->isChecked();
    settings.SortByManager = SortQSL->isChecked();
    settings.InfoSwl = eQSLinfoSWL->text().trimmed() + kCallMarker + eQSLinfoSWL1->text().trimmed();
    settings.LabelProgram = eLabelProgram->text().trimmed();
    settings.LabelArguments = eLabelArguments->text().trimmed();
    return settings;
}
