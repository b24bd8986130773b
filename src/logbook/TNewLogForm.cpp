#include "logbook/TNewLogForm.h"
#include "widgets/FormTranslator.h"

#include "core/MaidenheadLocator.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/sql/DatabaseError.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDescriptionLabel = QStringLiteral("Log description");
const QString kLogSetLabel = QStringLiteral("Log set");
// Marks the labels of the fields a log cannot be made without.
const QString kRequiredMark = QStringLiteral(" *");

QLineEdit* AddField(QFormLayout& form, QWidget* owner, const char* name, const QString& label,
                    int maxLength) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    form.addRow(label, edit);
    return edit;
}

QLineEdit* AddRequiredField(QFormLayout& form, QWidget* owner, const char* name, const QString& label,
                            int maxLength) {
    QLineEdit* edit = AddField(form, owner, name, label + kRequiredMark, maxLength);
    if (QWidget* caption = form.labelForField(edit)) {
        QFont font = caption->font();
        font.setBold(true);
        caption->setFont(font);
    }
    return edit;
}

double NumberOr(const QString& text, double fallback) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

} // namespace

TNewLogForm::TNewLogForm(const SqlExecutor& logs, QWidget* parent) : QDialog(parent), logs_(logs) {
    setObjectName(QStringLiteral("TNewLogForm"));
    setWindowTitle(QStringLiteral("New log"));

    auto* form = new QFormLayout;
    LogName = AddRequiredField(*form, this, "LogName", kDescriptionLabel, 100);
    CallSign = AddField(*form, this, "CallSign", QStringLiteral("Own callsign"), 20);
    OMName = AddField(*form, this, "Name", QStringLiteral("Name"), 30);
    QTH = AddField(*form, this, "QTH", QStringLiteral("QTH"), 20);
    Grid = AddField(*form, this, "Grid", QStringLiteral("Locator"), 6);
    Latitude = AddField(*form, this, "Latitude", QStringLiteral("Latitude (N+)"), 12);
    Longitude = AddField(*form, this, "Longitude", QStringLiteral("Longitude (W+)"), 12);
    ITUZone = AddField(*form, this, "ITUZone", QStringLiteral("ITU zone"), 3);
    CQZone = AddField(*form, this, "CQZone", QStringLiteral("CQ zone"), 3);
    QSLInfo = AddField(*form, this, "QSLInfo", QStringLiteral("QSL info"), 50);
    LogSet = AddRequiredField(*form, this, "LogSet", kLogSetLabel, 20);
    LogSet->setToolTip(
        QStringLiteral("Logs with the same log set share their statistics and previous contacts"));
    auto* requiredNote = new QLabel(QStringLiteral("Fields marked * must be filled"), this);
    requiredNote->setObjectName(QStringLiteral("RequiredNote"));
    RequiredHint = new QLabel(this);
    RequiredHint->setObjectName(QStringLiteral("RequiredHint"));
    QPalette hintColours = RequiredHint->palette();
    hintColours.setColor(QPalette::WindowText, Qt::darkRed);
    RequiredHint->setPalette(hintColours);

    auto* buttons = new QDialogButtonBox(this);
    CreateButton = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
    CreateButton->setObjectName(QStringLiteral("CreateButton"));
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    // Accept goes through CreateClick only, so OK always means a stored log.
    connect(CreateButton, &QPushButton::clicked, this, &TNewLogForm::CreateClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(requiredNote);
    layout->addWidget(RequiredHint);
    layout->addWidget(buttons);

    connect(Grid, &QLineEdit::editingFinished, this, &TNewLogForm::GridExit);
    connect(LogName, &QLineEdit::textChanged, this, &TNewLogForm::UpdateCreateButton);
    connect(LogSet, &QLineEdit::textChanged, this, &TNewLogForm::UpdateCreateButton);
    UpdateCreateButton();

    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

QLineEdit* TNewLogForm::FirstMissingField() const {
    for (QLineEdit* field : {LogName, LogSet})
        if (field->text().trimmed().isEmpty())
            return field;
    return nullptr;
}

void TNewLogForm::UpdateCreateButton() {
    const QLineEdit* missing = FirstMissingField();
    CreateButton->setEnabled(!missing);
    if (missing)
        RequiredHint->setText(QStringLiteral("Field \"%1\" must be filled")
                                  .arg(missing == LogName ? kDescriptionLabel : kLogSetLabel));
    RequiredHint->setVisible(missing != nullptr);
}

void TNewLogForm::GridExit() {
    const auto centre = MaidenheadLocator::Centre(Grid->text());
    if (!centre)
        return;
    Latitude->setText(QString::number(centre->Latitude, 'f', 4));
    Longitude->setText(QString::number(-centre->Longitude, 'f', 4));
}

LogConfig TNewLogForm::FieldsConfig() const {
    LogConfig config;
    config.LogName = LogName->text().trimmed();
    config.CallSign = CallSign->text().trimmed().toUpper();
    config.Name = OMName->text().trimmed();
    config.QTH = QTH->text().trimmed();
    config.Grid = Grid->text().trimmed().toUpper();
    config.Latitude = NumberOr(Latitude->text(), 0.0);
    config.Longitude = NumberOr(Longitude->text(), 0.0);
    config.ITUZone = static_cast<qint16>(NumberOr(ITUZone->text(), 0.0));
    config.CQZone = static_cast<qint16>(NumberOr(CQZone->text(), 1.0));
    config.QSLInfo = QSLInfo->text().trimmed();
    config.LogSet = LogSet->text().trimmed();
    return config;
}

void TNewLogForm::CreateClick() {
    UpdateCreateButton();
    if (QLineEdit* missing = FirstMissingField()) {
        missing->setFocus();
        return;
    }
    try {
        created_ = LogList(logs_).Add(FieldsConfig());
    } catch (const DatabaseError& error) {
        QMessageBox::critical(this, windowTitle(), error.Message());
        return;
    }
    accept();
}
