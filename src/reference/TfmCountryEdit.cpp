/*
 * Shows three reference tables (unique calls, administrative subdivisions and countries) on tabs,
 * and lets the operator search, edit, save and check them. Each tab runs from a table file through
 * a model and a sorting proxy to a grid; row numbers passed between methods are table rows, not
 * grid positions. Commands that change rows first call ReloadIfChanged, then alter the table,
 * refresh the model, restore the current row and, apart from DeleteRow, save. Reloading is held
 * back while a row dialog is open, and for countries also while time differences are being
 * fetched, because both depend on fixed row numbers.
 */
#include "reference/TfmCountryEdit.h"

#include "core/CallsignRules.h"
#include "core/CommaText.h"
#include "platform/DataFolder.h"
#include "platform/ProcessHelpers.h"
#include "reference/ListDownloadSpec.h"
#include "reference/ReferenceFields.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceTableModel.h"
#include "reference/TerritoryFinder.h"
#include "reference/TfmCountryGlobalEdit.h"
#include "reference/TfmGetInfoFromCTY.h"
#include "reference/TimeZoneService.h"
#include "reference/UpperCaseValidator.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/GridLayoutStore.h"
#include "widgets/GridRegistryLayout.h"
#include "widgets/OperatorDialogs.h"
#include "widgets/TDXGridActionList.h"
#include "widgets/TUsedAction.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <memory>

namespace {

// The outside pages of the reference tables.
const QString kDxpeditionCalendar = QStringLiteral("https://www.dailydx.com/Calendar.htm");
const QString kCallsignTester = QStringLiteral("https://clublog.org/test.php");

void Setup(QAction& action, const char* name, const QString& text) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(text);
}

// Built anew for each use from the program's lists. The daylight source is a constant false, so
// these lookups do not depend on the time of year through that input.
TerritoryFinder ListsFinder() {
    TerritoryFinder finder(CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {});
    finder.SetDaylightSource([] { return false; });
    return finder;
}

// The date a maintenance tool looks a row up on: its start, else its end, else today.
QDate RowDate(const ReferenceTableFile& table, int row) {
    const QVariant start = table.Value(row, QStringLiteral("StartDate"));
    // The type is tested rather than the value, so a cell that holds anything but a QDate passes
    // the question on to EndDate and then to today.
    if (start.typeId() == QMetaType::QDate)
        return start.toDate();
    const QVariant end = table.Value(row, QStringLiteral("EndDate"));
    if (end.typeId() == QMetaType::QDate)
        return end.toDate();
    return QDate::currentDate();
}

// The column a grid's current record is found by again after a reload.
QString KeyColumn(ReferenceTableKind kind) {
    switch (kind) {
    case ReferenceTableKind::UniqueCalls:
        return QStringLiteral("Callsign");
    case ReferenceTableKind::Province:
        return QStringLiteral("Prefix");
    // Country leaves the switch for the shared return below, which also gives a value outside the
    // enum a defined answer.
    case ReferenceTableKind::Country:
        break;
    }
    return QStringLiteral("ARRLPrefix");
}

// Keeps `flag` set for a scope.
class FlagScope {
public:
    // Stores the previous value instead of assuming false, so scopes can nest: an inner one puts
    // back true, the outer one false. Copying is disabled because a copy would restore the flag a
    // second time.
    explicit FlagScope(bool& flag) : flag_(flag), old_(std::exchange(flag, true)) {}
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

// The caller owns the dialog through the unique_ptr although it also has a Qt parent. Deleting it
// first takes it off the parent's child list, so it is not deleted twice.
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
    // The window deletes itself when closed, so it has to be created with new, and a pointer kept
    // elsewhere is stale after closing.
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
    const QString columns = QStringLiteral("Columns Customizing");
    Setup(UniqueCallsColumnsCustomizing, "UniqueCallsColumnsCustomizing", columns);
    Setup(ASColumnsCustomizing, "ASColumnsCustomizing", columns);
    Setup(CountryColumnsCustomizing, "CountryColumnsCustomizing", columns);
    Setup(PrintCountry, "PrintCountry", QStringLiteral("PrintCountry"));
    Setup(GlobalEdit, "GlobalEdit", QStringLiteral("GlobalEdit"));
    Setup(actOpenthectydatfile, "actOpenthectydatfile", QStringLiteral("Open the cty.dat file"));
    Setup(actCountryFileRevisionHistory, "actCountryFileRevisionHistory",
          QStringLiteral("Country File Revision History"));
    Setup(ToolButton43, "ToolButton43",
          QStringLiteral("The Daily DX && The Weekly DX - DXpedition Calendar"));
    ToolButton43.setToolTip(QStringLiteral("The Daily DX & The Weekly DX - DXpedition Calendar"));
    Setup(ToolButton44, "ToolButton44", QStringLiteral("Call Sign Tester"));
    Setup(btn1, "btn1", QStringLiteral("Update time Diff"));
    Setup(Newgroup1, "Newgroup1", QStringLiteral("New group"));
    // The maintenance tools are hidden, not left out: their connections are still made below.
    for (QAction* tool : {&ToolButton31, &ToolButton33, &btn1, &Newgroup1})
        tool->setVisible(toolsUnlocked);
    // Kept as a replaceable function. The connections below look it up when they fire, so a
    // function assigned later is the one they use.
    OpenUrl = [](const QUrl& url) { OpenUrlInBrowser(url.toString()); };
    // Has to run before the first row dialog or time update, because timeZone_ is used there
    // without a null check.
    SetTimeZoneService(TimeZoneService::kDefaultUrl, QString());

    // These pointers refer to this window's own tables, and each dialog gets them with its
    // context, so a dialog must not outlive the window.
    context_.Countries = &Table(ReferenceTableKind::Country);
    context_.Provinces = &Table(ReferenceTableKind::Province);
    context_.Dialogs = &dialogs_;

    QStringList problems;
    for (Tab& tab : tabs_) {
        QString error;
        // Load can succeed and still leave a text in error; both cases are collected. The warning
        // is shown at the end of the constructor, when the window is complete, since a message box
        // here would hold up the rest of the setup.
        if (!tab.Table.Load(&error) || !error.isEmpty())
            problems << ReferenceTableFile::DataFileName(tab.Table.Kind()) + QStringLiteral(": ") + error;
    }

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("PageControl1"));
    Tab& uniques = tabs_[Index(ReferenceTableKind::UniqueCalls)];
    Tab& provinces = tabs_[Index(ReferenceTableKind::Province)];
    Tab& countries = tabs_[Index(ReferenceTableKind::Country)];
    // The order of the five commands matters: save, edit, new, delete, find. BuildTab puts
    // positions 1 to 3 into the grid's context menu.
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
    // GlobalEditExecute works on two or more selected rows, so this grid has to allow a multiple
    // selection.
    uniques.Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    uniques.Grid->addActions({&UniqueCallsColumnsCustomizing, &GlobalEdit, &Newgroup1});
    provinces.Grid->addAction(&ASColumnsCustomizing);
    countries.Grid->addAction(&CountryColumnsCustomizing);
    // These members are second names for the widgets BuildTab created, not further widgets:
    // Callsign2 and uniques.Callsign are the same line edit.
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

    // Wraps a command that takes a kind and returns nothing. SaveTable and EditRow have other
    // signatures, so they get lambdas of their own below.
    const auto kindCommand = [this](ReferenceTableKind kind,
                                    void (TfmCountryEdit::*command)(ReferenceTableKind)) {
        return [this, kind, command] { (this->*command)(kind); };
    };
    // The arrays below, and chooseColumns further down, are matched to this one by position. A
    // changed order here without the same change there would connect a button to the wrong table.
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
    // Searches on each change of the text, so the grid follows while the operator types; clearing
    // the box leaves the current row where it is.
    connect(fUniqueCalls, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindByText(ReferenceTableKind::UniqueCalls, "Callsign", text); });
    connect(fPrefix, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindByText(ReferenceTableKind::Province, "Prefix", text); });
    connect(fARRLPrefix, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindByText(ReferenceTableKind::Country, "ARRLPrefix", text); });
    connect(&ToolButton31, &QAction::triggered, this, &TfmCountryEdit::RemoveRedundantUniqueCalls);
    connect(&ToolButton33, &QAction::triggered, this, &TfmCountryEdit::CheckDxccPrefixes);
    connect(&btn1, &QAction::triggered, this, &TfmCountryEdit::UpdateTimeDiffs);
    connect(&Newgroup1, &QAction::triggered, this, &TfmCountryEdit::NewGroup);
    connect(&GlobalEdit, &QAction::triggered, this, &TfmCountryEdit::GlobalEditExecute);
    connect(&PrintCountry, &QAction::triggered, this, &TfmCountryEdit::PrintCountryExecute);
    QAction* chooseColumns[] = {&UniqueCallsColumnsCustomizing, &ASColumnsCustomizing,
                                &CountryColumnsCustomizing};
    // The column commands have no handler here: each passes its trigger on to the column action of
    // its own grid's action list.
    for (int i = 0; i < 3; ++i)
        connect(chooseColumns[i], &QAction::triggered, GridActions(kinds[i])->Action(uaColumns),
                &QAction::trigger);
    connect(&actOpenthectydatfile, &QAction::triggered, this,
            [this] { TfmGetInfoFromCTY::Open(this, Callsign1->text()); });
    connect(&actCountryFileRevisionHistory, &QAction::triggered, this,
            [this] { OpenUrl(QUrl(ListDownloadSpec::CountryFileHistoryPage())); });
    connect(&ToolButton43, &QAction::triggered, this, [this] { OpenUrl(QUrl(kDxpeditionCalendar)); });
    connect(&ToolButton44, &QAction::triggered, this,
            [this] { OpenUrl(CallsignTesterUrl(Callsign2->text(), mDate2->date())); });
    // Row 0 is the first row of the table, which need not be the top line of the sorted grid. For
    // an empty table the call does nothing.
    for (ReferenceTableKind kind : kinds)
        SetCurrentRow(kind, 0);
    Tabs->setCurrentIndex(0);
    resize(1100, 640);
    WatchTableFiles();
    if (!problems.isEmpty())
        dialogs_.ShowWarning(problems.join('\n'));
}

// The grids are child widgets and still exist here, since QWidget deletes its children after this
// body has run. The key is built from the object name exactly as in BuildTab, so a renamed grid
// would no longer find its stored layout.
TfmCountryEdit::~TfmCountryEdit() {
    for (const auto& tab : tabs_) {
        if (tab.Grid)
            GridRegistryLayout::Attach(*tab.Grid).SaveTo(GridLayoutStore::CommonKey(tab.Grid->objectName()));
    }
}

void TfmCountryEdit::TakeGridLook(const QWidget& logGrid) {
    for (const auto& tab : tabs_) {
        tab.Grid->setPalette(logGrid.palette());
        tab.Grid->setFont(logGrid.font());
    }
}

// Can be called again to change the service. The callback captures the window rather than the
// service object, so it reaches whichever service is set when a dialog asks.
void TfmCountryEdit::SetTimeZoneService(const QString& url, const QString& userName) {
    timeZone_ = std::make_unique<TimeZoneService>(url, userName);
    context_.TimeZoneAddress = url;
    context_.TimeDiffFromPosition = [this](const QString& latitude, const QString& longitude,
                                           ReferenceDialogContext::TimeDiffAnswer answer) {
        timeZone_->TimeDiffFromPosition(latitude, longitude, [answer](const TimeZoneService::Answer& a) {
            // An offset of 3 is answered as "3" and an empty reply as "0". Other outcomes give no
            // value, so the dialog can tell a failure from a zero offset. TimeDiffRow treats the
            // empty reply differently and leaves the row's old value.
            if (a.Result == TimeZoneService::Outcome::Offset)
                answer(QString::number(a.Hours));
            else if (a.Result == TimeZoneService::Outcome::EmptyReply)
                answer(QStringLiteral("0"));
            else
                answer(std::nullopt);
        });
    };
}

// Builds one page and fills the widget pointers of its Tab. The page is the parent of the model,
// the proxy, the action list and the widgets, so they are deleted with it; the table belongs to
// the Tab and the commands are handed in.
QWidget* TfmCountryEdit::BuildTab(Tab& tab, const QString& findKey, const std::array<QAction*, 5>& commands) {
    auto* page = new QWidget(this);
    auto* tools = new QToolBar(page);
    for (QAction* command : commands)
        tools->addAction(command);
    const ReferenceTableKind kind = tab.Table.Kind();
    tools->addAction(kind == ReferenceTableKind::UniqueCalls ? &UniqueCallsColumnsCustomizing
                     : kind == ReferenceTableKind::Province  ? &ASColumnsCustomizing
                                                             : &CountryColumnsCustomizing);
    tools->addAction(&PrintCountry);
    tools->addAction(&actOpenthectydatfile);
    tools->addAction(&actCountryFileRevisionHistory);
    if (kind == ReferenceTableKind::UniqueCalls)
        tools->addActions({&ToolButton43, &ToolButton44, &ToolButton31});
    if (kind == ReferenceTableKind::Country)
        tools->addActions({&ToolButton33, &btn1});

    // The proxy sorts for display and leaves the table's own row order alone. Any row number taken
    // from the grid therefore has to go through mapToSource before it is used on the table.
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
    // Enabling sorting makes the view sort by whatever column the header indicates at that moment,
    // so the indicator is set afterwards to bring header and rows to the search column.
    tab.Grid->horizontalHeader()->setSortIndicator(tab.Model->ColumnOf(findKey), Qt::AscendingOrder);
    // Cells are not edited in place: a double click opens the row's dialog through EditRow.
    tab.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tab.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab.Grid->verticalHeader()->hide();
    tab.Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    tab.Grid->addActions({commands[1], commands[2], commands[3]});
    // The model's default visibility is applied first, so that the operator's stored layout,
    // loaded next, is laid over it.
    for (int c = 0; c < tab.Model->Columns().size(); ++c)
        tab.Grid->setColumnHidden(c, tab.Model->Columns()[c].Hidden);
    // Each grid keeps the operator's column layout under its own name.
    GridRegistryLayout::Attach(*tab.Grid).LoadFrom(GridLayoutStore::CommonKey(tab.Grid->objectName()));
    tab.Actions = new TDXGridActionList(page);
    tab.Actions->SetGrid(tab.Grid);
    tab.Actions->SetAddPrintInfoToExcelFileName(false);
    // Takes the part after the last backslash and changes the extension: a name such as
    // folder\list.xml gives list.xls.
    QString excel = ReferenceTableFile::DataFileName(kind).section('\\', -1);
    tab.Actions->SetExcelFileName(excel.replace(QStringLiteral(".xml"), QStringLiteral(".xls")));
    // Kept so that PrintCountryExecute can tell which tab is in front and UpdateTimeDiffs can lock
    // the country page.
    tab.Page = page;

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

// Answers with a row of the table, whatever the grid is sorted by, or -1 when the grid has no
// current cell. Callers have to test for -1 before using it.
int TfmCountryEdit::CurrentRow(ReferenceTableKind kind) const {
    const Tab& tab = tabs_[Index(kind)];
    const QModelIndex current = tab.Grid->currentIndex();
    return current.isValid() ? tab.Sorted->mapToSource(current).row() : -1;
}

void TfmCountryEdit::SetCurrentRow(ReferenceTableKind kind, int row) {
    const Tab& tab = tabs_[Index(kind)];
    // A row out of range is ignored, and callers rely on it: DeleteRow passes -1 after removing
    // the last remaining row.
    if (row < 0 || row >= tab.Table.RowCount())
        return;
    const QModelIndex index = tab.Sorted->mapFromSource(tab.Model->index(row, 0));
    // The view does not scroll to a cell in a hidden column, so column 1 is used when column 0 is
    // hidden.
    const QModelIndex visible = index.siblingAtColumn(tab.Grid->isColumnHidden(0) ? 1 : 0);
    tab.Grid->setCurrentIndex(visible);
    tab.Grid->scrollTo(visible);
}

// Fills the boxes on all three tabs, so switching tabs keeps the same call and date. An invalid
// date becomes today. No search is started here.
void TfmCountryEdit::SetCallAndDate(const QString& callsign, const QDate& date) {
    for (Tab& tab : tabs_) {
        tab.Callsign->setText(callsign.toUpper());
        tab.Date->setDate(date.isValid() ? date : QDate::currentDate());
    }
}

void TfmCountryEdit::Refresh(ReferenceTableKind kind) {
    tabs_[Index(kind)].Model->Refresh();
}

void TfmCountryEdit::WatchTableFiles() {
    // The folder is watched: a download puts a new file in place of the old one.
    const QString folder =
        QFileInfo(DataFolder::Resolve(ReferenceTableFile::DataFileName(ReferenceTableKind::Country)))
            .absolutePath();
    auto* watcher = new QFileSystemWatcher(this);
    // Without the folder nothing is watched, but the commands still notice a changed file because
    // they call ReloadIfChanged themselves.
    if (QDir(folder).exists())
        watcher->addPath(folder);
    // The signal names the folder, not the file that changed, so each table is asked whether its
    // own file is a different one.
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        for (const Tab& tab : tabs_)
            ReloadIfChanged(tab.Table.Kind());
    });
}

bool TfmCountryEdit::ReloadIfChanged(ReferenceTableKind kind) {
    Tab& tab = tabs_[Index(kind)];
    // An open dialog and the running time update both hold row numbers that a reload could shift.
    // While busy the file is not even asked about, so the question is put again at the next call.
    const bool busy = dialogOpen_ || (kind == ReferenceTableKind::Country && TimeDiffsRunning());
    if (busy || !tab.Table.FileChanged())
        return false;
    const QString key = KeyColumn(kind);
    const int current = CurrentRow(kind);
    // The key text is noted before Load replaces the rows. If the record moved from row 40 to row
    // 42, the search below finds it there; if it is gone, std::max turns the negative answer into
    // row 0.
    const QString record = current >= 0 ? tab.Table.Text(current, key) : QString();
    QString error;
    const bool read = tab.Table.Load(&error);
    Refresh(kind);
    const int row = tab.Model->FindExact(key, record);
    SetCurrentRow(kind, std::max(row, 0));
    if (!read || !error.isEmpty())
        dialogs_.ShowWarning(ReferenceTableFile::DataFileName(kind) + QStringLiteral(": ") + error);
    // True means that the table was read again, even if reading reported a problem. DeleteRow and
    // GlobalEditExecute then give up, because the row or selection they were called for belonged
    // to the old content.
    return true;
}

bool TfmCountryEdit::EditRow(ReferenceTableKind kind, bool insert) {
    // Done before any row number is taken, so that current refers to the file as it is now. From
    // the dialog's opening to its closing, further reloads are blocked.
    ReloadIfChanged(kind);
    ReferenceTableFile& table = Table(kind);
    const int current = CurrentRow(kind);
    // Edit without a current row is refused when the table has rows. With an empty table it goes
    // on and adds the first row.
    if (!insert && current < 0 && table.RowCount() > 0)
        return false;
    // A copy, so the test callsign set here does not stay in context_ for later dialogs.
    ReferenceDialogContext context = context_;
    context.TestCallsign = kind == ReferenceTableKind::Province ? Callsign3->text() : Callsign1->text();
    std::unique_ptr<ReferenceRecordDialog> dialog = MakeDialog(kind, context, this);
    dialog->setWindowTitle(insert ? QStringLiteral("Insert") : QStringLiteral("Edit"));
    // Insert also starts from the current row, so the operator changes a copy instead of typing
    // everything. For a unique call, the callsign in the tab's box then replaces the copied one.
    ReferenceRecord record = current >= 0 ? ReferenceRecordRows::Read(table, current) : ReferenceRecord{};
    if (insert && kind == ReferenceTableKind::UniqueCalls && !Callsign2->text().isEmpty())
        record.Callsign = Callsign2->text();
    dialog->Load(record);
    const bool accepted = ExecRowDialog(*dialog);
    bool stored = false;
    if (accepted) {
        // Editing an empty table adds its first row.
        const int row = insert || current < 0 ? table.InsertRow(std::max(current, 0)) : current;
        const ReferenceRecord entered = dialog->Record();
        ReferenceRecordRows::Store(table, row, entered);
        // The model must know about an added row before SetCurrentRow can map it to the grid, and
        // SaveTable reads the current row in order to restore it, so these three calls keep this
        // order.
        Refresh(kind);
        SetCurrentRow(kind, row);
        stored = SaveTable(kind);
        // Moves to the first row in grid order that starts with the entered prefix. Where several
        // rows share the prefix, this can be a different row from the one just edited.
        if (kind == ReferenceTableKind::Country)
            FindByText(kind, QStringLiteral("ARRLPrefix"), entered.ARRLPrefix);
        else if (kind == ReferenceTableKind::Province)
            FindByText(kind, QStringLiteral("Prefix"), entered.Prefix);
    }
    // Runs after a cancelled dialog too, so the result line matches the callsign in the box either
    // way.
    if (insert && kind == ReferenceTableKind::UniqueCalls)
        Find(kind);
    // False covers a cancelled dialog as well as a failed save.
    return stored;
}

// Unlike an insert through EditRow, this starts from an empty record that holds just the callsign
// from the box. savedCall may be null; it is filled once the dialog is accepted, even if writing
// the file then fails, so the return value is what tells whether the call was stored.
bool TfmCountryEdit::AddUniqueCall(QString* savedCall) {
    const ReferenceTableKind kind = ReferenceTableKind::UniqueCalls;
    ReloadIfChanged(kind);
    TfmEditUniqueCalls dialog(context_, this);
    dialog.setWindowTitle(QStringLiteral("add"));
    ReferenceRecord record;
    record.Callsign = Callsign2->text();
    dialog.Load(record);
    bool stored = false;
    if (ExecRowDialog(dialog)) {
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
    // A row of a replaced table is not taken for the row shown.
    if (ReloadIfChanged(kind))
        return;
    const int row = CurrentRow(kind);
    if (row < 0)
        return;
    // The row is removed in memory alone; the file keeps it until the table is saved.
    Table(kind).RemoveRow(row);
    Refresh(kind);
    // The row that moved up becomes current. Deleting row 9 of ten leaves nine rows, so min(9, 8)
    // picks row 8, the new last one.
    SetCurrentRow(kind, std::min(row, Table(kind).RowCount() - 1));
}

bool TfmCountryEdit::SaveTable(ReferenceTableKind kind) {
    // Remembered because the refresh can lose the grid's current cell.
    const int row = CurrentRow(kind);
    QString error;
    const bool saved = Table(kind).Save(&error);
    Refresh(kind);
    SetCurrentRow(kind, row);
    if (!saved) {
        dialogs_.ShowError(error);
        // After a failed save, a file that has meanwhile been changed from outside is read in,
        // which replaces the unsaved rows. If the file is unchanged, they stay in the table for
        // another try.
        ReloadIfChanged(kind);
    }
    return saved;
}

// A modal dialog runs its own event loop, so the folder watcher can fire while it is open. The
// flag makes ReloadIfChanged decline for just that time and is put back on every way out.
bool TfmCountryEdit::ExecRowDialog(QDialog& dialog) {
    const FlagScope dialogOpen(dialogOpen_);
    return dialogs_.ExecModal(dialog) == QDialog::Accepted;
}

void TfmCountryEdit::FindByText(ReferenceTableKind kind, const QString& column, const QString& text) {
    const Tab& tab = tabs_[Index(kind)];
    // The first row in the grid's order.
    for (int r = 0; r < tab.Sorted->rowCount() && !text.isEmpty(); ++r) {
        // The loop counts grid positions, while Text and SetCurrentRow need the table row, so each
        // position is mapped first.
        const int row = tab.Sorted->mapToSource(tab.Sorted->index(r, 0)).row();
        // Matches the beginning of the cell without regard to case: "oh" stops at the first row
        // starting with OH. The loop condition excludes an empty text, which would match the first
        // row. Without a match the current row stays.
        if (tab.Table.Text(row, column).startsWith(text, Qt::CaseInsensitive)) {
            SetCurrentRow(kind, row);
            return;
        }
    }
}

// The finder searches the program's lists, not this tab's table, yet its Id is used as a row of
// the table. The two therefore have to hold their entries in the same order for the right row to
// be shown.
void TfmCountryEdit::Find(ReferenceTableKind kind) {
    Tab& tab = tabs_[Index(kind)];
    // Cleared first, so a search without a result does not leave the previous territory standing.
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
        // Used as it is, since the provinces and countries are numbered from 0; a unique call with
        // Id 1 is row 0 instead. The row counts for something only when found is true.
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
        // An unknown call still moves the grid to the first unique call that begins with it. The
        // other two tabs keep their current row.
        FindByText(kind, QStringLiteral("Callsign"), call);
    }
}

void TfmCountryEdit::RemoveRedundantUniqueCalls() {
    if (!dialogs_.Confirm(FormTranslator::ProgramText(
            QStringLiteral("Delete the unique calls whose territory is found without them?"))))
        return;
    const ReferenceTableKind kind = ReferenceTableKind::UniqueCalls;
    ReloadIfChanged(kind);
    ReferenceTableFile& table = Table(kind);
    const TerritoryFinder finder = ListsFinder();
    // The index advances only past rows that are kept. After row 1 of A, B, C is removed, C
    // becomes row 1 and must be looked at next; counting up there would skip it.
    for (int row = 0; row < table.RowCount();) {
        TFindTerritory t;
        // A row is dropped only if the country lookup on the row's own date gives both the same
        // DXCC number and the same prefix. A call found with the same DXCC but another prefix
        // stays, as its entry still changes the result.
        const bool same = finder.FindCountryByCallsign(table.Text(row, "Callsign"), RowDate(table, row), t) &&
                          t.DXCC == table.Value(row, "DXCC").toInt() && t.Prefix == table.Text(row, "Prefix");
        if (same)
            table.RemoveRow(row);
        else
            ++row;
    }
    // The grid and the file are updated once, after the loop, not for each removed row.
    Refresh(kind);
    SaveTable(kind);
}

// Changes no row: each prefix that the finder cannot resolve is shown in a message of its own, and
// the next row is looked up when that message is closed.
void TfmCountryEdit::CheckDxccPrefixes() {
    if (!dialogs_.Confirm(FormTranslator::ProgramText(
            QStringLiteral("Add to the \"Prefix list\" the masks that find the DXCC prefix itself, "
                           "as portable calls such as OH/DL1ABC need?"))))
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

void TfmCountryEdit::UpdateTimeDiffs() {
    // The running test comes first, so a second start ends without even asking.
    if (TimeDiffsRunning() || !dialogs_.Confirm(QStringLiteral("Update time Diff ?")))
        return;
    // Has to happen before the progress dialog is created: from then on ReloadIfChanged refuses to
    // reload the countries.
    ReloadIfChanged(ReferenceTableKind::Country);
    Tab& countries = tabs_[Index(ReferenceTableKind::Country)];
    // The rows stay as they are while the answers come in.
    countries.Page->setEnabled(false);
    // Disabling the page blocks its widgets, but the action is an object of its own and has to be
    // disabled separately.
    btn1.setEnabled(false);
    timeDiffFailed_.clear();
    // This dialog is also the mark of a running update, which TimeDiffsRunning tests. The null
    // button text leaves out the cancel button, and as the dialog is not modal the other tabs stay
    // usable.
    timeDiffProgress_ = new QProgressDialog(QStringLiteral("Update time Diff"), QString(), 0,
                                            countries.Table.RowCount(), this);
    timeDiffProgress_->setWindowTitle(QStringLiteral("Update time Diff"));
    timeDiffProgress_->setWindowModality(Qt::NonModal);
    timeDiffProgress_->setMinimumDuration(0);
    timeDiffProgress_->show();
    // Starts the chain of requests. With an empty table it goes straight to FinishTimeDiffs.
    TimeDiffRow(0);
}

// The pointer becomes null by itself when the dialog is deleted, so no separate flag has to be
// kept in step with it.
bool TfmCountryEdit::TimeDiffsRunning() const {
    return !timeDiffProgress_.isNull();
}

// Handles one row and is called again for the next from the answer callback, so one request is
// under way at a time and the window stays responsive. The row number stays valid between request
// and answer because the page is disabled and reloading is blocked.
void TfmCountryEdit::TimeDiffRow(int row) {
    const ReferenceTableFile& table = Table(ReferenceTableKind::Country);
    if (row >= table.RowCount()) {
        FinishTimeDiffs({});
        return;
    }
    if (timeDiffProgress_)
        timeDiffProgress_->setValue(row + 1);
    timeZone_->TimeDiffFromPosition(
        table.Text(row, QStringLiteral("Latitude")), table.Text(row, QStringLiteral("Longitude")),
        [this, row](const TimeZoneService::Answer& answer) {
            ReferenceTableFile& countries = Table(ReferenceTableKind::Country);
            const QString prefix = countries.Text(row, QStringLiteral("ARRLPrefix"));
            switch (answer.Result) {
            case TimeZoneService::Outcome::Offset:
                // Changes the table in memory; the file is written once, in FinishTimeDiffs.
                ReferenceRecordRows::StoreText(countries, row, QStringLiteral("TimeDiff"),
                                               QString::number(answer.Hours));
                break;
            case TimeZoneService::Outcome::EmptyReply: // no answer is no offset: the row keeps its own
                break;
            case TimeZoneService::Outcome::BadReply:
                // An unusable reply concerns this row alone, so its prefix is noted for the
                // closing message and the run goes on.
                timeDiffFailed_ << prefix;
                break;
            case TimeZoneService::Outcome::NoAnswer:
                // Without an answer the whole run ends here instead of failing again for each
                // remaining row. Offsets already received are kept: a stop at row 12 still saves
                // those of rows 0 to 11. The return keeps the next request from starting.
                FinishTimeDiffs(
                    QStringLiteral("Update time Diff stopped at %1: %2").arg(prefix, answer.Error));
                return;
            }
            TimeDiffRow(row + 1);
        });
}

void TfmCountryEdit::FinishTimeDiffs(const QString& stopped) {
    // Deleted first, so that TimeDiffsRunning is false by the time SaveTable runs; otherwise its
    // reload after a failed save would be refused.
    delete timeDiffProgress_;
    tabs_[Index(ReferenceTableKind::Country)].Page->setEnabled(true);
    btn1.setEnabled(true);
    Refresh(ReferenceTableKind::Country);
    SaveTable(ReferenceTableKind::Country);
    // The messages come last, when the results are saved and the page can be used again. A stopped
    // run can show both, the reason for the stop and the prefixes that failed before it.
    if (!stopped.isEmpty())
        dialogs_.ShowWarning(stopped);
    if (!timeDiffFailed_.isEmpty())
        dialogs_.ShowMessage(QStringLiteral("No time difference for: ") +
                             timeDiffFailed_.join(QStringLiteral(", ")));
}

void TfmCountryEdit::NewGroup() {
    // Turns a spoken list into a comma list: "A and B" becomes "A , B". The member itself is
    // changed, not a copy.
    FClipboardText.replace(QStringLiteral("and"), QStringLiteral(","), Qt::CaseInsensitive);
    const QStringList items = SplitCommaText(FClipboardText);
    // A single item is not a group, so nothing is opened for it.
    if (items.size() < 2)
        return;
    for (const QString& item : items) {
        if (!IsValidCallsign(item))
            continue;
        const QString call = item.trimmed();
        if (SetCalling)
            SetCalling(call);
        // Set before EditRow, because an insert takes its callsign from this box and searches for
        // it afterwards. Cancelling one dialog does not end the loop; the next call is offered all
        // the same.
        Callsign2->setText(call);
        EditRow(ReferenceTableKind::UniqueCalls, true);
    }
}

void TfmCountryEdit::GlobalEditExecute() {
    const ReferenceTableKind kind = ReferenceTableKind::UniqueCalls;
    // A replaced table drops the selection: the rows chosen were those of the old one.
    if (ReloadIfChanged(kind))
        return;
    const Tab& tab = tabs_[Index(kind)];
    QList<int> rows;
    // The selection lists cells, not rows: three selected rows of eight columns give 24 indexes.
    // The contains test reduces them to three table rows.
    for (const QModelIndex& index : tab.Grid->selectionModel()->selectedIndexes()) {
        const int row = tab.Sorted->mapToSource(index).row();
        if (!rows.contains(row))
            rows << row;
    }
    const int current = CurrentRow(kind);
    // One row is left to the ordinary edit dialog. A current row is needed as well, since the
    // fields are filled from it.
    if (rows.size() <= 1 || current < 0)
        return;
    const ReferenceRecord record = ReferenceRecordRows::Read(tab.Table, current);
    TfmCountryGlobalEdit dialog(Table(kind), rows, context_, this);
    dialog.Country->setText(record.Country);
    dialog.DXCC->setText(record.DXCC);
    // The box is ticked only when the current row has a date, so an absent date is not offered as
    // a value to set.
    if (record.StartDate.isValid()) {
        dialog.StartDate->setDate(record.StartDate);
        dialog.StartDateChecked->setChecked(true);
    }
    if (record.EndDate.isValid()) {
        dialog.EndDate->setDate(record.EndDate);
        dialog.EndDateChecked->setChecked(true);
    }
    if (storage_) {
        // Comes after the fields were filled from the current row, so a stored property takes
        // precedence over the value set above.
        storage_->RestoreProperties(dialog, TfmCountryGlobalEdit::kStoredProperties);
        storage_->RestoreGeometry(dialog);
    }
    const bool accepted = ExecRowDialog(dialog);
    // Saved before the result is looked at, so the settings and window position are remembered
    // after a cancel too.
    if (storage_) {
        storage_->SaveProperties(dialog, TfmCountryGlobalEdit::kStoredProperties);
        storage_->SaveGeometry(dialog);
    }
    if (!accepted)
        return;
    // No row is stored here, as the dialog was given the table and the row numbers to work on.
    // What remains is to show the result and write the file.
    Refresh(kind);
    SaveTable(kind);
}

// One print action sits on all three toolbars, so the tab in front decides which grid is exported.
void TfmCountryEdit::PrintCountryExecute() {
    for (const Tab& tab : tabs_)
        if (Tabs->currentWidget() == tab.Page)
            tab.Actions->Action(uaExcelAll)->trigger();
}

QUrl TfmCountryEdit::CallsignTesterUrl(const QString& callsign, const QDate& date) {
    QUrl url(kCallsignTester);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("call"), callsign.trimmed());
    // The parts are padded with zeros to a fixed width: month 3 is sent as 03.
    query.addQueryItem(QStringLiteral("year"), QStringLiteral("%1").arg(date.year(), 4, 10, QChar('0')));
    query.addQueryItem(QStringLiteral("month"), QStringLiteral("%1").arg(date.month(), 2, 10, QChar('0')));
    query.addQueryItem(QStringLiteral("day"), QStringLiteral("%1").arg(date.day(), 2, 10, QChar('0')));
    url.setQuery(query);
    return url;
}
