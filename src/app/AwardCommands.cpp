/*
 * Keeps the award values of the contact being entered and shows or changes those of contacts
 * already in the log. For an entry, the call and prefixes go from the entry panel into the shared
 * NewQsoAwards object, the value window ticks them, and the save hooks take first the memo and
 * then the awards before clearing them for the next contact. For a logged contact, the awards
 * panel follows the grid or the edit dialog and writes changed memos back to the log table. Longer
 * list and report work goes through RunAsJob and StopRequested, which share the abort flag in
 * TAdm.
 */
#include "app/AwardCommands.h"

#include "app/LayoutMenuItems.h"
#include "app/MainMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "awards/AwardsPanel.h"
#include "awards/NewQsoAwards.h"
#include "awards/TfmAdwardsReport.h"
#include "awards/TfmAwardsExNewQSO.h"
#include "awards/TfmAwardsList.h"
#include "core/ProgressJob.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/edit/GridEditHooks.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/entry/PluggedSaveHooks.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/PreviousContactsPanel.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"
#include "widgets/TextGlyph.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Storage section for both the auto-show tick and the label colour; changing it would lose what
// operators have saved.
const QString kWindow = QStringLiteral("TfmEditNewQso");
const QString kAutoShow = QStringLiteral("Autoshowawardslist_Checked");

QIcon AwardsGlyph() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 200, 0));
    painter.setPen(QColor(160, 110, 0));
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return QIcon(picture);
}

QIcon NoGlyph() {
    return TextGlyph(QStringLiteral("..."));
}

} // namespace

// Controls must be filled before this runs: a null entry panel, page control or grid makes the
// matching part of the wiring be skipped, and it is not tried again later. The same goes for
// EditHooks. The main window owns this object through the QObject parent. The values object is
// created in the initialiser list because BuildPanel already asks it for its ini path.
AwardCommands::AwardCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                             MainWindowControls& controls, MainWindowState& windowState,
                             MainMenuItems& menuItems, const TerritoryFinder& finder)
    : QObject(&window), ShowAwardsExPanel(QStringLiteral("Show awards list"), this),
      Awardslist1(QStringLiteral("Awards list"), this),
      AwardsSubmission(QStringLiteral("Awards submission"), this), adm_(adm), window_(window), host_(host),
      controls_(controls), windowState_(windowState), menuItems_(menuItems), finder_(finder),
      awards_(new NewQsoAwards(adm.ProgramDir, this)) {
    ShowAwardsExPanel.setObjectName(QStringLiteral("ShowAwardsExPanel"));
    ShowAwardsExPanel.setToolTip(QStringLiteral("Show awards list"));
    ShowAwardsExPanel.setIcon(NoGlyph());
    Autoshowawardslist = new QCheckBox(&window);
    Autoshowawardslist->setObjectName(QStringLiteral("Autoshowawardslist"));
    Autoshowawardslist->setText(QStringLiteral("Auto show awards list"));
    Autoshowawardslist->setToolTip(QStringLiteral("Auto show awards list"));
    // Restored before the connections below exist, so reading the stored tick neither writes it
    // back nor starts a fill.
    Autoshowawardslist->setChecked(host.FormStorage1().ReadValue(kWindow, kAutoShow, false).toBool());
    Awardslist1.setObjectName(QStringLiteral("Awardslist1"));
    Awardslist1.setShortcut(QKeySequence(Qt::ALT | Qt::Key_L));

    connect(&ShowAwardsExPanel, &QAction::triggered, this, &AwardCommands::ShowAwardsExPanelClick);
    // The signal toggled also comes when code changes the tick, so the stored value stays in step;
    // clicked, used next, comes from the operator and fills or clears the values at once.
    connect(Autoshowawardslist, &QCheckBox::toggled, this,
            [this](bool on) { host_.FormStorage1().SaveValue(kWindow, kAutoShow, on); });
    connect(Autoshowawardslist, &QCheckBox::clicked, this, [this] { ShowNewQsoAwards(); });
    connect(&Awardslist1, &QAction::triggered, this, &AwardCommands::Awardslist1Click);
    AwardsSubmission.setObjectName(QStringLiteral("AwardsSubmission"));
    connect(&AwardsSubmission, &QAction::triggered, this, &AwardCommands::AwardsSubmissionClick);

    AwardsManagerMenu(window).addAction(&Awardslist1);
    // "Awards list" stands once, under "Awards manager".
    AwardsMenu(window).addAction(&AwardsSubmission);
    PlaceAutoShowBox();
    // An invalid colour is how QColorDialog reports Cancel; it becomes nullopt so that
    // DiplomLabelClick can leave everything as it was.
    ChooseLabelColor = [this](const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, &window_);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };

    // A plain QLabel has no clicked signal, so its mouse presses arrive through eventFilter.
    if (NewQsoPanel* panel = controls.NewQSOPanel) {
        panel->DiplomLabel.installEventFilter(this);
        panel->Calling.addAction(&ShowAwardsExPanel, QLineEdit::TrailingPosition);
        // The call analysis drives the values through these two callbacks: ShowAwards refills them
        // under the auto-show rules, and CloseAwards shuts the value window.
        panel->AnalysisHost().ShowAwards = [this] { ShowNewQsoAwards(); };
        panel->AnalysisHost().CloseAwards = [this] { CloseAwardsExWindow(); };
    }
    BuildPanel();
    if (GridEditHooks* editing = host.EditHooks()) {
        editing->CloseAwardValuesWindow = [this] { CloseAwardsExWindow(); };
        editing->ShowLogQsoAwards = [this](QDialog& dialog) { MoveAwardsPanelInto(dialog); };
        editing->RestoreAwardsPanel = [this] { RestoreAwardsPanel(); };
    }
    // The value window closes before the row is built, so its ticks are part of the save.
    host.SaveHooks().AwardsMemo = [this] {
        CloseAwardsExWindow();
        return awards_->Memo();
    };
    // Clear must come after RecordCallsignAwards, which still needs the values. The contact's own
    // index and the log's index are passed along, so the record has to carry its key when this
    // hook runs.
    host.SaveHooks().Awards = [this](const QsoRecord& record, const CurrentLogInfo& log, QString& pending) {
        awards_->RecordCallsignAwards(pending, record.UnUsedIndex, log.Index);
        // The values belonged to this contact; the next one starts without them.
        awards_->Clear();
        ShowGlyph(false);
    };
}

// The value window is a child of the main window and may outlive this object. Cutting the
// connection first keeps its Closing signal from reaching members that are being destroyed.
AwardCommands::~AwardCommands() {
    if (valueWindow_)
        valueWindow_->disconnect(this);
}

// The object name is the key for finding the menu again. Without setObjectName the next call would
// find nothing and add a second "Awards" menu.
QMenu& AwardCommands::AwardsMenu(QMainWindow& window) {
    if (auto* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("Awards1")))
        return *menu;
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Awards"));
    menu->setObjectName(QStringLiteral("Awards1"));
    return *menu;
}

// Goes through AwardsMenu, so the parent menu is created too if this happens to be the first
// request. Found again by its object name in the same way.
QMenu& AwardCommands::AwardsManagerMenu(QMainWindow& window) {
    QMenu& awards = AwardsMenu(window);
    if (auto* menu = awards.findChild<QMenu*>(QStringLiteral("Awardsmanager1")))
        return *menu;
    QMenu* menu = awards.addMenu(QStringLiteral("Awards manager"));
    menu->setObjectName(QStringLiteral("Awardsmanager1"));
    return *menu;
}

// Works on a copy of the label's palette and replaces one role, so the background and the other
// colours stay as they were.
void AwardCommands::PaintAwardLabel(QLabel& label, const QColor& color) {
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, color);
    label.setPalette(colours);
}

// The press is not swallowed: the base class result is returned, so the label still gets the event
// after the dialog has closed.
bool AwardCommands::eventFilter(QObject* watched, QEvent* event) {
    // One press opens the dialog once.
    if (event->type() == QEvent::MouseButtonPress && controls_.NewQSOPanel &&
        watched == &controls_.NewQSOPanel->DiplomLabel)
        DiplomLabelClick();
    return QObject::eventFilter(watched, event);
}

// Reached from eventFilter, which has already checked that the entry panel exists; a new caller
// must check that too. On Cancel neither the state, the storage nor the label changes.
void AwardCommands::DiplomLabelClick() {
    const std::optional<QColor> chosen = ChooseLabelColor(windowState_.AwardLabelColor);
    if (!chosen)
        return;
    windowState_.AwardLabelColor = *chosen;
    // Kept at once, as the window's close keeps it, so a crash does not lose it.
    host_.FormStorage1().SaveValue(kWindow, QStringLiteral("DiplomFonColor"), ColorRefFromColor(*chosen));
    PaintAwardLabel(controls_.NewQSOPanel->DiplomLabel, *chosen);
}

// Looks for the layout that holds the AutoGrid box and inserts directly behind it: with AutoGrid
// at index 2 the new box goes to index 3. indexOf gives -1 for a layout without it. If no layout
// matches, the box stays a child of the main window outside any layout.
void AwardCommands::PlaceAutoShowBox() {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel)
        return;
    // Beside the entry's other check boxes.
    for (QBoxLayout* row : panel->findChildren<QBoxLayout*>()) {
        const int at = row->indexOf(&panel->AutoGrid);
        if (at >= 0) {
            row->insertWidget(at + 1, Autoshowawardslist);
            return;
        }
    }
}

// Passes the entered call and both prefixes to the values object, together with the award memo of
// the previous contact currently selected in the lookup panel. That memo is empty when there is no
// such panel or contact.
void AwardCommands::FillNewQsoAwards() {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel)
        return;
    QString earlierMemo;
    if (controls_.PreviousContacts) {
        if (const std::optional<PreviousQso> earlier = controls_.PreviousContacts->CurrentPreviousQso())
            earlierMemo = earlier->AwardsEx;
    }
    const bool hasAwards =
        awards_->Fill(panel->Calling.text(), panel->mDxPrefix.text(), panel->mMainPrefix.text(), earlierMemo);
    // The gold glyph tells the operator that there are values to look at, so it stays off while
    // the value window is already showing them.
    ShowGlyph(hasAwards && !valueWindow_);
}

// The glyph is reset before the checks, so a mark left by the previous call disappears even when
// automatic showing is off or CheckCallgign is ticked.
void AwardCommands::ShowNewQsoAwards() {
    ShowGlyph(false);
    if (!Autoshowawardslist || !Autoshowawardslist->isChecked() || !controls_.NewQSOPanel ||
        controls_.NewQSOPanel->CheckCallgign.isChecked())
        return;
    FillNewQsoAwards();
}

// Without an open log the click starts the open-log action instead. Otherwise it needs both a call
// and a DX prefix. The values are refilled whatever the auto-show tick says, and also when the
// window is already open, in which case no second one is made.
void AwardCommands::ShowAwardsExPanelClick() {
    if (adm_.CurrentLog.LogFileName.isEmpty()) {
        menuItems_.Openlog1.trigger();
        return;
    }
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel || panel->mDxPrefix.text().isEmpty() || panel->Calling.text().isEmpty())
        return;
    FillNewQsoAwards();
    if (valueWindow_)
        return;
    valueWindow_ = new TfmAwardsExNewQSO(*awards_, panel->Calling.text(), panel->mDxPrefix.text(),
                                         panel->mMainPrefix.text(), &window_);
    // Ticks from an earlier opening for this entry are kept as text in the entry state. They are
    // put back here, and the Closing handler below stores them again, so closing and reopening the
    // window does not lose them.
    valueWindow_->TickPending(panel->EntryState().FAwardsExText);
    connect(valueWindow_, &TfmAwardsExNewQSO::Closing, this, [this](const QString& pending) {
        if (controls_.NewQSOPanel)
            controls_.NewQSOPanel->EntryState().FAwardsExText = pending;
    });
    // Needed because FillNewQsoAwards ran before valueWindow_ was set and may have lit the glyph.
    ShowGlyph(false);
    valueWindow_->PlaceUnder(panel->Calling);
    valueWindow_->show();
}

void AwardCommands::CloseAwardsExWindow() {
    if (valueWindow_)
        valueWindow_->close();
}

void AwardCommands::ShowGlyph(bool show) {
    ShowAwardsExPanel.setIcon(show ? AwardsGlyph() : NoGlyph());
}

// Does nothing while the awards database is closed. The dialog lives on the stack, so its
// callbacks must be set before ExecModal and are not used after it returns.
void AwardCommands::Awardslist1Click() {
    if (!adm_.AwardsConnection().isOpen())
        return;
    TfmAwardsList list(adm_.AwardsWorkQuery(), adm_.ProgramDir, finder_, host_.FormStorage1(), &window_);
    RunListJobs(list);
    list.RunPicker = [this](QDialog& picker) { return host_.Dialogs().ExecModal(picker); };
    host_.Dialogs().ExecModal(list);
}

// When RunRoutineAsJob returns false the routine is called directly, so the work is still done,
// just not as a job.
void AwardCommands::RunAsJob(int job, const std::function<void()>& routine) {
    // An Esc pressed before the job began is no request to stop it.
    adm_.AbortRequested = false;
    if (!adm_.Progress().RunRoutineAsJob(job, routine))
        routine();
}

// Callers count from zero, so StopRequested(0, 50) reports 1 of 50; note that Progress takes the
// total first. A stop request is consumed by the call that reports it, so the caller must end its
// loop at the first true: the next call would answer false again.
bool AwardCommands::StopRequested(int done, int total) {
    adm_.Progress().Progress(total, done + 1);
    if (!adm_.AbortRequested)
        return false;
    adm_.AbortRequested = false;
    return true;
}

void AwardCommands::RunListJobs(TfmAwardsList& list) {
    list.RunJob = [this](int job, const std::function<void()>& routine) { RunAsJob(job, routine); };
    list.StopRequested = [this](int done, int total) { return StopRequested(done, total); };
}

// Without the page control or the grid panel_ stays null, which is why the methods using it test
// it first.
void AwardCommands::BuildPanel() {
    QTabWidget* pages = controls_.PageControl1;
    if (!pages || !controls_.DBGrid1)
        return;
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("AwardsTabSheet"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new AwardsPanel(awards_->AwardsIniPath(), page);
    layout->addWidget(panel_);
    pages->addTab(page, QStringLiteral("Awards"));
    // The layout puts the panel under the log grid when "Awards panel" is chosen.
    host_.Arranger().AwardsTabSheet = page;
    host_.Arranger().AwardsPanel = panel_;
    panel_->StoreMemo = [this](qint64 key, const QString& memo) { StoreLogQsoMemo(key, memo); };
    // The panel follows the log grid while it can be seen, on its page or under the grid.
    connect(controls_.DBGrid1, &LogGridView::CurrentKeyChanged, this, [this](qint64 key) {
        if (panel_->isVisible())
            ShowLogQsoAwards(key);
    });
    // While hidden the panel ignores grid moves, so it may be showing an old contact when its page
    // comes forward; changing pages therefore loads the current row.
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        if (panel_->isVisible())
            ShowLogQsoAwards(controls_.DBGrid1->CurrentKey());
    });
}

// A negative key means that no row is current. The contact is read afresh from the log table, and
// a key that no longer exists leaves the panel unchanged.
void AwardCommands::ShowLogQsoAwards(qint64 key) {
    if (!panel_ || key < 0 || adm_.CurrentLog.LogFileName.isEmpty())
        return;
    try {
        if (const std::optional<QsoRecord> row = adm_.CurrentLogWriter().Read(key))
            panel_->ShowLogQsoAwards(*row);
    } catch (const DatabaseError& error) {
        host_.Dialogs().ShowError(error.Message());
    }
}

// Adding the panel to the dialog's layout changes its parent, so panelHome_ has to be noted before
// that. A dialog of another class, or one without a layout in Panel1, leaves the panel where it
// is.
void AwardCommands::MoveAwardsPanelInto(QDialog& editDialog) {
    auto* dialog = qobject_cast<TfmEditQso*>(&editDialog);
    if (!panel_ || !dialog || !dialog->Panel1 || !dialog->Panel1->layout())
        return;
    editDialog_ = dialog;
    panelHome_ = panel_->parentWidget();
    dialog->Panel1->layout()->addWidget(panel_);
    panel_->show();
    // The panel is the receiver of this connection, which lets RestoreAwardsPanel cut it with a
    // single disconnect.
    connect(dialog, &TfmEditQso::RowShown, panel_, [this](qint64 key) { ShowLogQsoAwards(key); });
    ShowLogQsoAwards(dialog->Key());
}

// Must run before the dialog is destroyed: as its child the panel would be deleted along with it.
// Clearing editDialog_ stops later memo changes from being reported to the dialog. Finally the
// panel returns to the contact the grid stands on.
void AwardCommands::RestoreAwardsPanel() {
    if (!panel_ || !editDialog_)
        return;
    editDialog_->disconnect(panel_);
    editDialog_ = nullptr;
    if (panelHome_ && panelHome_->layout()) {
        panelHome_->layout()->addWidget(panel_);
        panel_->show();
    }
    if (panel_->isVisible() && controls_.DBGrid1)
        ShowLogQsoAwards(controls_.DBGrid1->CurrentKey());
}

// Reads the full row and replaces just the memo, so the other fields are written back as they are
// in the table. After the update the edit dialog, if open, and the grid model are told, since both
// may be showing this contact. A row that has gone is silently left alone.
void AwardCommands::StoreLogQsoMemo(qint64 key, const QString& memo) {
    try {
        LogTableWriter writer = adm_.CurrentLogWriter();
        std::optional<QsoRecord> row = writer.Read(key);
        if (!row)
            return;
        row->AwardsEx = memo;
        writer.Update(*row);
        if (editDialog_)
            editDialog_->AwardsMemoStored(key, memo);
        if (LogGridModel* model = controls_.DBGrid1->LogModel())
            model->RowSaved(key);
    } catch (const DatabaseError& error) {
        host_.Dialogs().ShowError(error.Message());
    }
}

void AwardCommands::AwardsSubmissionClick() {
    if (adm_.CurrentLog.LogFileName.isEmpty()) {
        menuItems_.Openlog1.trigger();
        return;
    }
    // report_ empties itself when the window is destroyed, so a new report can be opened after
    // that.
    if (report_)
        return;
    TfmAdwardsReport::Setup setup;
    setup.ProgramDir = adm_.ProgramDir;
    if (controls_.NewQSOPanel)
        setup.Bands = controls_.NewQSOPanel->BandItems();
    QSqlQuery modes = adm_.LogWorkQuery().Query(QStringLiteral("SELECT Mode FROM Modes ORDER BY id"));
    while (modes.next())
        setup.Modes << modes.value(0).toString();
    // Passwords are skipped because the report needs just names, tables and indexes. The last
    // value tells whether a log belongs to the same set as the current one.
    for (const LogConfig& log : LogList(adm_.LogWorkQuery()).All(LogList::Passwords::Skip))
        setup.Logs.append({log.LogName, log.LogFileName.trimmed(), log.Index, log.LogSet == adm_.CurrentLog.LogSet});
    // A contact from another log cannot be found in the grid, which shows the current one, so it
    // is ignored.
    setup.LocateLog = [this](const SubmissionQso& qso) {
        if (qso.LogIndex != adm_.CurrentLog.Index)
            return;
        controls_.PageControl1->setCurrentIndex(0);
        controls_.DBGrid1->GoToKey(qso.UnUsedIndex);
    };
    setup.RunJob = [this](const std::function<void()>& routine) { RunAsJob(ProgressJob::BuildAwardSubmission, routine); };
    setup.StopRequested = [this](int done, int total) { return StopRequested(done, total); };
    auto* report = new TfmAdwardsReport(adm_.LogWorkQuery(), host_.FormStorage1(), setup, &window_);
    report_ = report;
    report->show();
}

void AwardCommands::StartAwardFileImport(const QString& fileName) {
    if (!adm_.AwardsConnection().isOpen())
        return;
    // The list window does the import without being shown.
    TfmAwardsList list(adm_.AwardsWorkQuery(), adm_.ProgramDir, finder_, host_.FormStorage1(), &window_);
    // Must precede ImportAsJob, because these callbacks connect the import to the progress window
    // and to Esc.
    RunListJobs(list);
    // An empty text means success; otherwise the message starts with the bare file name, without
    // its folder.
    const QString error = list.ImportAsJob(fileName);
    if (!error.isEmpty())
        host_.Dialogs().ShowError(QFileInfo(fileName).fileName() + QStringLiteral(": ") + error);
}
