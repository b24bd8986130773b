/*
 * Builds a two-page setup dialog from two tables, each entry of which gives a check box, its
 * caption and the name its value is stored under. The start-up boxes are read from the settings
 * whenever the dialog is shown, the update switches when it is constructed. Accepting, rejecting
 * and closing all meet in done(), which stores both groups and the file list and has the hook open
 * or close the start-up windows. The file list lives in files_, on which run_ works too; its
 * signals come back here to drive the title, the progress bar and the messages.
 */
#include "app/TfmGlobalSetup.h"

#include "app/AppLogging.h"
#include "platform/CurrentExceptionText.h"
#include "platform/DataFolder.h"
#include "reference/TfmDownloadList.h"
#include "reference/UpdateChecks.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/TfmAutoupdateFileEdit.h"

namespace {

const QString kMainWindow = QStringLiteral("TfmEditNewQso");

// The update switches are kept apart from the start-up choices, under the window name that
// UpdateChecks declares; reading and writing both go through here so that they cannot drift apart.
QString SetupKey() {
    return QString::fromLatin1(UpdateChecks::SetupWindow);
}

} // namespace

// Box name and stored name can differ: the box ifShowCallsignList is stored as fmCallsignList.
// ApplyStartupChoices has its own list of the stored names, in opening order, so an entry added
// here must be added there too, or the hook is not called for it.
const QList<TfmGlobalSetup::Choice>& TfmGlobalSetup::StartupWindows() {
    static const QList<Choice> choices = {
        {"ifShowBandMaster", QStringLiteral("Telnet Spot Master"), "ifShowBandMaster"},
        {"IfShowOmniRig", QStringLiteral("Omni-Rig"), "IfShowOmniRig"},
        {"ifShowCallsignList", QStringLiteral("Callsign list"), "fmCallsignList"},
        {"IfShowStatistic", QStringLiteral("Statistics on the entered call-sign"), "IfShowStatistic"},
        {"IfShowMMari", QStringLiteral("Digital modes"), "IfShowMMari"},
        {"IfShowfmAccuWeather", QStringLiteral("AccuWeather"), "IfShowfmAccuWeather"},
        {"IfShowfmFindCallsignInInternet", QStringLiteral("Find Callsign in the internet"),
         "IfShowfmFindCallsignInInternet"},
    };
    return choices;
}

// This is the order of the rows on the page, not of the numbers: switch 4 comes second and switch
// 5 seventh. The value is stored with _Checked added, as in Automaticallycheckforupdates4_Checked,
// while the DownloadNow hook gets the bare name.
const QList<TfmGlobalSetup::Choice>& TfmGlobalSetup::UpdateSwitches() {
    static const QList<Choice> choices = {
        {"Automaticallycheckforupdates1", QStringLiteral("The new version of the program"),
         "Automaticallycheckforupdates1"},
        {"Automaticallycheckforupdates4", QStringLiteral("External databases"),
         "Automaticallycheckforupdates4"},
        {"Automaticallycheckforupdates2", QStringLiteral("Country"), "Automaticallycheckforupdates2"},
        {"Automaticallycheckforupdates3", QStringLiteral("QSL Manager list"),
         "Automaticallycheckforupdates3"},
        {"Automaticallycheckforupdates6", QStringLiteral("LotW User list"), "Automaticallycheckforupdates6"},
        {"Automaticallycheckforupdates7", QStringLiteral("eQSLcc User list"),
         "Automaticallycheckforupdates7"},
        {"Automaticallycheckforupdates5", QStringLiteral("Awards list"), "Automaticallycheckforupdates5"},
        {"Automaticallycheckforupdates8", QStringLiteral("Mode list"), "Automaticallycheckforupdates8"},
    };
    return choices;
}

// run_ is given files_, which the class declares before it and which is therefore constructed
// first. Both pages must exist before RestoreUpdateSwitches, because Box() looks for the boxes
// among the child widgets. The start-up boxes stay unticked here until showEvent fills them.
TfmGlobalSetup::TfmGlobalSetup(FormStorage& settings, OperatorDialogs& dialogs, LastModifiedProbe& probe,
                               Hooks hooks, QWidget* parent, AutoupdateRun::Limits limits)
    : QDialog(parent), settings_(settings), dialogs_(dialogs), hooks_(std::move(hooks)),
      run_(files_, probe, limits) {
    setObjectName(QStringLiteral("TfmGlobalSetup"));
    setWindowTitle(QString::fromLatin1(DefaultTitle));
    PageControl = new QTabWidget(this);
    PageControl->addTab(BuildStartupPage(), QStringLiteral("When the program starts to show:"));
    PageControl->addTab(BuildInternetPage(), QStringLiteral("Get information from internet"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    resize(620, 460);

    // An empty caption puts the default title back in place of the progress text that OnProgress
    // writes there, and sets the bar to 0.
    connect(&run_, &AutoupdateRun::CaptionChanged, this, [this](const QString& caption) {
        setWindowTitle(caption.isEmpty() ? QString::fromLatin1(DefaultTitle) : caption);
        if (caption.isEmpty())
            ProgressDownload->setValue(0);
    });
    connect(&run_, &AutoupdateRun::Progress, this, &TfmGlobalSetup::OnProgress);
    connect(&run_, &AutoupdateRun::FetchEnded, this, &TfmGlobalSetup::OnFetchEnded);

    LoadAutoupdateFiles();
    RestoreUpdateSwitches();
}

TfmGlobalSetup::~TfmGlobalSetup() = default;

QWidget* TfmGlobalSetup::BuildStartupPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* toolbar = new QToolBar(page);
    ToolButton1 = new QToolButton(toolbar);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setText(QStringLiteral("Save"));
    ToolButton1->setToolTip(QStringLiteral("Save"));
    ToolButton2 = new QToolButton(toolbar);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setText(QStringLiteral("Cancel"));
    ToolButton2->setToolTip(QStringLiteral("Cancel"));
    toolbar->addWidget(ToolButton1);
    toolbar->addWidget(ToolButton2);
    layout->addWidget(toolbar);
    for (const Choice& choice : StartupWindows()) {
        auto* box = new QCheckBox(choice.Caption, page);
        // Box() searches by this object name, so a name must occur only once in the dialog, across
        // both tables.
        box->setObjectName(QString::fromLatin1(choice.Name));
        boxes_.append(box);
        layout->addWidget(box);
    }
    layout->addStretch();
    connect(ToolButton1, &QToolButton::clicked, this, &TfmGlobalSetup::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfmGlobalSetup::ToolButton2Click);
    return page;
}

QWidget* TfmGlobalSetup::BuildInternetPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* heading = new QLabel(QStringLiteral("Automatically check for updates"), page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const Choice& choice : UpdateSwitches()) {
        auto* box = new QCheckBox(choice.Caption, page);
        box->setObjectName(QString::fromLatin1(choice.Name));
        boxes_.append(box);
        auto* download = new QPushButton(QStringLiteral("Download"), page);
        download->setObjectName(QString::fromLatin1(choice.Name) + QStringLiteral("Download"));
        const QString name = QString::fromLatin1(choice.Stored);
        // The name is captured by value, so the handler keeps its own copy. The hook is tested at
        // the click; without one the button does nothing.
        connect(download, &QPushButton::clicked, this, [this, name] {
            if (hooks_.DownloadNow)
                hooks_.DownloadNow(name);
        });
        grid->addWidget(box, row, 0);
        grid->addWidget(download, row, 1);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);

    SrcList = new QTreeView(page);
    SrcList->setObjectName(QStringLiteral("SrcList"));
    SrcList->setModel(&files_);
    SrcList->setRootIsDecorated(false);
    SrcList->setSelectionBehavior(QAbstractItemView::SelectRows);
    SrcList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place; a double click opens the edit dialog through the connection
    // at the end of this method.
    SrcList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SrcList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // One width per model column: the loop runs to ColumnCount, so a new column needs a new number
    // here. The header has sections to resize only because the model is already set.
    const int widths[] = {200, 200, 100, 40};
    for (int column = 0; column < AutoupdateFileModel::ColumnCount; ++column)
        SrcList->header()->resizeSection(column, widths[column]);
    layout->addWidget(SrcList, 1);
    ProgressDownload = new QProgressBar(page);
    ProgressDownload->setObjectName(QStringLiteral("ProgressDownload"));
    ProgressDownload->setValue(0);
    layout->addWidget(ProgressDownload);

    actDownload.setText(QStringLiteral("Download"));
    actDownload.setToolTip(QStringLiteral("Download"));
    actAddAutoupdateFile.setText(QStringLiteral("New"));
    actEditAutoupdateFile.setText(QStringLiteral("Edit"));
    actDeleteAutoupdateFile.setText(QStringLiteral("Delete"));
    auto* separator1 = new QAction(page);
    separator1->setSeparator(true);
    auto* separator2 = new QAction(page);
    separator2->setSeparator(true);
    // With ActionsContextMenu the view's own actions are its context menu, in the order given
    // here.
    SrcList->addActions({&actDownload, separator1, &actAddAutoupdateFile, &actEditAutoupdateFile, separator2,
                         &actDeleteAutoupdateFile});
    connect(&actDownload, &QAction::triggered, this, &TfmGlobalSetup::DownloadSelectedFile);
    connect(&actAddAutoupdateFile, &QAction::triggered, this, &TfmGlobalSetup::AddAutoupdateFile);
    connect(&actEditAutoupdateFile, &QAction::triggered, this, &TfmGlobalSetup::EditAutoupdateFile);
    connect(&actDeleteAutoupdateFile, &QAction::triggered, this, &TfmGlobalSetup::DeleteAutoupdateFile);
    connect(SrcList, &QTreeView::doubleClicked, this, &TfmGlobalSetup::EditAutoupdateFile);
    return page;
}

// Gives null for a name that no box has. The callers in this class use the result unchecked, as
// they pass names from the two tables, for which the constructor has built the boxes.
QCheckBox* TfmGlobalSetup::Box(const char* name) const {
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

void TfmGlobalSetup::ShowPage(Page page) {
    PageControl->setCurrentIndex(page);
}

void TfmGlobalSetup::showEvent(QShowEvent* event) {
    if (parentWidget())
        setPalette(parentWidget()->window()->palette()); // the main window's colour
    // The dialog outlives its closing, so the settings may have changed since it was last shown.
    // Without this reading it would show old choices, and done() would write them back.
    ToolButton2Click();
    QDialog::showEvent(event);
}

void TfmGlobalSetup::LoadAutoupdateFiles() {
    files_.Load(AutoupdateFileModel::FilePath());
}

// Turns the model's false and its error text into an exception. done() catches it and shows it;
// RunAutoupdateFiles lets it pass to its caller.
void TfmGlobalSetup::SaveAutoupdateFiles() {
    QString error;
    if (!files_.Save(AutoupdateFileModel::FilePath(), &error))
        throw std::runtime_error(error.toStdString());
}

// A switch that was never stored counts as on, whereas a start-up window that was never stored
// counts as off.
void TfmGlobalSetup::RestoreUpdateSwitches() {
    for (const Choice& choice : UpdateSwitches())
        Box(choice.Name)
            ->setChecked(settings_
                             .ReadValue(SetupKey(),
                                        QString::fromLatin1(choice.Stored) + QStringLiteral("_Checked"), true)
                             .toBool());
}

void TfmGlobalSetup::SaveUpdateSwitches() {
    for (const Choice& choice : UpdateSwitches())
        settings_.SaveValue(SetupKey(), QString::fromLatin1(choice.Stored) + QStringLiteral("_Checked"),
                            Box(choice.Name)->isChecked());
}

// Takes back the start-up boxes only and leaves the dialog open; the update switches and the file
// list keep their edits.
void TfmGlobalSetup::ToolButton2Click() {
    for (const Choice& choice : StartupWindows())
        Box(choice.Name)
            ->setChecked(
                settings_.ReadValue(kMainWindow, QString::fromLatin1(choice.Stored), false).toBool());
}

void TfmGlobalSetup::ToolButton1Click() {
    accept(); // closing stores the choices
}

// Every choice is stored before the first window is touched, so a hook that reads the settings
// finds the whole new set. Without a hook the choices are still stored.
void TfmGlobalSetup::ApplyStartupChoices() {
    for (const Choice& choice : StartupWindows())
        settings_.SaveValue(kMainWindow, QString::fromLatin1(choice.Stored), Box(choice.Name)->isChecked());
    if (!hooks_.ApplyStartupWindow)
        return;
    // The band map first, then the other windows in their fixed order; one
    // window that fails to open or close does not keep the others from it.
    for (const char* stored : {"ifShowBandMaster", "IfShowOmniRig", "IfShowStatistic", "fmCallsignList",
                               "IfShowfmAccuWeather", "IfShowMMari", "IfShowfmFindCallsignInInternet"}) {
        const QString name = QString::fromLatin1(stored);
        try {
            // The loop runs on stored names, which Box() does not know, so the state is read back
            // from the settings written above.
            hooks_.ApplyStartupWindow(name, settings_.ReadValue(kMainWindow, name, false).toBool());
        } catch (...) {
            qCWarning(lcApp, "The start-up window %s: %s", stored, qUtf8Printable(CurrentExceptionText()));
        }
    }
}

// reject() ends here as well as accept(), so leaving with Escape also stores what is shown. A
// failure to write the list is reported and held here; if it escaped, QDialog::done would not run
// and the dialog would stay open.
void TfmGlobalSetup::done(int result) {
    ApplyStartupChoices();
    SaveUpdateSwitches();
    try {
        SaveAutoupdateFiles();
    } catch (...) {
        dialogs_.ShowError(CurrentExceptionText());
    }
    QDialog::done(result);
}

void TfmGlobalSetup::RunAutoupdateFiles(ProgressSink& progress) {
    // With no Online hook the connection is taken to be there. Offline, nothing is fetched and the
    // list is not written.
    if (hooks_.Online && !hooks_.Online())
        return;
    run_.RunAutoupdateFiles(progress, [this](const QString& text) { dialogs_.ShowMessage(text); });
    SaveAutoupdateFiles();
}

// The view allows a single selection, so the first row is the only one; -1 means that nothing is
// selected, and the callers then do nothing.
int TfmGlobalSetup::SelectedRow() const {
    const QModelIndexList rows = SrcList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TfmGlobalSetup::DownloadSelectedFile() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    // False is taken to mean that another fetch is still running. The result of a fetch that did
    // start is handled in OnFetchEnded.
    if (!run_.DownloadSelectedFile(row))
        dialogs_.ShowMessage(QStringLiteral("A file is being downloaded; try again when it has arrived."));
}

void TfmGlobalSetup::OnProgress(qint64 written, qint64 total) {
    const QString text = TfmDownloadList::ProgressText(written, total);
    setWindowTitle(text);
    // The maximum goes first, because QProgressBar ignores a value outside its range: with a
    // maximum of 100, a value of 5000 would be dropped. Both numbers are capped to fit an int, so
    // a total of 3,000,000,000 becomes 2,147,483,647. A total of 0 gives Qt's moving busy bar.
    ProgressDownload->setMaximum(static_cast<int>(qMin<qint64>(total, INT_MAX)));
    ProgressDownload->setValue(static_cast<int>(qMin<qint64>(written, INT_MAX)));
}

void TfmGlobalSetup::OnFetchEnded(const TAutoupdateFileRecord& record, AutoupdateRun::Outcome outcome,
                                  const QString& error) {
    if (outcome == AutoupdateRun::Outcome::Failed) {
        // Both texts go into one arg() call, which fills the places in a single pass. With chained
        // calls, a %2F in the address would be taken for the place %2.
        dialogs_.ShowError(QStringLiteral("%1 could not be downloaded: %2").arg(record.Url, error));
        return;
    }
    if (outcome == AutoupdateRun::Outcome::Downloaded && hooks_.ShowFile)
        hooks_.ShowFile(AutoupdateRun::TargetPath(record));
}

void TfmGlobalSetup::AddAutoupdateFile() {
    TfmAutoupdateFileEdit dialog(this);
    TAutoupdateFileRecord preset;
    // The folder name is appended without a separator, so the data folder's path has to end with
    // one.
    preset.Location = DataFolder::Path() + QStringLiteral("Download");
    dialog.SetRecord(preset);
    if (dialogs_.ExecModal(dialog) != QDialog::Accepted)
        return;
    // The new entry is only in the model until done() or the start-up run writes the list.
    const int row = files_.Add(dialog.Record());
    SrcList->setCurrentIndex(files_.index(row, 0));
}

void TfmGlobalSetup::EditAutoupdateFile() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    TfmAutoupdateFileEdit dialog(this);
    dialog.SetRecord(files_.Record(row));
    if (dialogs_.ExecModal(dialog) != QDialog::Accepted)
        return;
    // An edited entry is fetched again at the next start.
    const int moved = files_.Replace(row, dialog.Record());
    // The entry may now stand in another row, so the selection follows the returned one and the
    // next menu command acts on the same entry.
    SrcList->setCurrentIndex(files_.index(moved, 0));
}

void TfmGlobalSetup::DeleteAutoupdateFile() {
    const int row = SelectedRow();
    // The row is tested first, so the question is not asked when nothing is selected.
    if (row < 0 || !dialogs_.Confirm(QStringLiteral("Delete ?")))
        return;
    files_.Remove(row);
}
