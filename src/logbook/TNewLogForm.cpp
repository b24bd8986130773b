#include "logbook/TNewLogForm.h"

#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/sql/DatabaseError.h"
#include "logbook/LogDetailsFields.h"
#include "widgets/FormTranslator.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The station data offered again the next time.
const QStringList kStoredFields = {
    QStringLiteral("ECall.Text"), QStringLiteral("eCQ.Text"),  QStringLiteral("eGrid.Text"),
    QStringLiteral("eITU.Text"),  QStringLiteral("eLat.Text"), QStringLiteral("eLong.Text"),
    QStringLiteral("eName.Text"), QStringLiteral("eQTH.Text"), QStringLiteral("eQSLinfoDefault.Text")};

} // namespace

TNewLogForm::TNewLogForm(const SqlExecutor& logs, QWidget* parent) : QDialog(parent), logs_(logs) {
    setObjectName(QStringLiteral("TNewLogForm"));
    setWindowTitle(QStringLiteral("New log"));

    Fields = new LogDetailsFields(LogDetailsFields::Use::NewLog, this);
    Fields->eITU->setText(QStringLiteral("29"));
    Fields->eCQ->setText(QStringLiteral("16"));
    Fields->eLong->setText(QStringLiteral("0"));
    Fields->eLat->setText(QStringLiteral("0"));
    Fields->eQSLinfoDefault->setText(QStringLiteral("TNX for QSO! GL es DX!"));

    RequiredHint = LogDetailsFields::NewProblemLabel("RequiredHint", this);

    auto* buttons = new QDialogButtonBox(this);
    CreateButton = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
    CreateButton->setObjectName(QStringLiteral("BitBtn1"));
    CreateButton->setDefault(true);
    CloseButton = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // OK comes from BitBtn1Click alone, so it always means a stored log.
    connect(CreateButton, &QPushButton::clicked, this, &TNewLogForm::BitBtn1Click);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Fields);
    layout->addWidget(RequiredHint);
    layout->addWidget(buttons);

    ReloadLogSets();
    storage_.RestoreProperties(*this, kStoredFields);
    storage_.RestoreGeometry(*this);
    ECallChange();

    connect(Fields->ECall, &QLineEdit::textChanged, this, &TNewLogForm::ECallChange);
    connect(Fields->eDescription, &QLineEdit::textChanged, this, &TNewLogForm::UpdateCreateButton);
    connect(Fields->cbSet, &QComboBox::currentTextChanged, this, &TNewLogForm::UpdateCreateButton);
    connect(Fields->SpeedButton1, &QToolButton::clicked, this, &TNewLogForm::SpeedButton1Click);
    connect(Fields, &LogDetailsFields::LogSetFileChanged, this, &TNewLogForm::ReloadLogSets);
    UpdateCreateButton();

    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

void TNewLogForm::ECallChange() {
    const QString own = Fields->eDescription->text();
    if (!own.trimmed().isEmpty() && own != proposed_)
        return;
    proposed_ = Fields->ECall->text().replace(QLatin1Char('/'), QLatin1Char('_'));
    Fields->eDescription->setText(proposed_);
}

void TNewLogForm::ReloadLogSets() {
    loadError_.clear();
    Fields->ReloadLogSets(QString(), &loadError_);
    UpdateCreateButton();
}

void TNewLogForm::ShowProblem(const QString& text) {
    RequiredHint->setText(text);
    RequiredHint->setVisible(!text.isEmpty());
}

void TNewLogForm::UpdateCreateButton() {
    const QString description = Fields->eDescription->text().trimmed();
    const QString logSet = Fields->cbSet->currentText().trimmed();
    CreateButton->setEnabled(!description.isEmpty() && !logSet.isEmpty());
    // Without asets.dat the reason for the empty list says more than the empty field.
    if (logSet.isEmpty() && !loadError_.isEmpty()) {
        ShowProblem(loadError_);
        return;
    }
    const std::optional<LogDetailsFields::Problem> problem = Fields->Check();
    ShowProblem(problem && (description.isEmpty() || logSet.isEmpty()) ? problem->Message : QString());
}

void TNewLogForm::SpeedButton1Click() {
    QString error;
    if (!Fields->EditLogSets(&error))
        ShowProblem(error);
}

LogConfig TNewLogForm::FieldsConfig() const {
    LogConfig config;
    Fields->WriteTo(config);
    return config;
}

void TNewLogForm::BitBtn1Click() {
    for (QLineEdit* edit : {Fields->eLat, Fields->eLong})
        edit->setText(edit->text().replace(QLatin1Char(','), QLatin1Char('.')));
    if (const std::optional<LogDetailsFields::Problem> problem = Fields->Check()) {
        ShowProblem(problem->Message);
        problem->Field->setFocus();
        return;
    }
    try {
        created_ = LogList(logs_).Add(FieldsConfig());
    } catch (const DatabaseError& error) {
        ShowProblem(error.Message());
        QMessageBox::critical(this, windowTitle(), error.Message());
        return;
    }
    ShowProblem(QString());
    accept();
}

void TNewLogForm::done(int result) {
    storage_.SaveProperties(*this, kStoredFields);
    storage_.SaveGeometry(*this);
    QDialog::done(result);
}
