/*
 * Connects the reference-table commands to the menus and the log grid, and carries their results
 * back into the entry panel or a log row. The country editor is one long-lived window, linked once
 * to the entered call and the clipboard, while the pickers and the band managers are modal and
 * built for each use. Commands triggered from a menu run through a wrapper that turns exceptions
 * into an error message. Territory data reaches the entry panel through ChooseTerritory and a
 * stored row through AddtoUniqueCallsClick.
 */
#include "app/ReferenceCommands.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/SettingsCountryMenu.h"

#include "app/DeferredStartup.h"
#include "app/NewQsoPanel.h"
#include "core/CallsignRules.h"
#include "core/MaidenheadLocator.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "logbook/entry/NewQsoEntryState.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "platform/CurrentExceptionText.h"
#include "reference/ReferenceFields.h"
#include "reference/ReferencePicker.h"
#include "reference/ReferenceTableFile.h"
#include "reference/TfmBandsMap.h"
#include "reference/TfmBandsModeMenger.h"
#include "reference/TfmCountryEdit.h"
#include "reference/TimeZoneService.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <memory>

namespace {

void Setup(QAction& action, const char* name, const QString& text) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(text);
}

// The maintainer's station sees the maintenance tools of the editor.
const QString kMaintainerCall = QStringLiteral("VORNIK");

// The editor's settings of the time-zone service; written with their
// defaults when missing, so the operator finds them in the registry file.
const QString kEditorKey = QStringLiteral("TfmCountryEdit");
const QString kTimeZoneUrl = QStringLiteral("TimeZoneServiceURL");
const QString kTimeZoneUser = QStringLiteral("TimeZoneUserName");

// Saves the fallback only when nothing is stored yet, so a value the operator has changed is not
// overwritten at the next start.
QString Setting(FormStorage& storage, const QString& name, const QString& fallback) {
    if (!storage.HasValue(kEditorKey, name))
        storage.SaveValue(kEditorKey, name, fallback);
    return storage.ReadValue(kEditorKey, name, fallback).toString();
}

} // namespace

ReferenceCommands::ReferenceCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                     MainWindowControls& controls, MainWindowActions& windowActions)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls),
      windowActions_(windowActions) {
    Setup(Country1, "Country1", QStringLiteral("Show Country list"));
    Setup(Countrylistedit1, "Countrylistedit1", QStringLiteral("Show Country list"));
    Setup(AddtoUniqueCalls, "AddtoUniqueCalls", QStringLiteral("Add to Unique Calls"));
    Setup(BandsMapAct, "BandsMapAct", QStringLiteral("Bands manager"));
    Setup(BandsModesmeneger1, "BandsModesmeneger1", QStringLiteral("Bands - Modes manager"));
    Setup(ChangeTerrForm_, "ChangeTerrForm_", QStringLiteral("Change territory information"));
    Setup(ChangeAdministrativeSubdivision, "ChangeAdministrativeSubdivision",
          QStringLiteral("Change administrative subdivision"));
    // Wraps a member function so that no exception leaves the slot, which Qt does not support. It
    // is generic because the handlers differ in return type; a returned editor pointer is dropped.
    // The handler is copied into the inner lambda, which outlives this constructor. Code that
    // calls the public methods directly bypasses the wrapper and gets the exceptions itself.
    const auto reported = [this](auto handler) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                host_.Dialogs().ShowError(CurrentExceptionText());
            }
        };
    };
    connect(&Country1, &QAction::triggered, this, reported(&ReferenceCommands::Country1Click));
    connect(&Countrylistedit1, &QAction::triggered, this,
            reported(&ReferenceCommands::Countrylistedit1Click));
    connect(&AddtoUniqueCalls, &QAction::triggered, this,
            reported(&ReferenceCommands::AddtoUniqueCallsClick));
    connect(&ChangeTerrForm_, &QAction::triggered, this,
            reported(&ReferenceCommands::ChangeTerrForm_Execute));
    connect(&ChangeAdministrativeSubdivision, &QAction::triggered, this,
            reported(&ReferenceCommands::ChangeAdministrativeSubdivisionExecute));
    connect(&BandsMapAct, &QAction::triggered, this, reported(&ReferenceCommands::BandsMapActExecute));
    connect(&BandsModesmeneger1, &QAction::triggered, this,
            reported(&ReferenceCommands::BandsModesmeneger1Click));
    PlaceInMenus();
}

// Finds the menus by object name, so they must exist and be named before this object is
// constructed. A menu that is not found only loses its own items; the rest are still placed.
void ReferenceCommands::PlaceInMenus() {
    if (QMenu* settings = window_.menuBar()->findChild<QMenu*>(QStringLiteral("Settings1"))) {
        SettingsCountryMenu(*settings)->addAction(&Country1);
        settings->addAction(&BandsMapAct);
        settings->addAction(&BandsModesmeneger1);
    }
    if (QMenu* view = window_.menuBar()->findChild<QMenu*>(QStringLiteral("View1"))) {
        QMenu* territory = view->addMenu(QStringLiteral("Change territory information"));
        territory->setObjectName(QStringLiteral("Changeterritoryinformation1"));
        territory->addAction(&ChangeTerrForm_);
        territory->addAction(&ChangeAdministrativeSubdivision);
    }
    if (controls_.DBGrid1)
        controls_.DBGrid1->addActions({&Countrylistedit1, &AddtoUniqueCalls});
}

// The log's call is trimmed and upper-cased before the comparison, so stray spaces and lower case
// don't matter. OpenEditor passes the result only when it builds the editor.
bool ReferenceCommands::ToolsUnlocked() const {
    return adm_.DeveloperMode || adm_.CurrentLog.CallSign.trimmed().toUpper() == kMaintainerCall;
}

// Builds the editor on the first call and reuses it later, but refreshes its look and its call and
// date each time. With neither an entered call nor a readable log row, the editor is shown with
// the fields it already had.
TfmCountryEdit* ReferenceCommands::OpenEditor(bool fromEntry) {
    if (adm_.CurrentLog.LogFileName.trimmed().isEmpty())
        return nullptr;
    if (!editor_) {
        editor_ = new TfmCountryEdit(host_.Dialogs(), ToolsUnlocked(), &window_);
        // The main window stays the parent and owner, while this flag gives the editor a top-level
        // window of its own.
        editor_->setWindowFlag(Qt::Window);
        FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, editor_);
        // Belongs to the creation branch: connecting again at each opening would make every call
        // change and clipboard change run several times.
        ConnectEditor(*editor_);
    }
    editor_->TakeGridLook(*controls_.DBGrid1);
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (fromEntry && panel && !panel->Calling.text().isEmpty()) {
        editor_->SetCallAndDate(panel->Calling.text(), panel->mDate.date());
    } else {
        const qint64 key = controls_.DBGrid1 ? controls_.DBGrid1->CurrentKey() : -1;
        // A key of -1 skips the database read altogether. A key whose row is gone also gives an
        // empty result, and the fields are then left alone.
        const std::optional<QsoRecord> row = key >= 0 ? adm_.CurrentLogWriter().Read(key) : std::nullopt;
        if (row)
            editor_->SetCallAndDate(row->CallSign, row->QSODate);
    }
    editor_->show();
    editor_->raise();
    editor_->activateWindow();
    return editor_;
}

// The service settings and the storage are set even without an entry panel; the links to the
// entered call and the clipboard need the panel. Those connections use the editor as their context
// object, so Qt drops them when it is destroyed. The lambdas hold plain pointers to the panel,
// which must therefore live as long as the editor.
void ReferenceCommands::ConnectEditor(TfmCountryEdit& editor) {
    FormStorage& storage = host_.FormStorage1();
    editor.SetTimeZoneService(Setting(storage, kTimeZoneUrl, TimeZoneService::kDefaultUrl),
                              Setting(storage, kTimeZoneUser, QString()));
    editor.SetFormStorage(&storage);
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel)
        return;
    editor.SetCalling = [panel](const QString& call) { panel->Calling.setText(call); };
    // The editor's call-sign fields follow the entered call.
    connect(&panel->Calling, &QLineEdit::textChanged, &editor,
            [&editor, panel](const QString& call) { editor.SetCallAndDate(call, panel->mDate.date()); });
    // Text copied while the editor is shown is kept for its "New group"; a
    // call sign also becomes the entered call.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &editor, [&editor, panel] {
        if (!editor.isVisible())
            return;
        // The text is kept exactly as copied; only the call sign test and the entered call use the
        // trimmed form.
        editor.FClipboardText = QGuiApplication::clipboard()->text();
        // Setting the entered call also fires the textChanged link above, so the copied call comes
        // back into the editor's own fields through SetCallAndDate.
        if (IsValidCallsign(editor.FClipboardText.trimmed()))
            panel->Calling.setText(editor.FClipboardText.trimmed());
    });
}

TfmCountryEdit* ReferenceCommands::Country1Click() {
    return OpenEditor(true);
}

TfmCountryEdit* ReferenceCommands::Countrylistedit1Click() {
    return OpenEditor(false);
}

void ReferenceCommands::AddtoUniqueCallsClick() {
    // The editor opens before the row is checked, so without a current row the operator still gets
    // the editor, but nothing is added.
    TfmCountryEdit* editor = OpenEditor(true);
    const qint64 key = controls_.DBGrid1 ? controls_.DBGrid1->CurrentKey() : -1;
    if (!editor || key < 0)
        return;
    LogTableWriter writer = adm_.CurrentLogWriter();
    std::optional<QsoRecord> row = writer.Read(key);
    if (!row)
        return;
    // The dialog offers the row's own call; the row then takes the territory
    // of the call the dialog saved, which the new exception already answers.
    editor->Callsign2->setText(row->CallSign);
    // The operator may change the call in the dialog, so the lookup below takes the saved one
    // rather than the row's. It uses the date of the contact, not today's, because territories are
    // looked up by date.
    QString saved;
    if (!editor->AddUniqueCall(&saved))
        return;
    TFindTerritory t;
    if (adm_.FindTerritory(saved, row->QSODate, t)) {
        row->Continent = t.Continent;
        row->CQZone = ReferenceFields::PadZone(t.CQZone);
        row->ITUZone = ReferenceFields::PadZone(t.ITUZone);
        row->MainPrefix = t.Prefix;
        row->DXCCPrefix = t.ARRLPrefix;
    } else {
        // No territory for the saved call: all five columns are emptied, so that the row doesn't
        // keep values from its former territory.
        row->Continent.clear();
        row->CQZone.clear();
        row->ITUZone.clear();
        row->MainPrefix.clear();
        row->DXCCPrefix.clear();
    }
    // The row is written before the grid model hears of it. If the update throws, the model is not
    // told of a save that did not happen.
    writer.Update(*row);
    controls_.DBGrid1->LogModel()->RowSaved(key);
}

void ReferenceCommands::ChangeTerrForm_Execute() {
    ChooseTerritory(false);
}

void ReferenceCommands::ChangeAdministrativeSubdivisionExecute() {
    ChooseTerritory(true);
}

// Shows the country or subdivision table in a picker and copies the chosen row into the entry
// panel and its state. Up to the accepted choice nothing in the panel changes, so a cancel leaves
// the entry as it was. Without an open log it goes to Openlog1Click instead and does not come back
// to the choice.
void ReferenceCommands::ChooseTerritory(bool subdivision) {
    if (adm_.CurrentLog.LogFileName.trimmed().isEmpty()) {
        windowActions_.Openlog1Click();
        return;
    }
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (!panel || panel->Calling.text().trimmed().isEmpty())
        return;
    ReferenceTableFile table(subdivision ? ReferenceTableKind::Province : ReferenceTableKind::Country);
    QString error;
    // A failed load is fatal only when it left no rows; with some rows read, the picker still
    // opens.
    if (!table.Load(&error) && table.RowCount() == 0) {
        host_.Dialogs().ShowError(error);
        return;
    }
    std::unique_ptr<ReferencePicker> picker;
    if (subdivision)
        picker = std::make_unique<TfmProvince>(table, &window_);
    else
        picker = std::make_unique<TfmARRLlist>(table, &window_);
    // Opens on the territory the entry shows; the file spells bracketed prefixes its own way.
    const QString key = subdivision ? panel->mMainPrefix.text() : panel->mDxPrefix.text();
    // Takes the first row whose prefix matches. These are the same fields that an earlier choice
    // filled, so the picker reopens on that prefix; without a match it keeps its own starting row.
    for (int r = 0; r < table.RowCount(); ++r) {
        const QString rowKey =
            subdivision ? table.Text(r, QStringLiteral("Prefix"))
                        : ReferenceFields::CleanArrlPrefix(table.Text(r, QStringLiteral("ARRLPrefix")));
        if (rowKey == key) {
            picker->SetCurrentRow(r);
            break;
        }
    }
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, picker.get());
    if (host_.Dialogs().ExecModal(*picker) != QDialog::Accepted || picker->ChosenRow() < 0)
        return;
    const int r = picker->ChosenRow();
    const auto text = [&](const char* column) { return table.Text(r, QLatin1String(column)); };
    NewQsoEntryState& state = panel->EntryState();
    // The old locator belongs to the former territory, so it is dropped first and filled again
    // only at the end, if automatic locators are on.
    panel->mGrid.clear();
    state.FValidDx = true;
    state.FDxTimeDiff = table.Value(r, QStringLiteral("TimeDiff")).toInt();
    panel->Territory.setText(text("Country"));
    panel->mContinent.setText(text("Continent"));
    panel->mCQ.setText(text("CQZone"));
    panel->mITU.setText(text("ITUZone"));
    const QString dxccPrefix = ReferenceFields::CleanArrlPrefix(text("ARRLPrefix"));
    // A subdivision has its own main prefix, while the DX prefix stays that of its country. For a
    // country both fields get the same cleaned prefix.
    panel->mMainPrefix.setText(subdivision ? text("Prefix") : dxccPrefix);
    double latitude = 0, longitude = 0;
    // A coordinate that does not parse ends the choice here: the texts set above remain, but no
    // position is shown and no locator is worked out.
    if (!ReferenceFields::ParseCoordinate(text("Latitude"), latitude) ||
        !ReferenceFields::ParseCoordinate(text("Longitude"), longitude)) {
        panel->SetDxPrefix(dxccPrefix, panel->DxccNumber());
        host_.Dialogs().ShowError(QStringLiteral("'%1' is not a valid floating point value")
                                      .arg(text("Latitude") + QStringLiteral(" ") + text("Longitude")));
        return;
    }
    if (!subdivision)
        state.LastAnalysedCall = panel->Calling.text().toUpper();
    panel->SetDxPrefix(dxccPrefix, table.Value(r, QStringLiteral("DXCC")).toInt());
    panel->ShowDxPosition(latitude, longitude);
    // Reached only when both coordinates were parsed, after the panel has been filled.
    state.FNoCalcDxcc = true;
    // The locator comes from the table's position for the territory, so it stands for the area and
    // not for the station's real place.
    if (panel->AutoGrid.isChecked())
        panel->mGrid.setText(MaidenheadLocator::FromPosition({latitude, longitude}));
}

void ReferenceCommands::BandsMapActExecute() {
    TfmBandsMap editor(&window_);
    if (controls_.DBGrid1)
        editor.SrcList->setPalette(controls_.DBGrid1->palette());
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, &editor);
    host_.Dialogs().ExecModal(editor);
    // The dialog's result is not looked at: a save error is reported, and the band list refilled,
    // however the dialog was closed.
    if (!editor.SaveError().isEmpty())
        host_.Dialogs().ShowError(editor.SaveError());
    if (controls_.NewQSOPanel)
        DeferredStartup::FillBandList(controls_.NewQSOPanel->Band);
}

void ReferenceCommands::BandsModesmeneger1Click() {
    TfmBandsModeMenger manager(adm_.LogConnection(), host_.Dialogs(), &window_);
    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, &manager);
    host_.Dialogs().ExecModal(manager);
    // Edits still pending when the dialog closes are posted first, so that the mode list is filled
    // after they are stored.
    manager.PostPending();
    windowActions_.FillModeList();
}
