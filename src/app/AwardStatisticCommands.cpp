/*
 * Feeds the award statistic window from three sources: the entry panel, the current log row, and a
 * call picked elsewhere. Entry changes restart a short timer whose timeout asks for the statistic,
 * while moving in the grid asks at once; the window then calls back into Values for the fields of
 * that source. Missing values it reports are marked yellow in the entry until the next change
 * clears them. The district chooser for the entry fields and the grid editor, and the awards
 * manager window, are run from here too, and both windows filter the log through ShowFiltered.
 */
#include "app/AwardStatisticCommands.h"

#include "app/AwardCommands.h"
#include "app/MainMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowEntryHooks.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/ReferenceCommands.h"
#include "awards/AwardOutputFiles.h"
#include "awards/TfmShowDiplomRules.h"
#include "core/BandTable.h"
#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/awards/AwardDistrictTree.h"
#include "data/log/LogSortOrder.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseConnections.h"
#include "logbook/edit/GridEditHooks.h"
#include "logbook/entry/EntryPanelEvents.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/TfmNewQSOawardsstatisticN.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"
#include "widgets/TextGlyph.h"

#include <QCursor>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The columns follow the order of the band table. A band takes part when its Statistic flag is 1
// and its MHz text is not blank; a blank one would give a column without a name.
QStringList StatisticBandColumns() {
    QStringList bands;
    for (const TBandRecord& band : ProgramBandTable().Rows()) {
        if (band.Statistic == 1 && !band.MhzText.trimmed().isEmpty())
            bands << band.MhzText.trimmed();
    }
    return bands;
}

// Takes its argument by value because ExtractBaseCallsign changes the string in place; the
// caller's call stays whole.
QString BaseCall(QString call) {
    ExtractBaseCallsign(call);
    return call;
}

} // namespace

// Controls and hooks must be in place already, since missing ones are skipped and not wired later.
// The references pointer may be null and is tested where it is used. The statistic window is built
// before the pages, because the page code gives it its host area.
AwardStatisticCommands::AwardStatisticCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                               MainWindowControls& controls, MainMenuItems& menuItems,
                                               ReferenceCommands* references)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls), menuItems_(menuItems),
      references_(references) {
    setObjectName(QStringLiteral("AwardStatisticCommands"));
    NewQSOawardsstatistic.setObjectName(QStringLiteral("NewQSOawardsstatistic"));
    NewQSOawardsstatistic.setText(QStringLiteral("To show statistics on the entered call-sign"));
    connect(&NewQSOawardsstatistic, &QAction::triggered, this, &AwardStatisticCommands::NewQSOawardsstatisticExecute);
    // Each start begins the 500 ms wait again, so a burst of changes leads to one calculation.
    // With changes at 0, 200 and 400 ms the statistic is asked for once, at about 900 ms.
    FindRDATimer.setSingleShot(true);
    FindRDATimer.setInterval(500);
    connect(&FindRDATimer, &QTimer::timeout, this, &AwardStatisticCommands::ShowEntryStatistic);

    // These callbacks read the live state whenever the window asks, so it does not depend on
    // copies taken now. They capture this object, which is why the destructor deletes the window
    // itself.
    TfmNewQSOawardsstatisticN::Host statisticHost;
    statisticHost.EnteredCall = [this] {
        return controls_.NewQSOPanel ? controls_.NewQSOPanel->Calling.text() : QString();
    };
    statisticHost.Values = [this](int source, const QString& call) { return Values(source, call); };
    // The table name is given out just while the grid model is open; an empty name tells the
    // window that there is no log to count.
    statisticHost.CurrentTable = [this] {
        return host_.LogModel().IsOpen() ? adm_.CurrentLog.LogFileName : QString();
    };
    statisticHost.BandColumns = [] { return StatisticBandColumns(); };
    // Besides the two query objects the window gets the paths of both database files.
    // statisticHost is moved from here and must not be used below.
    statistic_ = new TfmNewQSOawardsstatisticN(
        adm_.LogWorkQuery(), adm_.AwardsWorkQuery(), host.FormStorage1(),
        DatabaseConnections::FilePath(DatabaseConnections::File::Logs),
        DatabaseConnections::FilePath(DatabaseConnections::File::Awards), std::move(statisticHost), &window);
    connect(statistic_, &TfmNewQSOawardsstatisticN::MissingValue, this, &AwardStatisticCommands::MarkMissingValue);
    connect(statistic_, &TfmNewQSOawardsstatisticN::FilterLog, this, &AwardStatisticCommands::ShowFiltered);
    AwardsManager.setObjectName(QStringLiteral("AwardsManager"));
    AwardsManager.setText(QStringLiteral("Awards manager"));
    connect(&AwardsManager, &QAction::triggered, this, &AwardStatisticCommands::AwardsManagerExecute);

    if (QTabWidget* pages = controls.PageControl1) {
        TabSheetStatistic = new QWidget(pages);
        TabSheetStatistic->setObjectName(QStringLiteral("TabSheetStatistic"));
        auto* layout = new QVBoxLayout(TabSheetStatistic);
        layout->setContentsMargins(0, 0, 0, 0);
        cbStatistic = new QScrollArea(TabSheetStatistic);
        cbStatistic->setObjectName(QStringLiteral("cbStatistic"));
        layout->addWidget(cbStatistic);
        pages->addTab(TabSheetStatistic, QStringLiteral("Statistic"));
        statistic_->SetHostArea(cbStatistic);
        // The layout may put the statistic into the map area instead of its page.
        host.Arranger().StatisticPanel = cbStatistic;
        host.Arranger().StatisticPage = TabSheetStatistic;
        host.Arranger().StatisticsWindowVisible = [this] { return statistic_ && statistic_->isVisible(); };
        // An entered call has priority when the area comes into view and its last statistic is
        // repeated. With an empty call field the grid's current row is used. Nothing is calculated
        // while the area is hidden.
        connect(pages, &QTabWidget::currentChanged, this, [this] {
            if (!cbStatistic->isVisible())
                return;
            if (controls_.NewQSOPanel && !controls_.NewQSOPanel->Calling.text().trimmed().isEmpty())
                statistic_->Repeat();
            else
                ShowRowStatistic();
        });
    }
    AwardsManager.setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    AwardCommands::AwardsManagerMenu(window).addAction(&AwardsManager);
    AwardCommands::AwardsMenu(window).addAction(&NewQSOawardsstatistic);

    if (NewQsoPanel* panel = controls.NewQSOPanel) {
        EntryPanelEvents& events = panel->Events();
        // The marks go at once, since they belong to the values before the change, while the new
        // statistic waits for the timer.
        const auto restart = [this] {
            ClearMarks();
            FindRDATimer.start();
        };
        connect(&events, &EntryPanelEvents::CallAnalysed, this, restart);
        connect(&events, &EntryPanelEvents::AwardFieldChanged, this, restart);
        connect(&events, &EntryPanelEvents::ModeChanged, this, restart);
        connect(&events, &EntryPanelEvents::BandChanged, this, restart);
        // An emptied entry has no call to count, so the statistic goes back to the grid's current
        // row without waiting.
        connect(&events, &EntryPanelEvents::QsoEmptied, this, [this] {
            ClearMarks();
            ShowRowStatistic();
        });
    }
    if (controls.DBGrid1)
        connect(controls.DBGrid1, &LogGridView::CurrentKeyChanged, this,
                &AwardStatisticCommands::ShowRowStatistic);
    // The entry's hook receives an empty string when nothing was chosen; the grid editor's hook
    // further down turns that into nullopt, so the editor can tell "no choice" from a value.
    host.EntryHooks().ChooseDistrict = [this](const QString& fieldName, const QString& dxccPrefix,
                                              const QString& current, const QString& mainPrefix) {
        return ChooseAwardDistrict(fieldName, dxccPrefix, current, mainPrefix);
    };
    AddDistrictButtons();
    if (GridEditHooks* editing = host.EditHooks()) {
        editing->ChooseAwardDistrict = [this](const QString& column, const QString& dxccPrefix, const QString& current,
                                              const QString& mainPrefix) -> std::optional<QString> {
            const QString chosen = ChooseAwardDistrict(column, dxccPrefix, current, mainPrefix);
            return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
        };
    }
}

// Puts a small choose button into each of the six award fields. The first four are captioned ".1."
// to ".4." by their position in the list, and the remaining two "...", so the order of the list
// matters.
void AwardStatisticCommands::AddDistrictButtons() {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel)
        return;
    const std::pair<QLineEdit*, const char*> buttons[] = {
        {&panel->State1, "sbShoDiplomRules1"}, {&panel->State2, "SpeedButton2"}, {&panel->State3, "SpeedButton3"},
        {&panel->State4, "SpeedButton4"},      {&panel->State, "SpeedButton5"},  {&panel->IOTA, "SpeedButton6"}};
    int tag = 1;
    for (const auto& [field, name] : buttons) {
        const QString caption = tag <= 4 ? QStringLiteral(".%1.").arg(tag) : QStringLiteral("...");
        auto* action = new QAction(TextGlyph(caption), caption, field);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QStringLiteral("Choose from the award's items"));
        field->addAction(action, QLineEdit::TrailingPosition);
        // The pointer is copied into the lambda under its own name, because a structured binding
        // cannot be captured directly in C++17, and the copy stays valid after the loop ends. The
        // prefixes are read at the click, not now.
        connect(action, &QAction::triggered, this, [this, field = field] {
            NewQsoPanel* entry = controls_.NewQSOPanel;
            // The field's object name is passed as the award field name, so renaming the widget
            // would change what is looked up. MarkMissingValue relies on the same names.
            const QString chosen = ChooseAwardDistrict(field->objectName(), entry->mDxPrefix.text(), field->text(),
                                                       entry->mMainPrefix.text());
            // An empty answer covers cancel, a message or nothing to choose from; the text already
            // typed is then kept.
            if (!chosen.isEmpty())
                field->setText(chosen);
        });
        ++tag;
    }
}

// Builds the tree of award items from the current log, shows it in a modal chooser and returns the
// chosen value. An empty string comes back when no log is open, when building fails or gives a
// message, when the tree has no branches, or when the dialog is not accepted. The first two kinds
// of trouble in building are shown to the operator; an empty tree is passed over silently.
QString AwardStatisticCommands::ChooseAwardDistrict(const QString& fieldName, const QString& dxccPrefix,
                                                    const QString& current, const QString& mainPrefix) {
    // Taken first, so the chooser opens where the button was pressed even if the mouse moves while
    // the tree is being built.
    const QPoint cursor = QCursor::pos();
    if (!host_.LogModel().IsOpen())
        return {};
    AwardDistrictTree tree;
    try {
        tree = AwardDistrictTree::Build(adm_.LogWorkQuery().Handle(), fieldName, dxccPrefix, mainPrefix,
                                        adm_.CurrentLog.LogFileName);
    } catch (const std::exception& error) {
        host_.Dialogs().ShowError(QString::fromUtf8(error.what()));
        return {};
    }
    if (!tree.Message.isEmpty()) {
        host_.Dialogs().ShowWarning(tree.Message);
        return {};
    }
    if (tree.Branches.isEmpty())
        return {};
    TfmShowDiplomRules chooser(&window_);
    FormStorage& storage = host_.FormStorage1();
    const QString form = chooser.objectName();
    // The operator's colours for worked and confirmed items must be set before Fill; the defaults
    // apply until some have been stored.
    chooser.SetColours(
        storage.ReadValue(form, QStringLiteral("RzBitBtn1_Color"), TfmShowDiplomRules::DefaultWorkedColor).toInt(),
        storage.ReadValue(form, QStringLiteral("RzBitBtn2_Color"), TfmShowDiplomRules::DefaultConfirmedColor).toInt());
    // Saved as soon as they change, so new colours are kept even if the chooser is then cancelled.
    connect(&chooser, &TfmShowDiplomRules::ColoursChanged, this, [&storage, form](int worked, int confirmed) {
        storage.SaveValue(form, QStringLiteral("RzBitBtn1_Color"), worked);
        storage.SaveValue(form, QStringLiteral("RzBitBtn2_Color"), confirmed);
    });
    chooser.Fill(tree, fieldName, current);
    // The top left corner starts at the cursor and is pulled back if the window would pass the
    // right or bottom edge. With a right edge of 1919, a width of 400 and the cursor at 1800, the
    // right side would be at 2199; it is moved to 1919 and the left side becomes 1520.
    QRect place(cursor, chooser.size());
    if (const QScreen* screen = window_.screen()) {
        const QRect desktop = screen->availableGeometry();
        place.moveRight(std::min(place.right(), desktop.right()));
        place.moveBottom(std::min(place.bottom(), desktop.bottom()));
    }
    chooser.move(place.topLeft());
    if (host_.Dialogs().ExecModal(chooser) != QDialog::Accepted)
        return {};
    return chooser.ChosenValue();
}

// Both windows are children of the main window and would otherwise outlive this object, while
// their callbacks point to it. A window already destroyed has left its pointer null, and deleting
// null does nothing.
AwardStatisticCommands::~AwardStatisticCommands() {
    delete statistic_.data();
    delete manager_.data();
}

// Without an open log the open-log action runs instead. Otherwise the row's statistic is requested
// at once and the entry's follows when the timer runs out.
void AwardStatisticCommands::NewQSOawardsstatisticExecute() {
    if (!host_.LogModel().IsOpen()) {
        menuItems_.Openlog1.trigger();
        return;
    }
    statistic_->show();
    statistic_->raise();
    FindRDATimer.start();
    ShowRowStatistic();
}

// Shared by the statistic window and the awards manager. The grid moves to the last row just when
// the view could be opened; on failure it keeps its place.
void AwardStatisticCommands::ShowFiltered(const LogCondition& condition) {
    if (host_.LogModel().OpenView(condition, LogSortOrder::DateOrder(), true))
        controls_.DBGrid1->GoLast();
}

void AwardStatisticCommands::AwardsManagerExecute() {
    if (!host_.LogModel().IsOpen()) {
        menuItems_.Openlog1.trigger();
        return;
    }
    // The statistic window is closed before the manager is shown, so the two are not open together
    // after this command.
    if (statistic_ && statistic_->isVisible())
        statistic_->close();
    // The connections are made together with the window, inside this block. Outside it, each
    // further opening would connect them again and a single filter request would then run several
    // times.
    if (!manager_) {
        manager_ = new TfmAwardsUnitNew(adm_.LogWorkQuery(), adm_.AwardsWorkQuery(), host_.FormStorage1(),
                                        adm_.CurrentLog.LogFileName.trimmed(),
                                        QStringLiteral("Statistic.ini"), &window_);
        manager_->SetProgress(&adm_.Progress());
        manager_->ExecDialog = [this](QDialog& dialog) { return host_.Dialogs().ExecModal(dialog); };
        connect(manager_, &TfmAwardsUnitNew::OpenBandsManager, this, [this] {
            if (references_)
                references_->BandsMapAct.trigger();
        });
        connect(manager_, &TfmAwardsUnitNew::FilterLog, this, &AwardStatisticCommands::ShowFiltered);
        // The written sheet is handed to the desktop's program for that file type. When openUrl
        // reports failure, the warning gives the path so the operator can still find the file.
        connect(manager_, &TfmAwardsUnitNew::SheetWritten, this,
                [this](const QString& path) {
                    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
                        host_.Dialogs().ShowWarning(AwardOutputFiles::NoProgramOpens(path));
                });
        connect(manager_, &TfmAwardsUnitNew::Refused, this,
                [this](const QString& message) { host_.Dialogs().ShowWarning(message); });
    }
    manager_->show();
    manager_->raise();
}

// The call is left empty here because for this source the window can fetch it through EnteredCall
// and Values; band and mode are passed as they stand in the entry.
void AwardStatisticCommands::ShowEntryStatistic() {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel || !statistic_)
        return;
    statistic_->ShowStatistic(TfmNewQSOawardsstatisticN::EntryPanel, QString(), panel->Band.currentText(),
                              panel->Mode.currentText());
}

// A negative key means that the grid has no current row. The row is read again from the table, so
// the statistic sees saved data, not what the grid has cached.
void AwardStatisticCommands::ShowRowStatistic() {
    if (!statistic_ || !controls_.DBGrid1 || controls_.DBGrid1->CurrentKey() < 0)
        return;
    const std::optional<QsoRecord> row = adm_.CurrentLogWriter().Read(controls_.DBGrid1->CurrentKey());
    if (!row)
        return;
    // The band number is written with up to ten significant digits and no trailing zeros, so 14
    // becomes "14" and 3.5 becomes "3.5".
    statistic_->ShowStatistic(TfmNewQSOawardsstatisticN::LogRow, row->CallSign,
                              QString::number(row->DigiBand, 'g', 10), row->QSOMode);
}

void AwardStatisticCommands::ShowPickedCallStatistic(const QString& call, const QString& band,
                                                     const QString& mode) {
    if (statistic_)
        statistic_->ShowStatistic(TfmNewQSOawardsstatisticN::Other, call.trimmed(), band, mode);
}

// Returns an empty map when the call is empty or its territory cannot be found for today's date.
// The caller can tell that from a known call, whose map has its district fields present but empty.
QMap<QString, QString> AwardStatisticCommands::PickedCallValues(const QString& call) const {
    // A spot brings only its call: what the award needs comes from its territory.
    TFindTerritory territory;
    if (call.isEmpty() || !adm_.FindTerritory(call, QDate::currentDate(), territory))
        return {};
    // The keys match those Values builds for the other sources, except that QSOMode is absent: the
    // mode is not known here and reaches the window through ShowStatistic instead.
    return {{"CallSign", call},
            {"DXCCPrefix", territory.ARRLPrefix},
            {"MainPrefix", territory.Prefix},
            {"OMQTH", QString()},
            {"State", QString()},
            {"State1", QString()},
            {"State2", QString()},
            {"State3", QString()},
            {"State4", QString()},
            {"Grid", QString()},
            {"IOTA", QString()},
            {"CQZone", territory.CQZone},
            {"ITUZone", territory.ITUZone},
            {"WPX", GetWpxPrefix(call)},
            {"DXCC", QString::number(territory.DXCC)},
            {"Call", BaseCall(call)}};
}

// Gives the award fields under the same names for whichever source is asked, so the window need
// not know where they came from. The call argument counts for a picked call alone; the entry and
// the log row supply their own. An unknown source, a missing panel or a missing row gives an empty
// map.
QMap<QString, QString> AwardStatisticCommands::Values(int source, const QString& call) const {
    if (source == TfmNewQSOawardsstatisticN::Other)
        return PickedCallValues(call);
    QMap<QString, QString> values;
    if (source == TfmNewQSOawardsstatisticN::EntryPanel) {
        const NewQsoPanel* panel = controls_.NewQSOPanel;
        if (!panel)
            return values;
        // Hides the parameter of the same name on purpose of this branch: everything below is
        // derived from the call in the entry field.
        const QString call = panel->Calling.text().trimmed();
        values = {{"CallSign", call},
                  {"DXCCPrefix", panel->mDxPrefix.text()},
                  {"MainPrefix", panel->mMainPrefix.text()},
                  {"OMQTH", panel->QTH.text()},
                  {"State", panel->State.text()},
                  {"State1", panel->State1.text()},
                  {"State2", panel->State2.text()},
                  {"State3", panel->State3.text()},
                  {"State4", panel->State4.text()},
                  {"Grid", panel->mGrid.text()},
                  {"IOTA", panel->IOTA.text()},
                  {"CQZone", panel->mCQ.text()},
                  {"ITUZone", panel->mITU.text()},
                  {"WPX", GetWpxPrefix(call)},
                  {"DXCC", QString::number(panel->DxccNumber())},
                  {"QSOMode", panel->Mode.currentText()},
                  {"Call", BaseCall(call)}};
        return values;
    }
    if (source == TfmNewQSOawardsstatisticN::LogRow && controls_.DBGrid1) {
        const std::optional<QsoRecord> row = adm_.CurrentLogWriter().Read(controls_.DBGrid1->CurrentKey());
        if (!row)
            return values;
        // WPX is worked out from the full call, as for the other sources, but the base call and
        // the DXCC number are taken as stored in the row instead of being derived again.
        values = {{"CallSign", row->CallSign}, {"DXCCPrefix", row->DXCCPrefix}, {"MainPrefix", row->MainPrefix},
                  {"OMQTH", row->OMQTH},       {"State", row->State},           {"State1", row->State1},
                  {"State2", row->State2},     {"State3", row->State3},         {"State4", row->State4},
                  {"Grid", row->Grid},         {"IOTA", row->IOTA},             {"CQZone", row->CQZone},
                  {"ITUZone", row->ITUZone},   {"Call", row->Call},             {"DXCC", row->DXCC},
                  {"QSOMode", row->QSOMode},   {"WPX", GetWpxPrefix(row->CallSign)}};
    }
    return values;
}

// Full names are compared without regard to case, so "STATE1" marks State1 and not State. A name
// that belongs to none of the six fields marks nothing.
void AwardStatisticCommands::MarkMissingValue(const QString& field) {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel)
        return;
    for (QLineEdit* edit : {&panel->State, &panel->State1, &panel->State2, &panel->State3, &panel->State4, &panel->IOTA}) {
        if (edit->objectName().compare(field, Qt::CaseInsensitive) == 0)
            edit->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    }
}

// Resets just those fields whose style contains "yellow", so other styling stays. The word must
// agree with the colour set in MarkMissingValue, or the marks would never go away.
void AwardStatisticCommands::ClearMarks() {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel)
        return;
    for (QLineEdit* edit : {&panel->State, &panel->State1, &panel->State2, &panel->State3, &panel->State4, &panel->IOTA}) {
        if (edit->styleSheet().contains(QLatin1String("yellow")))
            edit->setStyleSheet(QString());
    }
}
