#include "logbook/formats/adif/TRangeForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// An empty date edit shows nothing: its date is this lowest one.
const QDate kNoDate(1899, 12, 30);

QDateEdit* DateEdit(const char* name, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setMinimumDate(kNoDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(kNoDate);
    edit->setEnabled(false);
    return edit;
}

QCheckBox* Box(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TRangeForm::TRangeForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TRangeForm"));
    setWindowTitle(QStringLiteral("Select range of operation"));

    rbAll = new QRadioButton(QStringLiteral("All showed contacts"), this);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbAll->setChecked(true);
    rbDate = new QRadioButton(QStringLiteral("Selected date interval"), this);
    rbDate->setObjectName(QStringLiteral("rbDate"));
    deFrom = DateEdit("deFrom", this);
    deTo = DateEdit("deTo", this);

    SendtoAdinffile = Box("SendtoAdinffile", QStringLiteral("Send to Adif file"), this);
    SendtoAdinffile->setChecked(true);
    SendtoDxAtlas = Box("SendtoDxAtlas", QStringLiteral("Dx Atlas"), this);
    Savetowwweqslcc = Box("Savetowwweqslcc", QStringLiteral("Send to eQSLcc"), this);
    Savetowwweqslcc->setEnabled(false);
    ExporttoUarl = Box("ExporttoUarl", QStringLiteral("Send to Uarl Log"), this);
    ExporttoUarl->setEnabled(false);

    auto* buttons = new QDialogButtonBox(this);
    BitBtn1 = buttons->addButton(QDialogButtonBox::Ok);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = buttons->addButton(QDialogButtonBox::Cancel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    connect(rbAll, &QRadioButton::clicked, this, &TRangeForm::rbAllClick);
    connect(rbDate, &QRadioButton::clicked, this, &TRangeForm::rbDateClick);
    connect(SendtoAdinffile, &QCheckBox::clicked, this, &TRangeForm::SendtoAdinffileClick);
    connect(SendtoDxAtlas, &QCheckBox::clicked, this, &TRangeForm::SendtoDxAtlasClick);
    connect(Savetowwweqslcc, &QCheckBox::clicked, this, &TRangeForm::SavetowwweqslccClick);
    connect(ExporttoUarl, &QCheckBox::clicked, this, &TRangeForm::ExporttoUarlClick);

    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From"), deFrom);
    dates->addRow(QStringLiteral("To"), deTo);
    auto* range = new QGroupBox(this);
    auto* rangeLayout = new QVBoxLayout(range);
    rangeLayout->addWidget(rbAll);
    rangeLayout->addWidget(rbDate);
    rangeLayout->addLayout(dates);
    auto* senders = new QVBoxLayout;
    for (QCheckBox* box : {SendtoAdinffile, SendtoDxAtlas, Savetowwweqslcc, ExporttoUarl})
        senders->addWidget(box);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addLayout(senders);
    layout->addWidget(buttons);
}

int TRangeForm::ShowRange(bool automatic) {
    if (automatic) {
        setResult(QDialog::Accepted);
        return QDialog::Accepted;
    }
    return exec();
}

void TRangeForm::SetDate(QDateEdit& edit, const QDate& date) {
    edit.setDate(date.isValid() ? date : kNoDate);
}

QDate TRangeForm::DateOf(const QDateEdit& edit) {
    return edit.date() > kNoDate ? edit.date() : QDate();
}

QDate TRangeForm::FromDate() const {
    return rbDate->isChecked() ? DateOf(*deFrom) : QDate();
}

QDate TRangeForm::ToDate() const {
    return rbDate->isChecked() ? DateOf(*deTo) : QDate();
}

void TRangeForm::rbDateClick() {
    const bool dated = rbDate->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{deFrom, deTo, Savetowwweqslcc, ExporttoUarl})
        control->setEnabled(dated);
    if (dated)
        SetDate(*deFrom, QDate::currentDate());
}

void TRangeForm::rbAllClick() {
    Uncheck({Savetowwweqslcc, ExporttoUarl});
    for (QWidget* control : std::initializer_list<QWidget*>{deFrom, deTo, Savetowwweqslcc, ExporttoUarl})
        control->setEnabled(false);
    SetDate(*deFrom, QDate());
    SetDate(*deTo, QDate());
}

void TRangeForm::Uncheck(std::initializer_list<QCheckBox*> boxes) {
    for (QCheckBox* box : boxes)
        box->setChecked(false);
}

// The file and the map leave the UARL box as it is: the UARL log goes first
// when it is checked.
void TRangeForm::SendtoAdinffileClick() {
    if (SendtoAdinffile->isChecked())
        Uncheck({SendtoDxAtlas, Savetowwweqslcc});
}

void TRangeForm::SendtoDxAtlasClick() {
    if (SendtoDxAtlas->isChecked())
        Uncheck({SendtoAdinffile, Savetowwweqslcc});
}

void TRangeForm::SavetowwweqslccClick() {
    if (Savetowwweqslcc->isChecked())
        Uncheck({ExporttoUarl, SendtoAdinffile, SendtoDxAtlas});
}

void TRangeForm::ExporttoUarlClick() {
    if (ExporttoUarl->isChecked())
        Uncheck({Savetowwweqslcc, SendtoAdinffile, SendtoDxAtlas});
}
