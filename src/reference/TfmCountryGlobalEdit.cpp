/*
 * Builds the bulk-edit dialog and copies its values into a list of unique-call rows fixed at
 * construction. The constructor lays out one form line per column and wires the buttons. The
 * picker can fill the country and DXCC fields together, and OK passes the listed rows through
 * ApplyToCurrentRow before accepting. Changes go straight into the caller's table object; no save
 * is called here.
 */
#include "reference/TfmCountryGlobalEdit.h"

#include "reference/ReferencePicker.h"
#include "reference/ReferenceRecord.h"
#include "widgets/OperatorDialogs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The part before the dot is the object name the constructor gives the box, so renaming a box
// means changing it here too. The entered values and the two date-state boxes are not listed.
const QStringList TfmCountryGlobalEdit::kStoredProperties = {
    QStringLiteral("cbCountry.Checked"), QStringLiteral("cbDXCC.Checked"),
    QStringLiteral("cbStartDate.Checked"), QStringLiteral("cbEndDate.Checked")};

namespace {

QCheckBox* Box(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Starts on today's date, so a picker left untouched supplies today when its date is stored.
QDateEdit* DatePicker(QWidget* parent, const char* name) {
    auto* date = new QDateEdit(QDate::currentDate(), parent);
    date->setObjectName(QLatin1String(name));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return date;
}

} // namespace

// The table is held by reference and must outlive the dialog. The rows are plain indices, so they
// name the intended records only while no row is inserted, removed or moved.
TfmCountryGlobalEdit::TfmCountryGlobalEdit(ReferenceTableFile& uniqueCalls, QList<int> rows,
                                           ReferenceDialogContext context, QWidget* parent)
    : QDialog(parent), table_(uniqueCalls), rows_(std::move(rows)), context_(std::move(context)) {
    setObjectName(QStringLiteral("fmCountryGlobalEdit"));
    setWindowTitle(QStringLiteral("GlobalEdit"));
    setModal(true);
    cbCountry = Box(this, "cbCountry", QStringLiteral("Country:"));
    Country = new QLineEdit(this);
    Country->setObjectName(QStringLiteral("Country"));
    Country->setMaxLength(100);
    cbDXCC = Box(this, "cbDXCC", QStringLiteral("DXCC:"));
    DXCC = new QLineEdit(this);
    DXCC->setObjectName(QStringLiteral("DXCC"));
    // This limits typing only: text set by the picker bypasses it, and the field can still be left
    // empty.
    DXCC->setValidator(new QIntValidator(0, 999, DXCC));
    ShowfARRLlist1 = new QPushButton(QStringLiteral("..."), this);
    ShowfARRLlist1->setObjectName(QStringLiteral("ShowfARRLlist1"));
    cbStartDate = Box(this, "cbStartDate", QStringLiteral("Start Date:"));
    StartDateChecked = new QCheckBox(this);
    StartDate = DatePicker(this, "StartDate");
    cbEndDate = Box(this, "cbEndDate", QStringLiteral("End Date:"));
    EndDateChecked = new QCheckBox(this);
    EndDate = DatePicker(this, "EndDate");

    const auto pair = [](QWidget* a, QWidget* b) {
        auto* box = new QHBoxLayout;
        box->addWidget(a, 1);
        box->addWidget(b);
        return box;
    };
    auto* form = new QFormLayout;
    form->addRow(cbCountry, Country);
    form->addRow(cbDXCC, pair(DXCC, ShowfARRLlist1));
    form->addRow(cbStartDate, pair(StartDate, StartDateChecked));
    form->addRow(cbEndDate, pair(EndDate, EndDateChecked));
    auto* buttons = new QDialogButtonBox(this);
    BitBtn1 = buttons->addButton(QDialogButtonBox::Ok);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = buttons->addButton(QDialogButtonBox::Cancel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(ShowfARRLlist1, &QPushButton::clicked, this, &TfmCountryGlobalEdit::ShowARRLlistExecute);
    // OK goes through BitBtn2Click, despite that name, so the rows are written before the dialog
    // closes; Cancel rejects without touching the table.
    connect(BitBtn1, &QPushButton::clicked, this, &TfmCountryGlobalEdit::BitBtn2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Does nothing without both a country table and a dialog runner. Choosing a country fills the
// fields but leaves cbCountry and cbDXCC as they were.
void TfmCountryGlobalEdit::ShowARRLlistExecute() {
    if (!context_.Countries || !context_.Dialogs)
        return;
    ReferenceTableFile& countries = *context_.Countries;
    TfmARRLlist picker(countries, this);
    for (int r = 0; r < countries.RowCount(); ++r)
        if (countries.Text(r, QStringLiteral("DXCC")) == DXCC->text()) {
            picker.SetCurrentRow(r);
            break;
        }
    if (context_.Dialogs->ExecModal(picker) != QDialog::Accepted || picker.ChosenRow() < 0)
        return;
    Country->setText(countries.Text(picker.ChosenRow(), QStringLiteral("Country")));
    DXCC->setText(countries.Text(picker.ChosenRow(), QStringLiteral("DXCC")));
}

void TfmCountryGlobalEdit::ApplyToCurrentRow(int row) {
    if (cbCountry->isChecked())
        ReferenceRecordRows::StoreText(table_, row, QStringLiteral("Country"), Country->text());
    if (cbDXCC->isChecked())
        ReferenceRecordRows::StoreText(table_, row, QStringLiteral("DXCC"), DXCC->text().trimmed());
    // An unchecked picker empties the date.
    if (cbStartDate->isChecked())
        table_.SetValue(row, QStringLiteral("StartDate"),
                        StartDateChecked->isChecked() ? QVariant(StartDate->date()) : QVariant());
    // With both boxes ticked the chosen date is stored; with only cbEndDate ticked the column is
    // emptied; with cbEndDate clear it keeps its value, whatever EndDateChecked says.
    if (cbEndDate->isChecked())
        table_.SetValue(row, QStringLiteral("EndDate"),
                        EndDateChecked->isChecked() ? QVariant(EndDate->date()) : QVariant());
}

void TfmCountryGlobalEdit::BitBtn2Click() {
    for (int row : std::as_const(rows_))
        if (row >= 0 && row < table_.RowCount())
            ApplyToCurrentRow(row);
    accept();
}
