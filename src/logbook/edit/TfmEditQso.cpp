#include "logbook/edit/TfmEditQso.h"
#include "widgets/FormTranslator.h"

#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/LogbookLogging.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
const QString TimeFormat = QStringLiteral("hh:mm");
}

TfmEditQso::TfmEditQso(LogTableWriter writer, qint64 key, QWidget* parent)
    : QDialog(parent), writer_(std::move(writer)) {
    setObjectName(QStringLiteral("TfmEditQso"));
    setWindowTitle(QStringLiteral("Edit QSO information"));
    form_ = new QFormLayout;

    CallSign = AddText("CallSign", QStringLiteral("Call"), &QsoRecord::CallSign);
    QSODate = new QDateEdit(this);
    QSODate->setObjectName(QStringLiteral("QSODate"));
    QSODate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    form_->addRow(QStringLiteral("Date"), QSODate);
    QSOTime = new QTimeEdit(this);
    QSOTime->setObjectName(QStringLiteral("QSOTime"));
    QSOTime->setDisplayFormat(QStringLiteral("HH:mm"));
    form_->addRow(QStringLiteral("Time"), QSOTime);
    DBQSOBand = new QComboBox(this);
    DBQSOBand->setObjectName(QStringLiteral("DBQSOBand"));
    DBQSOBand->setEditable(true);
    DBQSOBand->setInsertPolicy(QComboBox::NoInsert);
    form_->addRow(QStringLiteral("Band"), DBQSOBand);
    QSOMode = AddText("QSOMode", QStringLiteral("Mode"), &QsoRecord::QSOMode);
    QSOReportSent = AddText("QSOReportSent", QStringLiteral("RST sent"), &QsoRecord::QSOReportSent);
    QSOReportRecived = AddText("QSOReportRecived", QStringLiteral("RST rcvd"), &QsoRecord::QSOReportRecived);
    OMName = AddText("OMName", QStringLiteral("Name"), &QsoRecord::OMName);
    OMQTH = AddText("OMQTH", QStringLiteral("QTH"), &QsoRecord::OMQTH);
    State = AddText("State", QStringLiteral("State"), &QsoRecord::State);
    State1 = AddText("State1", QStringLiteral("State1"), &QsoRecord::State1);
    State2 = AddText("State2", QStringLiteral("State2"), &QsoRecord::State2);
    State3 = AddText("State3", QStringLiteral("State3"), &QsoRecord::State3);
    State4 = AddText("State4", QStringLiteral("State4"), &QsoRecord::State4);
    Grid = AddText("Grid", QStringLiteral("Locator"), &QsoRecord::Grid);
    IOTA = AddText("IOTA", QStringLiteral("IOTA"), &QsoRecord::IOTA);
    QSLManager = AddText("QSLManager", QStringLiteral("QSL Manager"), &QsoRecord::QSLManager);
    QSLInfo = AddText("QSLInfo", QStringLiteral("QSL info"), &QsoRecord::QSLInfo);
    QSOAddInfo = AddText("QSOAddInfo", QStringLiteral("Note"), &QsoRecord::QSOAddInfo);

    auto* buttons = new QDialogButtonBox(this);
    SaveButton = buttons->addButton(QDialogButtonBox::Save);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    connect(SaveButton, &QPushButton::clicked, this, &TfmEditQso::SaveClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addWidget(buttons);

    try {
        if (std::optional<QsoRecord> row = writer_.Read(key)) {
            record_ = std::move(*row);
            loaded_ = true;
        }
    } catch (const DatabaseError& error) {
        qCWarning(lcLogbook, "Reading the QSO %lld for editing failed: %s", key,
                  qUtf8Printable(error.Message()));
        loaded_ = false;
    }
    SaveButton->setEnabled(loaded_);
    ShowRecord();

    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

QLineEdit* TfmEditQso::AddText(const char* name, const QString& label, QString QsoRecord::*column) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    form_->addRow(label, edit);
    texts_.emplace_back(edit, column);
    return edit;
}

void TfmEditQso::ShowRecord() {
    for (const auto& [edit, column] : texts_)
        edit->setText(record_.*column);
    QSODate->setDate(record_.QSODate);
    QSOTime->setTime(QTime::fromString(record_.QSOTime, TimeFormat));
    DBQSOBand->setEditText(record_.QSOBand);
}

void TfmEditQso::TakeFields() {
    for (const auto& [edit, column] : texts_)
        record_.*column = edit->text();
    record_.QSODate = QSODate->date();
    record_.QSOTime = QSOTime->time().toString(TimeFormat);
    record_.QSOBand = DBQSOBand->currentText();
}

void TfmEditQso::SaveClick() {
    if (!loaded_)
        return;
    TakeFields();
    try {
        writer_.Update(record_);
    } catch (const DatabaseError& error) {
        QMessageBox::critical(this, windowTitle(), error.Message());
        return;
    }
    accept();
}
