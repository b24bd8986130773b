#include "awards/TfmAwardsList.h"

#include "awards/AwardExchangeFile.h"
#include "awards/AwardOutputFiles.h"
#include "awards/AwardFilterBuild.h"
#include "data/awards/AutoCredits.h"
#include "data/sql/DatabaseError.h"
#include "core/ProgressJob.h"
#include "core/RecordFile.h"
#include "reference/ReferenceFields.h"
#include "reference/ReferencePicker.h"
#include "widgets/GridLayoutStore.h"
#include "widgets/GridRegistryLayout.h"
#include "widgets/FormStorage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QShortcut>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kListWindow = QStringLiteral("TfmAwardsList");
const QString kMainWindow = QStringLiteral("TfmEditNewQso");

// Captions of Field and the log columns they stand for.
const QList<QPair<QString, QString>>& FieldCaptions() {
    static const QList<QPair<QString, QString>> fields{
        {QStringLiteral("Call-Sign"), QStringLiteral("CallSign")}, {QStringLiteral("Call"), QStringLiteral("Call")},
        {QStringLiteral("DXCCPrefix"), QStringLiteral("DXCCPrefix")}, {QStringLiteral("DXCC (Adif)"), QStringLiteral("DXCC")},
        {QStringLiteral("Prefix"), QStringLiteral("MainPrefix")},  {QStringLiteral("State"), QStringLiteral("State")},
        {QStringLiteral("Grid"), QStringLiteral("Grid")},          {QStringLiteral("IOTA"), QStringLiteral("IOTA")},
        {QStringLiteral("CQ"), QStringLiteral("CQZone")},          {QStringLiteral("ITU"), QStringLiteral("ITUZone")},
        {QStringLiteral("WPX"), QStringLiteral("WPX")},            {QStringLiteral("Mode"), QStringLiteral("QSOMode")},
        {QStringLiteral("State1"), QStringLiteral("State1")},      {QStringLiteral("State2"), QStringLiteral("State2")},
        {QStringLiteral("State3"), QStringLiteral("State3")},      {QStringLiteral("State4"), QStringLiteral("State4")},
        {QStringLiteral("QTH"), QStringLiteral("OMQTH")}};
    return fields;
}

QStringList MemoLines(const QVariant& memo) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    return memo.toString().split(lineEnd, Qt::SkipEmptyParts);
}

QString ListMemo(const QListWidget& list) {
    QString memo;
    for (int i = 0; i < list.count(); ++i)
        memo += list.item(i)->text() + QStringLiteral("\r\n");
    return memo;
}

QVariant DateValue(const QLineEdit& edit) {
    const QString text = edit.text().trimmed();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Each grid of the window keeps its columns' order and widths between sessions.
QString GridLayoutKey(const QTableWidget& grid) {
    return GridLayoutStore::CommonKey(QStringLiteral("TfmAwardsList\\") + grid.objectName());
}

QTableWidgetItem* Cell(const QString& text) {
    return new QTableWidgetItem(text);
}

} // namespace

TfmAwardsList::TfmAwardsList(const SqlExecutor& awards, const QString& programDir, const TerritoryFinder& finder,
                             FormStorage& storage, QWidget* parent)
    : QDialog(parent), db_(awards), table_(awards), programDir_(programDir), finder_(finder), storage_(storage) {
    setObjectName(QStringLiteral("fmAwardsList"));
    setWindowTitle(QStringLiteral("Awards list"));
    RzPageControl1.setObjectName(QStringLiteral("RzPageControl1"));
    RzPageControl1.addTab(BuildAwardPage(), QStringLiteral("Awards list"));
    RzPageControl1.addTab(BuildItemsPage(), QStringLiteral("Rules"));
    RzPageControl1.addTab(BuildCreditsPage(), QStringLiteral("Auto credit for the award"));

    btImport = new QPushButton(QStringLiteral("Import"), this);
    btExport = new QPushButton(QStringLiteral("Export"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btImport);
    buttons->addWidget(btExport);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&RzPageControl1, 1);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(btImport, &QPushButton::clicked, this, &TfmAwardsList::ImportClick);
    connect(btExport, &QPushButton::clicked, this, &TfmAwardsList::ExportClick);
    connect(&RzPageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        btImport->setVisible(page != 2);
        btExport->setVisible(page != 2);
        if (page == 1)
            ShowItems();
        if (page == 2)
            ShowCredits();
    });

    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ShowMessage = [this](const QString& message) { QMessageBox::information(this, windowTitle(), message); };
    AskExportPath = [this](const QString& folder, const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), QDir(folder).filePath(proposed),
                                            QStringLiteral("*.stc1"));
    };
    AskImportPath = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(this, QString(), folder, QStringLiteral("*.stc1"));
    };
    OpenInEditor = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    RunJob = [](int, const std::function<void()>& routine) { routine(); };
    StopRequested = [](int, int) { return false; };
    RunPicker = [](QDialog& picker) { return picker.exec(); };

    FindText1.setText(storage_.ReadValue(kListWindow, QStringLiteral("FindText1_Text"), QString()).toString());
    for (QTableWidget* grid : {&GridAwardsList, &DBGrid1, &dxDBGrid1})
        GridRegistryLayout::Attach(*grid).LoadFrom(GridLayoutKey(*grid));
    LoadAwards();
    resize(900, 600);
}

TfmAwardsList::~TfmAwardsList() {
    for (QTableWidget* grid : {&GridAwardsList, &DBGrid1, &dxDBGrid1})
        GridRegistryLayout::Attach(*grid).SaveTo(GridLayoutKey(*grid));
    storage_.SaveValue(kListWindow, QStringLiteral("FindText1_Text"), FindText1.text());
}

QWidget* TfmAwardsList::BuildAwardPage() {
    auto* page = new QWidget(&RzPageControl1);
    GridAwardsList.setObjectName(QStringLiteral("GridAwardsList"));
    GridAwardsList.setColumnCount(2);
    GridAwardsList.setHorizontalHeaderLabels(
        {QStringLiteral("Description"), QStringLiteral("Show statistic on entered callsign")});
    GridAwardsList.setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAwardsList.setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAwardsList.setSelectionMode(QAbstractItemView::SingleSelection);
    GridAwardsList.verticalHeader()->hide();
    GridAwardsList.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FindText1.setObjectName(QStringLiteral("FindText1"));
    FindText1.setPlaceholderText(QStringLiteral("Find"));
    connect(&FindText1, &QLineEdit::textChanged, this, [this](const QString& text) {
        for (const AwardTable::Award& award : awards_) {
            if (award.Description.startsWith(text, Qt::CaseInsensitive)) {
                SelectAward(award.Id);
                return;
            }
        }
    });
    connect(&GridAwardsList, &QTableWidget::currentCellChanged, this, [this] {
        inserting_ = false;
        ShowAward();
    });

    auto* tools = new QHBoxLayout;
    for (const auto& [caption, slot] : std::initializer_list<std::pair<const char*, void (TfmAwardsList::*)()>>{
             {"Insert", &TfmAwardsList::Insert},
             {"Delete", &TfmAwardsList::DeleteAward},
             {"Cancel", &TfmAwardsList::ShowAward}}) {
        auto* button = new QPushButton(QString::fromLatin1(caption), page);
        connect(button, &QPushButton::clicked, this, slot);
        tools->addWidget(button);
    }
    auto* post = new QPushButton(QStringLiteral("Post"), page);
    connect(post, &QPushButton::clicked, this, [this] { Post(); });
    tools->addWidget(post);

    for (const auto& [caption, value] : FieldCaptions())
        RxDBComboBox1.addItem(caption, value);
    RzDBSpinEdit1.setRange(0, 999999999);
    DBCheckBox1.setText(QStringLiteral("Show statistic on entered callsign"));
    QFont bold = DBCheckBox1.font();
    bold.setBold(true);
    DBCheckBox1.setFont(bold);
    DBCheckBox2.setText(QStringLiteral("CFM with QSL card"));
    DBCheckBox3.setText(QStringLiteral("CFM with LoTW"));
    DBCheckBox4.setText(QStringLiteral("CFM with eQSL.cc"));
    DBComboBox1.addItems({QStringLiteral("OTHER"), QStringLiteral("DXCC"), QStringLiteral("WPX")});
    DBRadioGroup1.addItems({QStringLiteral("All"), QStringLiteral("Current"), QStringLiteral("Current Log Set")});
    dxQSLRecDate.setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    dxDBDateEdit1.setPlaceholderText(QStringLiteral("yyyy-mm-dd"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Description"), &eName);
    form->addRow(QStringLiteral("Founder"), &DBEdit4);
    form->addRow(QStringLiteral("Web site"), &dxDBHyperLinkEdit1);
    form->addRow(QStringLiteral("Email"), &dxDBHyperLinkEdit2);
    form->addRow(QStringLiteral("Field for statistics"), &RxDBComboBox1);
    form->addRow(QStringLiteral("Field length"), &RzDBSpinEdit1);
    form->addRow(&DBCheckBox1);
    form->addRow(&DBCheckBox2);
    form->addRow(&DBCheckBox3);
    form->addRow(&DBCheckBox4);
    form->addRow(QStringLiteral("Award type"), &DBComboBox1);
    form->addRow(QStringLiteral("Date from"), &dxQSLRecDate);
    form->addRow(QStringLiteral("to"), &dxDBDateEdit1);
    form->addRow(QStringLiteral("Logs"), &DBRadioGroup1);

    const auto listBox = [this, page](const QString& title, QListWidget& list, QLineEdit& entry,
                                      ReferenceTableKind kind, const char* pickName) {
        auto* box = new QGroupBox(title, page);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.setSortingEnabled(true);
        // The prefix comes from the reference tables, so it is spelled as the look-ups spell it.
        entry.setReadOnly(true);
        auto* add = new QPushButton(QStringLiteral("+"), box);
        auto* remove = new QPushButton(QStringLiteral("-"), box);
        auto* pick = new QPushButton(QStringLiteral("..."), box);
        pick->setObjectName(QString::fromLatin1(pickName));
        connect(add, &QPushButton::clicked, this, [this, &list, &entry] {
            if (entry.text().trimmed().isEmpty())
                return;
            list.addItem(entry.text().trimmed());
            Post();
        });
        connect(pick, &QPushButton::clicked, this, [this, &list, &entry, kind] {
            const std::optional<QString> prefix = PickPrefix(kind);
            if (!prefix)
                return;
            entry.setText(*prefix);
            list.addItem(*prefix);
            Post();
        });
        connect(remove, &QPushButton::clicked, this, [this, &list] {
            for (int row = list.count() - 1; row >= 0; --row) {
                if (list.item(row)->isSelected())
                    delete list.takeItem(row);
            }
            Post();
        });
        auto* row = new QHBoxLayout;
        row->addWidget(&entry, 1);
        row->addWidget(add);
        row->addWidget(remove);
        row->addWidget(pick);
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(&list);
        layout->addLayout(row);
        return box;
    };
    ValidDXCCList.setObjectName(QStringLiteral("ValidDXCCList"));
    ValidPrefixIist.setObjectName(QStringLiteral("ValidPrefixIist"));
    QGroupBox* dxcc =
        listBox(QStringLiteral("DXCC"), ValidDXCCList, NewDxccPrefix, ReferenceTableKind::Country, "SpeedButton5");
    btUpdateFiler = new QPushButton(QStringLiteral("Create filter"), dxcc);
    btClearFilter = new QPushButton(QStringLiteral("Clear filter"), dxcc);
    static_cast<QVBoxLayout*>(dxcc->layout())->addWidget(btUpdateFiler);
    static_cast<QVBoxLayout*>(dxcc->layout())->addWidget(btClearFilter);
    connect(btUpdateFiler, &QPushButton::clicked, this, [this] {
        if (Confirm(QStringLiteral("Create filter?")))
            RunJob(ProgressJob::UpdateAwardFilter, [this] { UpdateAwardFilter(); });
    });
    connect(btClearFilter, &QPushButton::clicked, this, [this] {
        if (Confirm(QStringLiteral("Clear filter?")))
            ClearFilter();
    });
    auto* legitimate = new QGroupBox(QStringLiteral("Legitimate values:"), page);
    auto* lists = new QHBoxLayout(legitimate);
    lists->addWidget(dxcc);
    lists->addWidget(
        listBox(QStringLiteral("Prefix"), ValidPrefixIist, NewPrefix, ReferenceTableKind::Province, "SpeedButton6"));

    auto* left = new QVBoxLayout;
    left->addWidget(&FindText1);
    left->addWidget(&GridAwardsList, 1);
    left->addLayout(tools);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(legitimate, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    return page;
}

QWidget* TfmAwardsList::BuildItemsPage() {
    auto* page = new QWidget(&RzPageControl1);
    DBGrid1.setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1.setColumnCount(3);
    DBGrid1.setHorizontalHeaderLabels({QStringLiteral("AKey"), QStringLiteral("Description"), QStringLiteral("Filter")});
    DBGrid1.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1.verticalHeader()->hide();
    auto* insert = new QPushButton(QStringLiteral("Insert"), page);
    auto* remove = new QPushButton(QStringLiteral("Delete"), page);
    auto* post = new QPushButton(QStringLiteral("Post"), page);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), page);
    connect(insert, &QPushButton::clicked, this, &TfmAwardsList::InsertItem);
    auto* insertKey = new QShortcut(QKeySequence(Qt::Key_Insert), &DBGrid1);
    insertKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(insertKey, &QShortcut::activated, this, &TfmAwardsList::InsertItem);
    connect(remove, &QPushButton::clicked, this, [this] {
        if (DBGrid1.currentRow() >= 0) {
            DBGrid1.removeRow(DBGrid1.currentRow());
            StoreItems();
        }
    });
    connect(post, &QPushButton::clicked, this, &TfmAwardsList::StoreItems);
    connect(cancel, &QPushButton::clicked, this, &TfmAwardsList::ShowItems);
    auto* tools = new QHBoxLayout;
    for (QPushButton* button : {insert, remove, post, cancel})
        tools->addWidget(button);
    tools->addStretch(1);
    FindText3.setObjectName(QStringLiteral("FindText3"));
    FindText3.setPlaceholderText(QStringLiteral("AKey"));
    FindText2.setObjectName(QStringLiteral("FindText2"));
    FindText2.setPlaceholderText(QStringLiteral("Description"));
    connect(&FindText3, &QLineEdit::textChanged, this, [this](const QString& text) { FindItem(0, text); });
    connect(&FindText2, &QLineEdit::textChanged, this, [this](const QString& text) { FindItem(1, text); });
    tools->addWidget(&FindText3);
    tools->addWidget(&FindText2);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(tools);
    layout->addWidget(&DBGrid1, 1);
    return page;
}

void TfmAwardsList::InsertItem() {
    const int row = DBGrid1.rowCount();
    DBGrid1.insertRow(row);
    // The new row's cells exist, so its key is at once being typed.
    for (int column = 0; column < DBGrid1.columnCount(); ++column)
        DBGrid1.setItem(row, column, new QTableWidgetItem);
    DBGrid1.setCurrentCell(row, 0);
    DBGrid1.setFocus();
    DBGrid1.editItem(DBGrid1.item(row, 0));
}

QWidget* TfmAwardsList::BuildCreditsPage() {
    auto* page = new QWidget(&RzPageControl1);
    dxDBGrid1.setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1.setColumnCount(5);
    dxDBGrid1.setHorizontalHeaderLabels({QStringLiteral("Callsign"), QStringLiteral("Date"), QStringLiteral("Time"),
                                         QStringLiteral("Band"), QStringLiteral("Mode")});
    dxDBGrid1.setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1.setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid1.verticalHeader()->hide();
    dxDBGrid1.setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* remove = new QAction(QStringLiteral("Delete"), &dxDBGrid1);
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
    dxDBGrid1.addAction(remove);
    connect(remove, &QAction::triggered, this, &TfmAwardsList::DeleteCredit);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(&dxDBGrid1);
    return page;
}

void TfmAwardsList::LoadAwards() {
    const std::optional<qint64> current = CurrentAward();
    awards_ = table_.Awards();
    const QSignalBlocker quiet(&GridAwardsList);
    GridAwardsList.setRowCount(int(awards_.size()));
    for (int i = 0; i < awards_.size(); ++i) {
        GridAwardsList.setItem(i, 0, Cell(awards_[i].Description));
        const bool newQso = table_.Read(awards_[i].Id).value(QStringLiteral("NewQSO")).toInt() != 0;
        auto* check = Cell(QString());
        check->setCheckState(newQso ? Qt::Checked : Qt::Unchecked);
        GridAwardsList.setItem(i, 1, check);
    }
    if (current)
        SelectAward(*current);
    else if (!awards_.isEmpty())
        GridAwardsList.setCurrentCell(0, 0);
    ShowAward();
}

std::optional<qint64> TfmAwardsList::CurrentAward() const {
    const int row = GridAwardsList.currentRow();
    if (row < 0 || row >= awards_.size())
        return std::nullopt;
    return awards_[row].Id;
}

void TfmAwardsList::SelectAward(qint64 id) {
    for (int i = 0; i < awards_.size(); ++i) {
        if (awards_[i].Id == id)
            GridAwardsList.setCurrentCell(i, 0);
    }
}

void TfmAwardsList::ShowAward() {
    inserting_ = false;
    GridAwardsList.setEnabled(true);
    const std::optional<qint64> id = CurrentAward();
    const QVariantMap row = id ? table_.Read(*id) : QVariantMap();
    eName.setText(row.value(QStringLiteral("Description")).toString());
    DBEdit4.setText(row.value(QStringLiteral("Founder")).toString());
    dxDBHyperLinkEdit1.setText(row.value(QStringLiteral("Website")).toString());
    dxDBHyperLinkEdit2.setText(row.value(QStringLiteral("Email")).toString());
    RxDBComboBox1.setCurrentIndex(RxDBComboBox1.findData(row.value(QStringLiteral("Field")).toString()));
    RzDBSpinEdit1.setValue(row.value(QStringLiteral("PLength")).toInt());
    DBCheckBox1.setChecked(row.value(QStringLiteral("NewQSO")).toInt() != 0);
    DBCheckBox2.setChecked(row.value(QStringLiteral("UseeQSL")).toInt() != 0);
    DBCheckBox3.setChecked(row.value(QStringLiteral("UseeLotW")).toInt() != 0);
    DBCheckBox4.setChecked(row.value(QStringLiteral("UseeQSLcc")).toInt() != 0);
    DBComboBox1.setCurrentText(row.value(QStringLiteral("Type")).toString());
    dxQSLRecDate.setText(row.value(QStringLiteral("DateStart")).toString());
    dxDBDateEdit1.setText(row.value(QStringLiteral("DateEnd")).toString());
    DBRadioGroup1.setCurrentIndex(qBound(0, row.value(QStringLiteral("UseLog")).toInt(), 2));
    ValidDXCCList.clear();
    ValidDXCCList.addItems(MemoLines(row.value(QStringLiteral("ValidDXCC"))));
    ValidPrefixIist.clear();
    ValidPrefixIist.addItems(MemoLines(row.value(QStringLiteral("ValidPrefix"))));
    const QString field = row.value(QStringLiteral("Field")).toString();
    btUpdateFiler->setEnabled((field == QLatin1String("CallSign") || field == QLatin1String("DXCCPrefix") ||
                               field == QLatin1String("MainPrefix")) &&
                              row.value(QStringLiteral("Type")).toString() == QLatin1String("OTHER"));
    btClearFilter->setEnabled(ValidDXCCList.count() > 0);
    RzPageControl1.setTabText(1, id ? row.value(QStringLiteral("Description")).toString() : QStringLiteral("Rules"));
}

AwardTable::Values TfmAwardsList::FormValues() const {
    const auto yesNo = [](const QCheckBox& box) { return QVariant(box.isChecked() ? -1 : 0); };
    return {{QStringLiteral("Description"), eName.text()},
            {QStringLiteral("Founder"), DBEdit4.text()},
            {QStringLiteral("Website"), dxDBHyperLinkEdit1.text()},
            {QStringLiteral("Email"), dxDBHyperLinkEdit2.text()},
            {QStringLiteral("Field"), RxDBComboBox1.currentData()},
            {QStringLiteral("PLength"), RzDBSpinEdit1.value()},
            {QStringLiteral("NewQSO"), yesNo(DBCheckBox1)},
            {QStringLiteral("UseeQSL"), yesNo(DBCheckBox2)},
            {QStringLiteral("UseeLotW"), yesNo(DBCheckBox3)},
            {QStringLiteral("UseeQSLcc"), yesNo(DBCheckBox4)},
            {QStringLiteral("Type"), DBComboBox1.currentText()},
            {QStringLiteral("DateStart"), DateValue(dxQSLRecDate)},
            {QStringLiteral("DateEnd"), DateValue(dxDBDateEdit1)},
            {QStringLiteral("UseLog"), DBRadioGroup1.currentIndex()},
            {QStringLiteral("ValidDXCC"), ListMemo(ValidDXCCList)},
            {QStringLiteral("ValidPrefix"), ListMemo(ValidPrefixIist)}};
}

bool TfmAwardsList::Post() {
    const std::optional<qint64> id = inserting_ ? std::nullopt : CurrentAward();
    if (!id && !inserting_)
        return false;
    for (QLineEdit* date : {&dxQSLRecDate, &dxDBDateEdit1}) {
        const QString text = date->text().trimmed();
        if (!text.isEmpty() && !QDate::fromString(text.left(10), Qt::ISODate).isValid()) {
            ShowMessage(QStringLiteral("\"%1\" is no date (yyyy-mm-dd)").arg(text));
            return false;
        }
    }
    try {
        const qint64 stored = table_.Store(id, eName.text(), FormValues(), std::nullopt);
        inserting_ = false;
        LoadAwards();
        SelectAward(stored);
        return true;
    } catch (const DatabaseError& error) {
        ShowMessage(error.Message());
        return false;
    }
}

void TfmAwardsList::Insert() {
    const QSignalBlocker quiet(&GridAwardsList);
    GridAwardsList.setCurrentCell(-1, -1);
    ShowAward();
    inserting_ = true;
    // A new award starts with the defaults of a new row.
    RxDBComboBox1.setCurrentIndex(RxDBComboBox1.findData(QStringLiteral("State")));
    DBComboBox1.setCurrentText(QStringLiteral("OTHER"));
    DBCheckBox1.setChecked(true);
    DBCheckBox2.setChecked(true);
    DBCheckBox3.setChecked(true);
    DBCheckBox4.setChecked(true);
    GridAwardsList.setEnabled(false);
    eName.setFocus();
}

void TfmAwardsList::DeleteAward() {
    const std::optional<qint64> id = CurrentAward();
    if (!id || !AwardTable::CanDelete(*id))
        return;
    if (!Confirm(QStringLiteral("Delete ??")))
        return;
    try {
        table_.DeleteAward(*id);
    } catch (const DatabaseError& error) {
        ShowMessage(error.Message());
    }
    GridAwardsList.setCurrentCell(-1, -1);
    LoadAwards();
}

void TfmAwardsList::ShowItems() {
    const std::optional<qint64> id = CurrentAward();
    const QList<AwardItem> items = id ? table_.Items(*id) : QList<AwardItem>();
    DBGrid1.setRowCount(int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        DBGrid1.setItem(i, 0, Cell(items[i].AKey));
        DBGrid1.setItem(i, 1, Cell(items[i].Description));
        DBGrid1.setItem(i, 2, Cell(items[i].bKey));
    }
}

void TfmAwardsList::StoreItems() {
    const std::optional<qint64> id = CurrentAward();
    if (!id)
        return;
    const auto text = [this](int row, int column) {
        const QTableWidgetItem* item = DBGrid1.item(row, column);
        return item ? item->text() : QString();
    };
    QList<AwardItem> items;
    for (int row = 0; row < DBGrid1.rowCount(); ++row) {
        if (!text(row, 0).isEmpty() || !text(row, 1).isEmpty() || !text(row, 2).isEmpty())
            items.append({text(row, 0), text(row, 2), text(row, 1)});
    }
    try {
        table_.Store(id, QString(), {}, items);
    } catch (const DatabaseError& error) {
        ShowMessage(error.Message());
    }
    ShowItems();
}

void TfmAwardsList::ShowCredits() {
    const std::optional<qint64> id = CurrentAward();
    const QList<AutoCreditRow> rows = id ? AutoCredits(db_).OfAward(*id) : QList<AutoCreditRow>();
    dxDBGrid1.setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const AutoCreditKey& key = rows[i].Key;
        dxDBGrid1.setItem(i, 0, Cell(key.Callsign));
        dxDBGrid1.item(i, 0)->setData(Qt::UserRole, rows[i].Id);
        dxDBGrid1.setItem(i, 1, Cell(key.QSODate.toString(Qt::ISODate)));
        dxDBGrid1.setItem(i, 2, Cell(key.QSOTime));
        dxDBGrid1.setItem(i, 3, Cell(QString::number(key.DigiBand, 'g', 10)));
        dxDBGrid1.setItem(i, 4, Cell(key.QSOMode));
    }
}

void TfmAwardsList::DeleteCredit() {
    QList<qint64> ids;
    for (const QModelIndex& index : dxDBGrid1.selectionModel()->selectedRows())
        ids << dxDBGrid1.item(index.row(), 0)->data(Qt::UserRole).toLongLong();
    if (ids.isEmpty() || !Confirm(QStringLiteral("Delete Auto credit for the award  ?")))
        return;
    try {
        for (const qint64 id : ids)
            AutoCredits(db_).Delete(id);
    } catch (const DatabaseError& error) {
        ShowMessage(error.Message());
    }
    ShowCredits();
}

bool TfmAwardsList::ExportAward(const QString& path) {
    const std::optional<qint64> id = CurrentAward();
    if (!id)
        return false;
    QString error;
    if (!RecordFile::Write(path, AwardExchangeFile::Write(table_.Read(*id), table_.Items(*id)), &error)) {
        ShowMessage(error);
        return false;
    }
    return true;
}

QString TfmAwardsList::AwardsFolder() const {
    // Until a file was chosen, the dialogs start in the data folder.
    const QString folder = storage_.ReadValue(kMainWindow, QStringLiteral("AwardsPath"), QString()).toString();
    return folder.isEmpty() ? programDir_ : folder;
}

void TfmAwardsList::ExportClick() {
    const std::optional<qint64> id = CurrentAward();
    if (!id)
        return;
    const QString folder = AwardsFolder();
    const QString path =
        AskExportPath(folder, AwardExchangeFile::ProposedFileName(table_.Read(*id).value("Description").toString()));
    if (path.isEmpty() || !ExportAward(path))
        return;
    storage_.SaveValue(kMainWindow, QStringLiteral("AwardsPath"), QFileInfo(path).absolutePath());
    if (!OpenInEditor(path))
        ShowMessage(AwardOutputFiles::NoProgramOpens(path));
}

QString TfmAwardsList::ImportAwardFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    try {
        const std::optional<qint64> id =
            AwardExchangeFile::ImportUnlessStopped(table_, file.readAll(), CurrentAward(), StopRequested);
        LoadAwards();
        if (id)
            SelectAward(*id);
        ShowItems();
        return {};
    } catch (const AwardExchangeFile::FormatError& error) {
        return error.Message();
    } catch (const DatabaseError& error) {
        return error.Message();
    }
}

QString TfmAwardsList::ImportAsJob(const QString& path) {
    QString error;
    RunJob(ProgressJob::ImportAwardFile, [this, &path, &error] { error = ImportAwardFile(path); });
    return error;
}

bool TfmAwardsList::AgreedToReplace(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    try {
        const AwardExchangeFile::Parsed parsed = AwardExchangeFile::Read(file.readAll(), table_.Columns());
        const std::optional<qint64> target =
            parsed.Description ? table_.FindByDescription(*parsed.Description) : CurrentAward();
        const qsizetype stored = target ? table_.Items(*target).size() : 0;
        return stored == 0 ||
               Confirm(QStringLiteral("Replace the %1 items of \"%2\" with the %3 items of %4?")
                           .arg(stored)
                           .arg(table_.Read(*target).value(QStringLiteral("Description")).toString())
                           .arg(parsed.Items.size())
                           .arg(QFileInfo(path).fileName()));
    } catch (const AwardExchangeFile::FormatError& failure) {
        *error = failure.Message();
    } catch (const DatabaseError& failure) {
        *error = failure.Message();
    }
    return false;
}

void TfmAwardsList::ImportClick() {
    const QString folder = AwardsFolder();
    const QString path = AskImportPath(folder);
    if (path.isEmpty())
        return;
    storage_.SaveValue(kMainWindow, QStringLiteral("AwardsPath"), QFileInfo(path).absolutePath());
    QString error;
    if (AgreedToReplace(path, &error))
        error = ImportAsJob(path);
    if (!error.isEmpty())
        ShowMessage(error);
}

void TfmAwardsList::UpdateAwardFilter() {
    const std::optional<qint64> id = CurrentAward();
    if (!id)
        return;
    const QVariantMap row = table_.Read(*id);
    if (!AwardFilterBuild::Applies(row.value("Field").toString(), row.value("Type").toString()))
        return;
    const QDate today = QDate::currentDate();
    const AwardFilterBuild::Result result =
        AwardFilterBuild(finder_).Build(row.value("Field").toString(), table_.Items(*id), today, StopRequested);
    // A stopped build leaves the list as it was; what it found wrong so far is still written.
    if (!result.Stopped && !result.Prefixes.isEmpty()) {
        try {
            table_.Store(id, QString(), {{QStringLiteral("ValidDXCC"), result.Prefixes.join("\r\n") + "\r\n"}},
                         std::nullopt);
        } catch (const DatabaseError& error) {
            ShowMessage(error.Message());
        }
    }
    if (!result.Errors.isEmpty()) {
        const QString path = programDir_ + AwardFilterBuild::ErrorFileName(today);
        QString error;
        if (RecordFile::Write(path, AwardFilterBuild::ErrorFileText(result.Errors).toUtf8(), &error))
            OpenInEditor(path);
        else
            ShowMessage(error);
    }
    ShowAward();
}

std::optional<QString> TfmAwardsList::PickPrefix(ReferenceTableKind kind) {
    std::unique_ptr<ReferenceTableFile>& table = kind == ReferenceTableKind::Country ? countries_ : provinces_;
    if (!table) {
        table = std::make_unique<ReferenceTableFile>(kind);
        QString error;
        if (!table->Load(&error) && table->RowCount() == 0) {
            table.reset();
            ShowMessage(error);
            return std::nullopt;
        }
    }
    std::unique_ptr<ReferencePicker> picker;
    if (kind == ReferenceTableKind::Country)
        picker = std::make_unique<TfmARRLlist>(*table, this);
    else
        picker = std::make_unique<TfmProvince>(*table, this);
    if (RunPicker(*picker) != QDialog::Accepted || picker->ChosenRow() < 0)
        return std::nullopt;
    const int row = picker->ChosenRow();
    // The lists are matched against the prefixes the call analysis stores with a contact.
    const QString prefix = kind == ReferenceTableKind::Country
                               ? ReferenceFields::CleanArrlPrefix(table->Text(row, QStringLiteral("ARRLPrefix")))
                               : table->Text(row, QStringLiteral("Prefix")).trimmed();
    if (prefix.isEmpty())
        return std::nullopt;
    return prefix;
}

void TfmAwardsList::FindItem(int column, const QString& text) {
    if (text.isEmpty())
        return;
    for (int row = 0; row < DBGrid1.rowCount(); ++row) {
        const QTableWidgetItem* cell = DBGrid1.item(row, column);
        if (cell && cell->text().startsWith(text, Qt::CaseInsensitive)) {
            DBGrid1.setCurrentCell(row, column);
            return;
        }
    }
}

void TfmAwardsList::ClearFilter() {
    ValidDXCCList.clear();
    Post();
}
