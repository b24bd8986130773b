#include "reference/TfmCountryEdit.h"

#include "reference/ReferenceFields.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceTableModel.h"
#include "reference/TerritoryFinder.h"
#include "reference/UpperCaseValidator.h"
#include "widgets/OperatorDialogs.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {

void Setup(QAction& action, const char* name, const QString& text) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(text);
}

TerritoryFinder ListsFinder() {
    TerritoryFinder finder(CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {});
    finder.SetDaylightSource([] { return false; });
    return finder;
}

// The date a maintenance tool looks a row up on: its start, else its end, else today.
QDate RowDate(const ReferenceTableFile& table, int row) {
    const QVariant start = table.Value(row, QStringLiteral("StartDate"));
    if (start.typeId() == QMetaType::QDate)
        return start.toDate();
    const QVariant end = table.Value(row, QStringLiteral("EndDate"));
    if (end.typeId() == QMetaType::QDate)
        return end.toDate();
    return QDate::currentDate();
}

std::unique_ptr<ReferenceRecordDialog> MakeDialog(ReferenceTableKind kind,
                                                  const ReferenceDialogContext& context, QWidget* parent) {
    switch (kind) {
    case ReferenceTableKind::Country:
        return std::make_unique<TfmEditCountry>(context, parent);
    case ReferenceTableKind::Province:
        return std::make_unique<TfmEditProvince>(context, parent);
    case ReferenceTableKind::UniqueCalls:
        break;
    }
    return std::make_unique<TfmEditUniqueCalls>(context, parent);
}

} // namespace

TfmCountryEdit::TfmCountryEdit(OperatorDialogs& dialogs, bool toolsUnlocked, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("fmCountryEdit"));
    setWindowTitle(QStringLiteral("Country list"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString save = QStringLiteral("Save"), edit = QStringLiteral("Edit"),
                  del = QStringLiteral("Delete");
    Setup(SaveUniqueCalls, "SaveUniqueCalls", save);
    Setup(AsSave, "AsSave", save);
    Setup(SaveCountry, "SaveCountry", save);
    Setup(EditUniqueCalls, "EditUniqueCalls", edit);
    Setup(ASEdit, "ASEdit", edit);
    Setup(EditCountry, "EditCountry", edit);
    Setup(InsertUniqueCalls, "InsertUniqueCalls", QStringLiteral("New"));
    Setup(ASinsert, "ASinsert", QStringLiteral("Insert"));
    Setup(InsertCountry, "InsertCountry", QStringLiteral("New"));
    Setup(DeleteUniqueCalls, "DeleteUniqueCalls", del);
    Setup(ASDelete, "ASDelete", del);
    Setup(DeleteCountry, "DeleteCountry", del);
    Setup(Find_UniqueCalls, "Find_UniqueCalls", QStringLiteral("FindUniqueCalls"));
    Setup(AsFind, "AsFind", QStringLiteral("Find"));
    Setup(FindCounrty, "FindCounrty", QStringLiteral("Find Counrty"));
    Setup(ToolButton31, "ToolButton31", QStringLiteral("Remove unique calls the country table resolves"));
    Setup(ToolButton33, "ToolButton33", QStringLiteral("Check DXCC prefixes"));
    ToolButton31.setVisible(toolsUnlocked);
    ToolButton33.setVisible(toolsUnlocked);

    context_.Countries = &Table(ReferenceTableKind::Country);
    context_.Provinces = &Table(ReferenceTableKind::Province);
    context_.Dialogs = &dialogs_;

    QStringList problems;
    for (Tab& tab : tabs_) {
        QString error;
        if (!tab.Table.Load(&error) || !error.isEmpty())
            problems << ReferenceTableFile::DataFileName(tab.Table.Kind()) + QStringLiteral(": ") + error;
    }

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("PageControl1"));
    Tab& uniques = tabs_[Index(ReferenceTableKind::UniqueCalls)];
    Tab& provinces = tabs_[Index(ReferenceTableKind::Province)];
    Tab& countries = tabs_[Index(ReferenceTableKind::Country)];
    Tabs->addTab(BuildTab(uniques, QStringLiteral("Callsign"),
                          {&SaveUniqueCalls, &EditUniqueCalls, &InsertUniqueCalls, &DeleteUniqueCalls,
                           &Find_UniqueCalls}),
                 QStringLiteral("Unique Calls"));
    Tabs->addTab(
        BuildTab(provinces, QStringLiteral("Prefix"), {&AsSave, &ASEdit, &ASinsert, &ASDelete, &AsFind}),
        QStringLiteral("Administrative Subdivision"));
    Tabs->addTab(BuildTab(countries, QStringLiteral("ARRLPrefix"),
                          {&SaveCountry, &EditCountry, &InsertCountry, &DeleteCountry, &FindCounrty}),
                 QStringLiteral("Country"));
    setCentralWidget(Tabs);
    uniques.Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    uniques.Grid->addAction(&ToolButton31);
    countries.Grid->addAction(&ToolButton33);
    Callsign2 = uniques.Callsign;
    mDate2 = uniques.Date;
    eContry2 = uniques.Result;
    fUniqueCalls = uniques.FindBox;
    Callsign3 = provinces.Callsign;
    mDate3 = provinces.Date;
    eContry3 = provinces.Result;
    fPrefix = provinces.FindBox;
    Callsign1 = countries.Callsign;
    mDate1 = countries.Date;
    eContry1 = countries.Result;
    fARRLPrefix = countries.FindBox;
    for (auto [name, box] : {std::pair{"Callsign1", Callsign1},
                             {"Callsign2", Callsign2},
                             {"Callsign3", Callsign3},
                             {"fUniqueCalls", fUniqueCalls},
                             {"fPrefix", fPrefix},
                             {"fARRLPrefix", fARRLPrefix}})
        box->setObjectName(QString::fromLatin1(name));

    const auto kindCommand = [this](ReferenceTableKind kind,
                                    void (TfmCountryEdit::*command)(ReferenceTableKind)) {
        return [this, kind, command] { (this->*command)(kind); };
    };
    const ReferenceTableKind kinds[] = {ReferenceTableKind::UniqueCalls, ReferenceTableKind::Province,
                                        ReferenceTableKind::Country};
    QAction* saves[] = {&SaveUniqueCalls, &AsSave, &SaveCountry};
    QAction* edits[] = {&EditUniqueCalls, &ASEdit, &EditCountry};
    QAction* inserts[] = {&InsertUniqueCalls, &ASinsert, &InsertCountry};
    QAction* deletes[] = {&DeleteUniqueCalls, &ASDelete, &DeleteCountry};
    QAction* finds[] = {&Find_UniqueCalls, &AsFind, &FindCounrty};
    for (int i = 0; i < 3; ++i) {
        const ReferenceTableKind kind = kinds[i];
        connect(saves[i], &QAction::triggered, this, [this, kind] { SaveTable(kind); });
        connect(edits[i], &QAction::triggered, this, [this, kind] { EditRow(kind, false); });
        connect(inserts[i], &QAction::triggered, this, [this, kind] { EditRow(kind, true); });
        connect(deletes[i], &QAction::triggered, this, kindCommand(kind, &TfmCountryEdit::DeleteRow));
        connect(finds[i], &QAction::triggered, this, kindCommand(kind, &TfmCountryEdit::Find));
        connect(Grid(kind), &QTableView::doubleClicked, this, [this, kind] { EditRow(kind, false); });
    }
    connect(fUniqueCalls, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindByText(ReferenceTableKind::UniqueCalls, "Callsign", text); });
    connect(fPrefix, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindByText(ReferenceTableKind::Province, "Prefix", text); });
    connect(fARRLPrefix, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindByText(ReferenceTableKind::Country, "ARRLPrefix", text); });
    connect(&ToolButton31, &QAction::triggered, this, &TfmCountryEdit::RemoveRedundantUniqueCalls);
    connect(&ToolButton33, &QAction::triggered, this, &TfmCountryEdit::CheckDxccPrefixes);
    for (ReferenceTableKind kind : kinds)
        SetCurrentRow(kind, 0);
    Tabs->setCurrentIndex(0);
    resize(1100, 640);
    if (!problems.isEmpty())
        dialogs_.ShowWarning(problems.join('\n'));
}

QWidget* TfmCountryEdit::BuildTab(Tab& tab, const QString& findKey, const std::array<QAction*, 5>& commands) {
    auto* page = new QWidget(this);
    auto* tools = new QToolBar(page);
    for (QAction* command : commands)
        tools->addAction(command);
    if (tab.Table.Kind() == ReferenceTableKind::UniqueCalls)
        tools->addAction(&ToolButton31);
    if (tab.Table.Kind() == ReferenceTableKind::Country)
        tools->addAction(&ToolButton33);

    tab.Model = new ReferenceTableModel(tab.Table, ReferenceTableModel::GridColumns(tab.Table.Kind()), page);
    tab.Sorted = new QSortFilterProxyModel(page);
    tab.Sorted->setSourceModel(tab.Model);
    tab.Sorted->sort(tab.Model->ColumnOf(findKey));
    tab.Grid = new QTableView(page);
    tab.Grid->setObjectName(tab.Table.Kind() == ReferenceTableKind::Country ? QStringLiteral("CountryGrid")
                            : tab.Table.Kind() == ReferenceTableKind::UniqueCalls
                                ? QStringLiteral("UniqueCallsGrid")
                                : QStringLiteral("AdministrativeGrid"));
    tab.Grid->setModel(tab.Sorted);
    tab.Grid->setSortingEnabled(true);
    tab.Grid->horizontalHeader()->setSortIndicator(tab.Model->ColumnOf(findKey), Qt::AscendingOrder);
    tab.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tab.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab.Grid->verticalHeader()->hide();
    tab.Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    tab.Grid->addActions({commands[1], commands[2], commands[3]});
    for (int c = 0; c < tab.Model->Columns().size(); ++c)
        tab.Grid->setColumnHidden(c, tab.Model->Columns()[c].Hidden);

    tab.FindBox = new QLineEdit(page);
    tab.FindBox->setValidator(new UpperCaseValidator(tab.FindBox));
    tab.Callsign = new QLineEdit(page);
    tab.Callsign->setValidator(new UpperCaseValidator(tab.Callsign));
    tab.Date = new QDateEdit(QDate::currentDate(), page);
    tab.Date->setCalendarPopup(true);
    tab.Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tab.Result = new QLineEdit(page);
    tab.Result->setReadOnly(true);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("Find"), page));
    findRow->addWidget(tab.FindBox);
    findRow->addSpacing(20);
    findRow->addWidget(new QLabel(QStringLiteral("Callsign"), page));
    findRow->addWidget(tab.Callsign);
    findRow->addWidget(tab.Date);
    findRow->addWidget(tab.Result, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(tools);
    layout->addWidget(tab.Grid, 1);
    layout->addLayout(findRow);
    return page;
}

int TfmCountryEdit::CurrentRow(ReferenceTableKind kind) const {
    const Tab& tab = tabs_[Index(kind)];
    const QModelIndex current = tab.Grid->currentIndex();
    return current.isValid() ? tab.Sorted->mapToSource(current).row() : -1;
}

void TfmCountryEdit::SetCurrentRow(ReferenceTableKind kind, int row) {
    const Tab& tab = tabs_[Index(kind)];
    if (row < 0 || row >= tab.Table.RowCount())
        return;
    const QModelIndex index = tab.Sorted->mapFromSource(tab.Model->index(row, 0));
    const QModelIndex visible = index.siblingAtColumn(tab.Grid->isColumnHidden(0) ? 1 : 0);
    tab.Grid->setCurrentIndex(visible);
    tab.Grid->scrollTo(visible);
}

void TfmCountryEdit::SetCallAndDate(const QString& callsign, const QDate& date) {
    for (Tab& tab : tabs_) {
        tab.Callsign->setText(callsign.toUpper());
        tab.Date->setDate(date.isValid() ? date : QDate::currentDate());
    }
}

void TfmCountryEdit::Refresh(ReferenceTableKind kind) {
    tabs_[Index(kind)].Model->Refresh();
}

bool TfmCountryEdit::EditRow(ReferenceTableKind kind, bool insert) {
    ReferenceTableFile& table = Table(kind);
    const int current = CurrentRow(kind);
    if (!insert && current < 0 && table.RowCount() > 0)
        return false;
    ReferenceDialogContext context = context_;
    context.TestCallsign = kind == ReferenceTableKind::Province ? Callsign3->text() : Callsign1->text();
    std::unique_ptr<ReferenceRecordDialog> dialog = MakeDialog(kind, context, this);
    dialog->setWindowTitle(insert ? QStringLiteral("Insert") : QStringLiteral("Edit"));
    ReferenceRecord record = current >= 0 ? ReferenceRecordRows::Read(table, current) : ReferenceRecord{};
    if (insert && kind == ReferenceTableKind::UniqueCalls && !Callsign2->text().isEmpty())
        record.Callsign = Callsign2->text();
    dialog->Load(record);
    const bool accepted = dialogs_.ExecModal(*dialog) == QDialog::Accepted;
    bool stored = false;
    if (accepted) {
        // Editing an empty table adds its first row.
        const int row = insert || current < 0 ? table.InsertRow(std::max(current, 0)) : current;
        const ReferenceRecord entered = dialog->Record();
        ReferenceRecordRows::Store(table, row, entered);
        Refresh(kind);
        SetCurrentRow(kind, row);
        stored = SaveTable(kind);
        if (kind == ReferenceTableKind::Country)
            FindByText(kind, QStringLiteral("ARRLPrefix"), entered.ARRLPrefix);
        else if (kind == ReferenceTableKind::Province)
            FindByText(kind, QStringLiteral("Prefix"), entered.Prefix);
    }
    if (insert && kind == ReferenceTableKind::UniqueCalls)
        Find(kind);
    return stored;
}

bool TfmCountryEdit::AddUniqueCall(QString* savedCall) {
    const ReferenceTableKind kind = ReferenceTableKind::UniqueCalls;
    TfmEditUniqueCalls dialog(context_, this);
    dialog.setWindowTitle(QStringLiteral("add"));
    ReferenceRecord record;
    record.Callsign = Callsign2->text();
    dialog.Load(record);
    bool stored = false;
    if (dialogs_.ExecModal(dialog) == QDialog::Accepted) {
        ReferenceTableFile& table = Table(kind);
        const int row = table.InsertRow(std::max(CurrentRow(kind), 0));
        const ReferenceRecord entered = dialog.Record();
        ReferenceRecordRows::Store(table, row, entered);
        Refresh(kind);
        SetCurrentRow(kind, row);
        stored = SaveTable(kind);
        if (savedCall)
            *savedCall = entered.Callsign;
    }
    Find(kind);
    return stored;
}

void TfmCountryEdit::DeleteRow(ReferenceTableKind kind) {
    const int row = CurrentRow(kind);
    if (row < 0)
        return;
    Table(kind).RemoveRow(row);
    Refresh(kind);
    SetCurrentRow(kind, std::min(row, Table(kind).RowCount() - 1));
}

bool TfmCountryEdit::SaveTable(ReferenceTableKind kind) {
    const int row = CurrentRow(kind);
    QString error;
    const bool saved = Table(kind).Save(&error);
    Refresh(kind);
    SetCurrentRow(kind, row);
    if (!saved)
        dialogs_.ShowError(error);
    return saved;
}

void TfmCountryEdit::FindByText(ReferenceTableKind kind, const QString& column, const QString& text) {
    const Tab& tab = tabs_[Index(kind)];
    // The first row in the grid's order.
    for (int r = 0; r < tab.Sorted->rowCount() && !text.isEmpty(); ++r) {
        const int row = tab.Sorted->mapToSource(tab.Sorted->index(r, 0)).row();
        if (tab.Table.Text(row, column).startsWith(text, Qt::CaseInsensitive)) {
            SetCurrentRow(kind, row);
            return;
        }
    }
}

void TfmCountryEdit::Find(ReferenceTableKind kind) {
    Tab& tab = tabs_[Index(kind)];
    tab.Result->clear();
    const TerritoryFinder finder = ListsFinder();
    const QString call = tab.Callsign->text().trimmed();
    const QDate date = tab.Date->date();
    TFindTerritory t;
    bool found = false;
    int row = -1;
    switch (kind) {
    case ReferenceTableKind::UniqueCalls:
        found = finder.FindUniqueCall(call, date, t);
        row = t.Id - 1; // unique calls are numbered from 1
        break;
    case ReferenceTableKind::Province:
        found = finder.FindProvinceByCallsign(call, date, t);
        row = t.Id;
        break;
    case ReferenceTableKind::Country:
        found = finder.FindCountryByCallsign(call, date, t);
        row = t.Id;
        break;
    }
    if (found) {
        tab.Result->setText(t.ARRLPrefix + QStringLiteral("  ") + t.Country);
        SetCurrentRow(kind, row);
    } else if (kind == ReferenceTableKind::UniqueCalls) {
        FindByText(kind, QStringLiteral("Callsign"), call);
    }
}

void TfmCountryEdit::RemoveRedundantUniqueCalls() {
    if (!dialogs_.Confirm(
            QStringLiteral("Удалить уникальные позывные, у которых территория и так определяется  ?")))
        return;
    const ReferenceTableKind kind = ReferenceTableKind::UniqueCalls;
    ReferenceTableFile& table = Table(kind);
    const TerritoryFinder finder = ListsFinder();
    for (int row = 0; row < table.RowCount();) {
        TFindTerritory t;
        const bool same = finder.FindCountryByCallsign(table.Text(row, "Callsign"), RowDate(table, row), t) &&
                          t.DXCC == table.Value(row, "DXCC").toInt() && t.Prefix == table.Text(row, "Prefix");
        if (same)
            table.RemoveRow(row);
        else
            ++row;
    }
    Refresh(kind);
    SaveTable(kind);
}

void TfmCountryEdit::CheckDxccPrefixes() {
    if (!dialogs_.Confirm(
            QStringLiteral("Добавить в \"Prefix list\" значения фильтров для определения самого "
                           "DXCC перефикса, нужно для  дробных позывных типа OH/VORNIK  ?")))
        return;
    const ReferenceTableFile& table = Table(ReferenceTableKind::Country);
    const TerritoryFinder finder = ListsFinder();
    for (int row = 0; row < table.RowCount(); ++row) {
        // A bracketed part of the prefix reads as a part after "/" and is left out.
        const QString prefix =
            ReferenceFields::CleanArrlPrefix(table.Text(row, "ARRLPrefix")).section('/', 0, 0);
        TFindTerritory t;
        if (!finder.FindTerritory(prefix, RowDate(table, row), t))
            dialogs_.ShowMessage(prefix);
    }
}
