/*
 * Answers the digital-mode window's requests from the main window's entry panel, the current log
 * and neighbouring command objects. When DigitalModeCommands announces a new window, Attach builds
 * the hand-over and the contest panel for it and joins them by callbacks, so that a checked call,
 * a received number, a saved contact or a band change gets from one side to the other. Windows can
 * come and go while this object stays, so the callbacks into a contest panel are cleared when its
 * window is destroyed. The entry panel is reached through Panel(), which turns null once that
 * panel is gone; the answers are then empty and the orders do nothing.
 */
#include "app/DigitalEntryCommands.h"

#include "app/BandMapCommands.h"
#include "app/ContestCommands.h"
#include "app/DigitalHeardList.h"
#include "app/DigitalModeCommands.h"
#include "app/EntryHelpers.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "app/PanelAnalysisHost.h"
#include "app/PskReporterCommands.h"
#include "app/ReferenceCommands.h"
#include "app/SpotSendCommands.h"
#include "cluster/bandmap/TfmBandMaster.h"
#include "contest/DigitalContestMacros.h"
#include "contest/DigitalContestPanel.h"
#include "contest/TfmContestRules.h"
#include "data/TAdm.h"
#include "data/settings/TIni.h"
#include "digimode/handover/RxHandOver.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/TfmMMvari.h"
#include "logbook/LogbookModule.h"
#include "logbook/entry/NewQsoEntryState.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/CallAnalysis.h"
#include "lookup/PreviousContactsPanel.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"

#include <QMainWindow>

namespace {

// The mark in FLookupSource for a map lookup asked for by the digital window: ShowCallOnMap writes
// it and ShowMapCall ignores calls with any other value.
constexpr int kLookupSourceDigital = 3;

} // namespace

// DigitalModeCommands must already be a child of the main window, since it is looked up here once;
// without it the WindowOpening signal is not connected and Attach has to be called directly. The
// contest pointer may be null, and Attach then leaves out the plug-in callbacks.
DigitalEntryCommands::DigitalEntryCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                           MainWindowControls& controls, MainWindowState& windowState,
                                           MainWindowActions& windowActions, ContestCommands* contest)
    : QObject(&window), adm_(adm), main_(window), host_(host), controls_(controls), windowState_(windowState),
      windowActions_(windowActions), contest_(contest) {
    if (auto* digital = window.findChild<DigitalModeCommands*>())
        connect(digital, &DigitalModeCommands::WindowOpening, this, &DigitalEntryCommands::Attach);
    // The callback is tested at the time of the signal, because Attach sets it for a window and
    // the window's end clears it. A save made between two windows passes without effect here.
    connect(&host.Logbook(), &LogbookModule::QsoSaved, this, [this] {
        if (QsoSaved)
            QsoSaved();
    });
    panel_ = controls.NewQSOPanel;
    if (NewQsoPanel* panel = Panel()) {
        connect(&panel->Calling, &QLineEdit::textChanged, this, [this](const QString& call) {
            if (CallingChanged)
                CallingChanged(call);
        });
        connect(&panel->Band, &QComboBox::currentTextChanged, this, [this] {
            if (BandChanged)
                BandChanged();
        });
        // The number a contest plug-in grabs from the analysed call also fills the contest panel.
        PanelAnalysisHost& analysis = panel->AnalysisHost();
        // The handler already in place is copied into the lambda and run first, so the contest
        // panel is served in addition to it, not in its stead.
        analysis.ReceivedNumber = [this, before = analysis.ReceivedNumber](const QString& number) {
            if (before)
                before(number);
            // The QPointer is null before the first window and after a window has gone, and
            // outside contest mode the number is not passed on.
            if (contestPanel_ && contestPanel_->ContestMode())
                contestPanel_->SetReceivedNumber(number);
        };
    }
}

DigitalEntryCommands::~DigitalEntryCommands() = default;

RxHandOver* DigitalEntryCommands::HandOver() const {
    return handOver_;
}

DigitalContestPanel* DigitalEntryCommands::ContestPanel() const {
    return contestPanel_;
}

// The order matters: the hand-over comes first because the contest panel's callbacks capture it,
// and the contest list is loaded last, when the callbacks it may lead to are in place. Both
// objects are kept in QPointers, so HandOver() and ContestPanel() return null after they are
// deleted.
void DigitalEntryCommands::Attach(TfmMMvari& window) {
    handOver_ = new RxHandOver(window, *this, adm_);
    contestPanel_ = new DigitalContestPanel(*this, window.Host().Storage(), adm_.WorkConnection(), adm_.CallStatusCache);
    window.ContestPlace().addWidget(contestPanel_);
    window.SetContestSide(&contestPanel_->Side());
    RxHandOver* handOver = handOver_;
    if (controls_.PreviousContacts && controls_.PreviousContacts->PreviousGrid)
        handOver->PreviousGrid.Follow(*controls_.PreviousContacts->PreviousGrid);
    if (host_.Helpers())
        DigitalHeardList::Attach(*host_.Helpers(), window, adm_);
    DigitalContestPanel* panel = contestPanel_;
    TfmMMvari* digital = &window;
    if (contest_) {
        panel->Judge().SetPluginHost(&contest_->Plugins());
        panel->LoadPlugin = [this](const QString& file) { contest_->LoadContestPlugin(file); };
        panel->UnloadPlugin = [this] { contest_->Plugins().UnloadContestPlugin(); };
        // The rules window is modal and built anew for each opening; the contest is selected
        // before exec(), which does not return until the window is closed.
        panel->OpenRules = [this, digital](const QString& contest) {
            TfmContestRules rules(adm_.WorkConnection(), host_.FormStorage1(),
                                  contest_->Plugins().PluginFolder(), digital);
            rules.SelectContest(contest);
            rules.exec();
        };
    }
    panel->ChannelMode = [digital] { return digital->Engine().ChannelMode(0); };
    panel->CheckCall = [handOver](const QString& call) { return handOver->Recognition().CheckCall(call, false); };
    panel->StopAutoCQ = [handOver] { handOver->StopAutoCQ(); };
    // The contest panel trades places with the macro panel and the hand-over's own QSO panel:
    // showing the one hides the other two, and the reverse.
    panel->ShowPanel = [digital, handOver](bool shown) {
        digital->ContestPanel.setVisible(shown);
        digital->MacroPanel.setVisible(!shown);
        handOver->QsoPanel().setVisible(!shown);
    };
    // The panel's buttons and templates go through the window's macros; the panel owns them.
    if (auto* commands = main_.findChild<DigitalModeCommands*>(); commands && commands->Macros())
        new DigitalContestMacros(*panel, *commands->Macros(), window);
    // Lets the hand-over read and fill the contest panel without knowing its class. The lambdas
    // hold the panel as a plain pointer, so they must not be called after it is deleted.
    RxHandOver::ContestHooks hooks;
    hooks.Call = [panel] { return panel->Callsing.text(); };
    hooks.PutCallsign = [panel](const QString& call) { panel->PutCallsign(call); };
    hooks.NormalizeReceivedNumber = [panel](const QString& text) { return panel->NormalizeReceivedNumber(text); };
    hooks.SetNumber = [panel](const QString& number) { panel->Number.setText(number); };
    hooks.CallChecked = [panel](const QString& call, const CallCheckResult& result) {
        panel->CallChecked(call, result);
    };
    handOver->SetContest(hooks, &panel->Judge());
    // There is one QsoSaved and one BandChanged for the whole object, so attaching a window
    // replaces what an earlier one had set.
    QsoSaved = [panel] { panel->QsoSaved(); };
    BandChanged = [panel] { panel->UpdateContestNumber(false); };

    auto* contestSetup = window.Configure1.addAction(QStringLiteral("Contest Setup"));
    contestSetup->setObjectName(QStringLiteral("Contestsetup1"));
    connect(contestSetup, &QAction::triggered, panel, &DigitalContestPanel::Contestsetup1Click);
    // The main window's manager; it reloads the entry's mode list when it closes.
    if (auto* reference = main_.findChild<ReferenceCommands*>()) {
        auto* bandsAndModes = window.Configure1.addAction(QStringLiteral("Bands - Modes manager"));
        bandsAndModes->setObjectName(QStringLiteral("BandsandModes1"));
        connect(bandsAndModes, &QAction::triggered, &reference->BandsModesmeneger1, &QAction::trigger);
    }
    // The contest chosen last is read from the settings, empty when none was stored. Only after
    // this call does ContestMode() below tell which panel to show and whether to lock the entry.
    panel->ReloadContests(window.Host().MainIni().ReadString(QStringLiteral("Contest"), QStringLiteral("ContestCond"),
                                                             QString()));
    const bool contestMode = panel->ContestMode();
    panel->ShowPanel(contestMode);
    panel->LockEntryPanel(contestMode);
    // Call statuses cached before the window opened are dropped, so they are worked out again
    // under the contest settings just loaded.
    adm_.CallStatusCache.clear();
    // The two callbacks hold a plain pointer to the contest panel; left in place, the next save or
    // band change would call into a deleted object. The entry is unlocked too, as a contest may
    // have left its fields disabled.
    connect(&window, &QObject::destroyed, this, [this] {
        QsoSaved = nullptr;
        BandChanged = nullptr;
        LockEntryPanel(false);
    });
}

NewQsoPanel* DigitalEntryCommands::Panel() const {
    // The entry panel goes before the main window's other parts at exit.
    return panel_;
}

// Gives an empty string when the entry panel is gone, which a caller cannot tell from a blank
// field. Notes may hold several lines.
QString DigitalEntryCommands::Text(Field field) const {
    const NewQsoPanel* p = Panel();
    if (!p)
        return {};
    switch (field) {
    case Field::Calling: return p->Calling.text();
    case Field::Reportsent: return p->Reportsent.currentText();
    case Field::Reportrcvd: return p->Reportrcvd.currentText();
    case Field::Name: return p->Name.text();
    case Field::QTH: return p->QTH.text();
    case Field::mGrid: return p->mGrid.text();
    case Field::MNotesForQSO: return p->MNotesForQSO.toPlainText();
    case Field::eWorked: return p->eWorked.text();
    case Field::SQLVia: return p->SQLVia.text();
    case Field::IOTA: return p->IOTA.text();
    case Field::State: return p->State.text();
    }
    return {};
}

void DigitalEntryCommands::SetText(Field field, const QString& text) {
    NewQsoPanel* p = Panel();
    if (!p)
        return;
    switch (field) {
    case Field::Calling:
        // Writing the call that is already there does not restart the analysis timer. HandOverCall
        // is the way to have the same call analysed again.
        if (p->Calling.text() != text) {
            p->Calling.setText(text);
            p->FindPrefixTimer.start();
        }
        break;
    case Field::Reportsent: p->Reportsent.setCurrentText(text); break;
    case Field::Reportrcvd: p->Reportrcvd.setCurrentText(text); break;
    case Field::Name: p->Name.setText(text); break;
    case Field::QTH: p->QTH.setText(text); break;
    case Field::mGrid: p->mGrid.setText(text); break;
    case Field::MNotesForQSO: p->MNotesForQSO.setPlainText(text); break;
    case Field::eWorked: p->eWorked.setText(text); break;
    case Field::SQLVia: p->SQLVia.setText(text); break;
    case Field::IOTA: p->IOTA.setText(text); break;
    case Field::State: p->State.setText(text); break;
    }
}

// Unlike SetText, this arms the lookup and restarts the analysis timer even when the entry already
// holds the same call.
void DigitalEntryCommands::HandOverCall(const QString& call) {
    NewQsoPanel* p = Panel();
    if (!p)
        return;
    windowState_.FLookupArmed = true;
    p->Calling.setText(call);
    p->FindPrefixTimer.stop();
    p->FindPrefixTimer.start();
}

// Only notes the call and restarts the timer; the lookup itself is left to ShowMapCall. With
// several picks in quick succession the last one is in mapCall_ when the timer fires.
void DigitalEntryCommands::ShowCallOnMap(const QString& call) {
    mapCall_ = call;
    windowState_.FLookupSource = kLookupSourceDigital;
    controls_.FinMapTimer.stop();
    controls_.FinMapTimer.start();
}

void DigitalEntryCommands::ShowMapCall(int source) {
    NewQsoPanel* panel = Panel();
    // A call typed into the entry goes before a picked one, so the pick is dropped while the entry
    // holds a call.
    if (source != kLookupSourceDigital || !panel || panel->HasEnteredCall() || mapCall_.isEmpty())
        return;
    CallAnalysis::PickedCall picked;
    picked.LookupCall = mapCall_;
    picked.Call = mapCall_;
    panel->Analysis().ShowCallInfo(picked, {windowState_.FHomeLatitude, windowState_.FHomeLongitude});
}

QString DigitalEntryCommands::BandText() const {
    return Panel() ? Panel()->Band.currentText() : QString();
}

QString DigitalEntryCommands::ModeText() const {
    return Panel() ? Panel()->Mode.currentText() : QString();
}

QDate DigitalEntryCommands::QsoDate() const {
    return Panel() ? Panel()->mDate.date() : QDate();
}

// The entry's date and time are taken as UTC with no conversion: 23:50 on 5 March becomes 23:50
// UTC of that day whatever the computer's time zone.
QDateTime DigitalEntryCommands::QsoTime() const {
    return Panel() ? QDateTime(QsoDate(), Panel()->mTime.time(), Qt::UTC) : QDateTime();
}

// Put into one form for comparison, so " n0call " in the log's data is returned as "N0CALL". The
// name, QTH and grid below are returned as stored.
QString DigitalEntryCommands::OwnCall() const {
    return adm_.CurrentLog.CallSign.trimmed().toUpper();
}

QString DigitalEntryCommands::OwnName() const {
    return adm_.CurrentLog.Name;
}

QString DigitalEntryCommands::OwnQth() const {
    return adm_.CurrentLog.QTH;
}

QString DigitalEntryCommands::OwnGrid() const {
    return adm_.CurrentLog.Grid;
}

// Goes through the panel's own action, so the save follows the same path as the user's command,
// and a disabled action saves nothing.
void DigitalEntryCommands::SaveQso() {
    if (Panel())
        Panel()->SaveQso.trigger();
}

void DigitalEntryCommands::EmptyQso() {
    if (Panel())
        Panel()->EmptyQSO.trigger();
}

// Locks the call and the two reports only. The fields are disabled for the user, yet SetText can
// still write to them.
void DigitalEntryCommands::LockEntryPanel(bool lock) {
    if (NewQsoPanel* p = Panel()) {
        p->Calling.setEnabled(!lock);
        p->Reportsent.setEnabled(!lock);
        p->Reportrcvd.setEnabled(!lock);
    }
}

bool DigitalEntryCommands::PskReporterOn() const {
    const auto* psk = main_.findChild<PskReporterCommands*>();
    return psk && psk->PSKAutomaticPropagationReporter2.isChecked();
}

void DigitalEntryCommands::ReportToPskReporter(const QString& call, const QString& mode, const QString& hz) {
    windowActions_.ReportToPskReporter(call, mode, hz, 64);
}

// The first parameter is not used: the spot is made of the text and the frequency alone. Without a
// SpotSendCommands object nothing is sent.
void DigitalEntryCommands::SendTelnetSpot(const QString&, const QString& text, const QString& khz) {
    if (auto* spots = main_.findChild<SpotSendCommands*>())
        spots->SendTelnetSpot(text, true, khz);
}

void DigitalEntryCommands::AddOwnSpot(const QString& call) {
    if (auto* bandMap = main_.findChild<BandMapCommands*>())
        bandMap->BandMap().AddOwnSpot(call, 1);
}

bool DigitalEntryCommands::CallsignListOpen() const {
    return host_.Helpers() && host_.Helpers()->CallsignListOpen();
}

// With the list closed the call goes to the band map as an own spot instead, and the locked flag
// has no effect; an empty call is then dropped. With the list open the call is passed on even when
// empty.
void DigitalEntryCommands::AddToCallsignList(const QString& call, bool locked) {
    if (!CallsignListOpen()) {
        if (!call.isEmpty())
            AddOwnSpot(call);
        return;
    }
    // Helpers() needs no test here, as CallsignListOpen() is true only when it is not null.
    host_.Helpers()->AddToCallsignList(call, locked);
}

void DigitalEntryCommands::ToggleCallsignList() {
    if (host_.Helpers())
        host_.Helpers()->ToggleCallsignList();
}

// Falls back to black while there is no log grid.
int DigitalEntryCommands::GridFontColor() const {
    return ColorRefFromColor(controls_.DBGrid1 ? controls_.DBGrid1->palette().color(QPalette::Text)
                                               : QColor(Qt::black));
}
