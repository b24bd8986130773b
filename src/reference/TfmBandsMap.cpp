/*
 * A dialog for editing the program's band table. Each tree row carries its whole record as user
 * data in column 0, and the visible texts are derived from it. Editing and moving change just the
 * tree; OK passes the records to the program's table in their present order and saves it, while
 * Close leaves that table as it was. EditRow opens the side panel for one row, and PanelOk or
 * PanelCancel closes it again.
 */
#include "reference/TfmBandsMap.h"

#include "core/FrequencyConversion.h"
#include "reference/UpperCaseValidator.h"
#include "widgets/ColorButton.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Lets a QVariant hold the record, which ShowRow, Rows and EditRow depend on. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(TNoteItem)

namespace {

// Three decimals of a MHz are whole kHz, so a value of 14.0746 set here becomes 14.075. The C
// locale keeps the decimal point whatever the system uses.
QDoubleSpinBox* Frequency(QWidget* owner, const char* name) {
    auto* box = new QDoubleSpinBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(3);
    box->setRange(0, 1.0e6);
    box->setSuffix(QStringLiteral(" MHz"));
    box->setLocale(QLocale::c());
    return box;
}

// The limit of ten characters is the same one PanelOk applies when it builds the record.
QLineEdit* Text(QWidget* owner, const char* name) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(10);
    return edit;
}

} // namespace

TfmBandsMap::TfmBandsMap(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmBandsMap"));
    setWindowTitle(QStringLiteral("Bands manager"));
    SrcList = new QTreeWidget(this);
    SrcList->setObjectName(QStringLiteral("SrcList"));
    SrcList->setRootIsDecorated(false);
    SrcList->setHeaderLabels(
        {QString(), "MHz", "KHz", "Meters", "From", "To", "Statistic", "Telnet", "Color"});
    // Column 0 carries the record and shows no text, so it is made as narrow as possible.
    SrcList->header()->resizeSection(0, 1);
    SrcList->header()->setSectionsClickable(false);
    SrcList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows can be dragged because their order is part of what is stored.
    SrcList->setDragDropMode(QAbstractItemView::InternalMove);
    // Without editing in the cells, the texts cannot drift from the record, and a double click is
    // free to open the panel.
    SrcList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* edit = new QAction(QStringLiteral("Edit"), SrcList);
    SrcList->setContextMenuPolicy(Qt::ActionsContextMenu);
    SrcList->addAction(edit);

    EditPanel = new QWidget(this);
    EditPanel->setObjectName(QStringLiteral("EditPanel"));
    _MHz = Text(EditPanel, "_MHz");
    _KHz = Text(EditPanel, "_KHz");
    _Meters = Text(EditPanel, "_Meters");
    _Meters->setValidator(new UpperCaseValidator(_Meters));
    _FreqFrom = Frequency(EditPanel, "_FreqFrom");
    _FreqTo = Frequency(EditPanel, "_FreqTo");
    _Statistic = new QCheckBox(QStringLiteral("Statistic"), EditPanel);
    _Telnet = new QCheckBox(QStringLiteral("Telnet"), EditPanel);
    ColorDialog = new ColorButton(EditPanel);
    ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
    BitBtn4 = new QPushButton(QStringLiteral("OK"), EditPanel);
    BitBtn5 = new QPushButton(QStringLiteral("Cancel"), EditPanel);
    auto* form = new QFormLayout(EditPanel);
    form->addRow(QStringLiteral("MHz"), _MHz);
    form->addRow(QStringLiteral("KHz"), _KHz);
    form->addRow(QStringLiteral("Meters"), _Meters);
    form->addRow(QStringLiteral("Freq From"), _FreqFrom);
    form->addRow(QStringLiteral("Freq To"), _FreqTo);
    form->addRow(_Statistic, _Telnet);
    form->addRow(QStringLiteral("Color"), ColorDialog);
    form->addRow(BitBtn4, BitBtn5);
    EditPanel->hide();

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* body = new QHBoxLayout;
    body->addWidget(SrcList, 1);
    body->addWidget(EditPanel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(760, 520);

    connect(SrcList, &QTreeWidget::itemDoubleClicked, this, &TfmBandsMap::EditRow);
    // EditRow takes no arguments and works on the current item, so the double click and the menu
    // action can share it.
    connect(edit, &QAction::triggered, this, &TfmBandsMap::EditRow);
    connect(BitBtn4, &QPushButton::clicked, this, &TfmBandsMap::PanelOk);
    connect(BitBtn5, &QPushButton::clicked, this, &TfmBandsMap::PanelCancel);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        StoreBands();
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    LoadBands();
}

void TfmBandsMap::ShowRow(QTreeWidgetItem* item, const TNoteItem& row) {
    item->setData(0, Qt::UserRole, QVariant::fromValue(row));
    const QStringList texts = BandTableStore::ColumnTexts(row);
    // texts[0] goes into column 1, since column 0 is taken by the record.
    for (int c = 0; c < texts.size(); ++c)
        item->setText(c + 1, texts[c]);
    // A row that accepted drops could take another row as its child, and Rows, which walks the top
    // level, would then lose that band.
    item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
}

void TfmBandsMap::LoadBands() {
    SrcList->clear();
    // The constructor appends the item to the tree, so the rows appear in table order.
    for (const TNoteItem& row : BandTableStore::LoadBands(ProgramBandTable()))
        ShowRow(new QTreeWidgetItem(SrcList), row);
}

// Reads the stored records rather than the cell texts, so nothing has to be parsed back.
std::vector<TNoteItem> TfmBandsMap::Rows() const {
    std::vector<TNoteItem> rows;
    for (int i = 0; i < SrcList->topLevelItemCount(); ++i)
        rows.push_back(SrcList->topLevelItem(i)->data(0, Qt::UserRole).value<TNoteItem>());
    return rows;
}

void TfmBandsMap::StoreBands() {
    BandTableStore::StoreBands(Rows(), ProgramBandTable());
    // Shows the bands as the program's table now gives them back, which also replaces the tree
    // items; pointers to the old ones are dead after this.
    LoadBands();
    // Cleared first, so that the text of an earlier failure is not taken for one of this save.
    saveError_.clear();
    BandTableStore::SaveBandTable(&saveError_);
}

void TfmBandsMap::EditRow() {
    QTreeWidgetItem* item = SrcList->currentItem();
    if (!item)
        return;
    const TNoteItem row = item->data(0, Qt::UserRole).value<TNoteItem>();
    _MHz->setText(row.MhzText);
    _KHz->setText(row.KhzText);
    _Meters->setText(row.BandName);
    _FreqFrom->setValue(row.LowMHz);
    _FreqTo->setValue(row.HighMHz);
    // Exactly "Yes" ticks the box; any other text counts as off, and PanelOk writes off as an
    // empty string.
    _Statistic->setChecked(row.Statistic == QStringLiteral("Yes"));
    _Telnet->setChecked(row.Telnet == QStringLiteral("Yes"));
    ColorDialog->SetColorRef(row.Color);
    EditPanel->show();
    // PanelOk writes to the current item, so the selection must not move while the panel is open.
    SrcList->setEnabled(false);
}

void TfmBandsMap::ClosePanel() {
    EditPanel->hide();
    SrcList->setEnabled(true);
}

void TfmBandsMap::PanelOk() {
    // Closing hides the panel but keeps its fields, so their values can still be read below.
    ClosePanel();
    QTreeWidgetItem* item = SrcList->currentItem();
    if (!item)
        return;
    const auto yes = [](const QCheckBox* box) {
        return box->isChecked() ? QStringLiteral("Yes") : QString();
    };
    // The record is filled by position, with the band name between the MHz and KHz texts, unlike
    // the column order on screen.
    ShowRow(item, {_FreqFrom->value(), _FreqTo->value(), _MHz->text().left(10), _Meters->text().left(10),
                   _KHz->text().left(10), yes(_Statistic), yes(_Telnet), ColorDialog->ColorRef()});
}

void TfmBandsMap::PanelCancel() {
    ClosePanel();
}

// before is a gap counted while the row is still in place, from 0 to count, where count means the
// end. Positions out of range do nothing.
void TfmBandsMap::MoveRow(int from, int before) {
    const int count = SrcList->topLevelItemCount();
    if (from < 0 || from >= count || before < 0 || before > count || before == from)
        return;
    QTreeWidgetItem* item = SrcList->takeTopLevelItem(from);
    // Taking the row out moves later rows up by one: from 1 to before 4 inserts at 3, while from 3
    // to before 1 inserts at 1. The tree owns the item again after this.
    SrcList->insertTopLevelItem(before > from ? before - 1 : before, item);
    // Removing the row may have made another one current, so the moved row is selected again.
    SrcList->setCurrentItem(item);
}
