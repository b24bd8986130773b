/*
 * Lets the operator edit a sorted list of prefix masks and highlights the ones that match a test
 * call. Test() is the centre: the constructor, a change to the call and changes to the list lead
 * to it, and it replaces the selection with the matching rows. Editing and deleting act on that
 * same selection, so they start from the matches unless the user selects other rows.
 */
#include "reference/TfmTestPrefixList.h"

#include "reference/UpperCaseValidator.h"

#include <QAction>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// An empty text after OK differs from nullopt here, though EditMask() and InsertMask() ignore
// both.
std::optional<QString> AskAlternative(QWidget* parent, const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QStringLiteral("Input Box"), QStringLiteral("Prompt"),
                                               QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace

TfmTestPrefixList::TfmTestPrefixList(const QStringList& masks, const QString& callsign,
                                     PrefixListTester tester, QWidget* parent)
    : QDialog(parent), tester_(std::move(tester)), inputBox_(AskAlternative) {
    setWindowTitle(QStringLiteral("Test Prefix List"));
    setModal(true);

    eTest = new QLineEdit(this);
    eTest->setObjectName(QStringLiteral("eTest"));
    eTest->setValidator(new UpperCaseValidator(eTest));
    btTest = new QPushButton(QStringLiteral("Test"), this);
    Mask = new QListWidget(this);
    Mask->setObjectName(QStringLiteral("Mask"));
    // Several masks can match one call, so more than one row must be selectable at once.
    Mask->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorting stays on, so an added or edited mask moves to its place by itself, and the order
    // passed in is lost.
    Mask->setSortingEnabled(true);
    Mask->addItems(masks);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);

    actEdit = new QAction(QStringLiteral("Edit"), this);
    actInsert = new QAction(QStringLiteral("Insert"), this);
    actDelete = new QAction(QStringLiteral("Delete"), this);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    Mask->setContextMenuPolicy(Qt::ActionsContextMenu);
    Mask->addActions({actEdit, actInsert, separator, actDelete});

    auto* top = new QHBoxLayout;
    top->addWidget(eTest, 1);
    top->addWidget(btTest);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Mask);
    layout->addLayout(buttons);

    connect(eTest, &QLineEdit::textChanged, this, &TfmTestPrefixList::Test);
    connect(btTest, &QPushButton::clicked, this, &TfmTestPrefixList::Test);
    connect(Mask, &QListWidget::itemDoubleClicked, this, &TfmTestPrefixList::EditMask);
    connect(actEdit, &QAction::triggered, this, &TfmTestPrefixList::EditMask);
    connect(actInsert, &QAction::triggered, this, &TfmTestPrefixList::InsertMask);
    connect(actDelete, &QAction::triggered, this, &TfmTestPrefixList::DeleteMasks);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    eTest->setText(callsign.trimmed().toUpper());
    // An empty call changes nothing in the field and so emits no textChanged; this call still runs
    // the test.
    Test();
}

QStringList TfmTestPrefixList::Masks() const {
    QStringList masks;
    for (int i = 0; i < Mask->count(); ++i)
        masks << Mask->item(i)->text();
    return masks;
}

void TfmTestPrefixList::Test() {
    const QString cleaned = tester_.CleanedCall(eTest->text());
    setWindowTitle(cleaned);
    for (int i = 0; i < Mask->count(); ++i) {
        QListWidgetItem* item = Mask->item(i);
        item->setSelected(false);
        if (PrefixListTester::Matches(item->text(), cleaned)) {
            item->setSelected(true);
            // The Select command adds to the selection instead of replacing it; the last matching
            // row ends up current.
            Mask->setCurrentItem(item, QItemSelectionModel::Select);
        }
    }
}

void TfmTestPrefixList::EditMask() {
    QListWidgetItem* lowest = nullptr;
    // Stops at the first selected row: with rows 2 and 5 selected, row 2 is edited.
    for (int i = 0; i < Mask->count() && !lowest; ++i)
        if (Mask->item(i)->isSelected())
            lowest = Mask->item(i);
    if (!lowest)
        return;
    const std::optional<QString> answer = inputBox_(this, lowest->text());
    if (answer && !answer->trimmed().isEmpty())
        lowest->setText(*answer);
    // Runs after a cancel too, and brings the selection back to the matching rows.
    Test();
}

void TfmTestPrefixList::InsertMask() {
    const std::optional<QString> answer = inputBox_(this, QString());
    if (answer && !answer->trimmed().isEmpty())
        Mask->addItem(*answer);
    Test();
}

void TfmTestPrefixList::DeleteMasks() {
    // Taking an item shifts the rows below it, so the items are collected first and each row is
    // looked up just before removal. takeItem() gives up ownership, and the unique_ptr deletes the
    // item.
    const QList<QListWidgetItem*> selected = Mask->selectedItems();
    for (QListWidgetItem* item : selected)
        std::unique_ptr<QListWidgetItem> taken(Mask->takeItem(Mask->row(item)));
    Test();
}
