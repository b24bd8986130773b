/*
 * Lets the user pick one layout for a list of prefixes and another for the rest, and edit that
 * list. A prefix comes in by typing or through the PickCountry callback, and both ways end in
 * SpeedButton1Click. The dialog stores nothing: the caller looks at the result code and reads
 * Prefixes() and the list boxes.
 */
#include "app/TfmKeyboardLayout.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfmKeyboardLayout::TfmKeyboardLayout(const QStringList& layouts, const QStringList& prefixes, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmKeyboardLayout"));
    setWindowTitle(QStringLiteral("Keyboard Layout"));
    ListBox1.setObjectName(QStringLiteral("ListBox1"));
    ListBox2.setObjectName(QStringLiteral("ListBox2"));
    ListBox1.addItems(layouts);
    ListBox2.addItems(layouts);
    ValidDXCCList.setObjectName(QStringLiteral("ValidDXCCList"));
    ValidDXCCList.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list keeps itself sorted from here on, so Prefixes() returns sorted order and not the
    // order of entry.
    ValidDXCCList.setSortingEnabled(true);
    ValidDXCCList.addItems(prefixes);
    DBEdit5.setObjectName(QStringLiteral("DBEdit5"));
    DBEdit5.setPlaceholderText(QStringLiteral("Prefix"));
    SpeedButton1.setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1.setText(QStringLiteral("+"));
    SpeedButton1.setToolTip(QStringLiteral("Add"));
    SpeedButton3.setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3.setText(QStringLiteral("-"));
    SpeedButton3.setToolTip(QStringLiteral("Remove"));
    SpeedButton5.setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5.setText(QStringLiteral("..."));
    SpeedButton5.setToolTip(QStringLiteral("Choose a country"));
    connect(&SpeedButton1, &QToolButton::clicked, this, &TfmKeyboardLayout::SpeedButton1Click);
    connect(&SpeedButton3, &QToolButton::clicked, this, &TfmKeyboardLayout::SpeedButton3Click);
    connect(&SpeedButton5, &QToolButton::clicked, this, &TfmKeyboardLayout::SpeedButton5Click);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("The keyboard layout for the area:"), this), 0, 0);
    // The controls are members that also get a Qt parent through the layouts. They are destroyed
    // before the QDialog base and then leave their parent's child list, so they are not deleted
    // twice.
    lists->addWidget(&ListBox1, 1, 0);
    lists->addWidget(new QLabel(QStringLiteral("The keyboard layout for the other areas"), this), 2, 0);
    lists->addWidget(&ListBox2, 3, 0);
    auto* dxcc = new QGroupBox(QStringLiteral("DXCC"), this);
    auto* dxccLayout = new QVBoxLayout(dxcc);
    auto* adding = new QHBoxLayout;
    adding->addWidget(&DBEdit5);
    adding->addWidget(&SpeedButton5);
    adding->addWidget(&SpeedButton1);
    adding->addWidget(&SpeedButton3);
    dxccLayout->addWidget(&ValidDXCCList);
    dxccLayout->addLayout(adding);
    // Starts at row 0, column 1 and spans four rows, beside both labels and both lists.
    lists->addWidget(dxcc, 0, 1, 4, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(buttons);
}

void TfmKeyboardLayout::SpeedButton1Click() {
    // Typing " ja " adds "JA"; blanks alone add nothing.
    const QString prefix = DBEdit5.text().trimmed().toUpper();
    if (!prefix.isEmpty())
        ValidDXCCList.addItem(prefix);
}

void TfmKeyboardLayout::SpeedButton3Click() {
    // Runs from the end because removal shifts later rows up. With rows 1 and 2 selected, counting
    // upwards would remove row 1, move the other into its place and step past it. takeItem hands
    // over ownership, hence the delete.
    for (int row = ValidDXCCList.count() - 1; row >= 0; --row) {
        if (ValidDXCCList.item(row)->isSelected())
            delete ValidDXCCList.takeItem(row);
    }
}

void TfmKeyboardLayout::SpeedButton5Click() {
    if (!PickCountry)
        return;
    // The text typed so far is passed to the picker. An empty optional leaves the field and the
    // list unchanged.
    if (const std::optional<QString> prefix = PickCountry(DBEdit5.text().trimmed())) {
        DBEdit5.setText(*prefix);
        SpeedButton1Click();
    }
}

QStringList TfmKeyboardLayout::Prefixes() const {
    QStringList prefixes;
    for (int row = 0; row < ValidDXCCList.count(); ++row)
        prefixes << ValidDXCCList.item(row)->text();
    return prefixes;
}
