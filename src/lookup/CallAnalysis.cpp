#include "lookup/CallAnalysis.h"

#include "core/CallsignRules.h"
#include "core/EntryTextHelpers.h"
#include "core/FrequencyConversion.h"
#include "core/MaidenheadLocator.h"
#include "data/TAdm.h"
#include "data/log/UserLists.h"
#include "logbook/entry/NewQsoEntryState.h"
#include "lookup/CallAnalysisHost.h"
#include "lookup/LookupLogging.h"
#include "lookup/PreviousContactsDisplay.h"
#include "lookup/callbook/CallbookSources.h"
#include "platform/CurrentExceptionText.h"

#include <QScopeGuard>
#include <QTime>

#include <cmath>

namespace {

constexpr int SubsquareLength = 6;

const QString kUnknownLocation = QStringLiteral("Unknown location");

// A hand-over to a window or program of another subsystem: its failure is
// logged and the analysis goes on.
template <typename Action> void Guarded(const char* what, Action&& action) {
    try {
        action();
    } catch (...) {
        qCWarning(lcLookup, "Call analysis: %s failed: %s", what, qUtf8Printable(CurrentExceptionText()));
    }
}

bool KeepsCyrillic(int language) {
    return language == 1 || language == 5;
}

QString ForLanguage(const QString& text, int language) {
    return KeepsCyrillic(language) ? text : TransliterateCyrillic(text);
}

// The value of NAME in NAME=value lines; names compare without letter case.
QString PendingValue(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

void TakeIfNew(QString& field, const QString& value) {
    if (!value.isEmpty() && value != field)
        field = value;
}

void ClearInfoPanel(AnalysedEntry& entry) {
    for (QString* text :
         {&entry.Territory, &entry.Latitude, &entry.Longitude, &entry.Distance, &entry.azimuth,
          &entry.mContinent, &entry.mCQ, &entry.mITU, &entry.mMainPrefix, &entry.mDxPrefix})
        text->clear();
    entry.Dxcc = 0;
}

} // namespace

CallAnalysis::CallAnalysis(NewQsoEntryState& state, CallAnalysisHost& host) : state_(state), host_(host) {}

bool& CallAnalysis::PendingSaveFlag() {
    TAdm* adm = Adm();
    return adm ? adm->PendingSave : PendingSave;
}

bool CallAnalysis::AnalyseCall(const QString& call, const CallAnalysisOptions& options) {
    FLastPickedCall.clear();
    host_.EnableShowImageTimer(false);
    if (!options.LogOpen) {
        // Values left for this call must not reach the next one.
        FPendingValues.clear();
        return false;
    }
    Guarded("closing the extra award values", [this] { host_.CloseAwardsExWindow(); });

    AnalysedEntry entry = host_.ReadEntry();
    bool written = false;
    // A step that fails ends the analysis; the fields keep what the steps before wrote.
    const auto writeBack = qScopeGuard([&] {
        if (!written)
            host_.WriteEntry(entry);
    });
    const bool valid = [&call] {
        QString copy = call.trimmed();
        return call.trimmed().size() >= 2 && NormalizeCallsignForLookup(copy);
    }();
    if (!valid) {
        ResetInvalidCall(entry);
        return false;
    }
    const bool found = Analyse(call.trimmed(), entry, options);
    written = true;
    host_.WriteEntry(entry);

    Guarded("showing the country map", [this] { host_.ShowCountryMap(); });
    if (PendingSaveFlag()) {
        PendingSaveFlag() = false;
        host_.SaveQso();
    }
    Guarded("telling the automation clients", [this] { host_.NotifyAutomationClients(1); });
    return found;
}

void CallAnalysis::ResetInvalidCall(AnalysedEntry& entry) {
    FPendingValues.clear();
    state_.LastAnalysedCall.clear();
    if (previous_) {
        previous_->ShowWorkedStatus(false, QString());
        previous_->ClosePreviousQsos();
    }
    Guarded("handing the entry to the outside programs", [&] { host_.PassEntryToOutsidePrograms(entry); });
    ClearCallInfo(entry);
    entry.WorkedBefore = false;
}

bool CallAnalysis::Analyse(const QString& call, AnalysedEntry& entry, const CallAnalysisOptions& options) {
    host_.ReturnLogGridToLastRow();

    const bool newCall = call.toUpper() != state_.LastAnalysedCall.toUpper();
    if (newCall) {
        ClearCallInfo(entry);
        if (previous_)
            previous_->ClosePreviousQsos();
        if (options.AutoGrid) {
            std::optional<QString> locator;
            Guarded("asking the linked program for the locator",
                    [&] { locator = host_.RequestLinkedLocator(); });
            if (locator)
                entry.mGrid = QString(*locator).remove(QLatin1Char(' '));
        }
    }

    bool found = false;
    if (newCall) {
        TFindTerritory territory;
        found = territoryLookup_ && territoryLookup_(call, entry.mDate, territory);
        if (found) {
            ShowTerritory(call, entry, territory, options);
        } else {
            entry.Territory = kUnknownLocation;
            // No territory, so no active one: the contact must not be stored as valid.
            state_.FValidDx = false;
        }
    }

    {
        // Emptied whatever happens: the values were meant for this analysis only.
        const auto emptyPending = qScopeGuard([this] { FPendingValues.clear(); });
        ApplyPendingValues(entry, options);
    }

    if (!entry.CheckCallgign)
        FillFromEarlierContactsAndCallbooks(entry, options);
    else
        callbook_ = TFindCallbook();

    ApplyLocator(entry, options);
    Guarded("turning the rotator",
            [&] { host_.SendToPstRotator(view_.DxAzimuth, entry.Calling, options.LongPath); });

    FWorkedShown = true;
    if (previous_) {
        // The display reads the country and the band from the panel itself.
        host_.WriteEntry(entry);
        previous_->ShowWorkedStatus(true, call);
    }
    state_.LastAnalysedCall = call.toUpper();
    ShowFriendInfo(entry, call, options.Language);
    Guarded("handing the entry to the outside programs", [&] { host_.PassEntryToOutsidePrograms(entry); });

    FindQslManager(call, entry);

    host_.EnableShowImageTimer(true);
    Guarded("showing the call in the propagation program", [&] { host_.ShowInHamCap(call, entry.Band); });
    Guarded("telling the link library", [this] { host_.NotifyLinkAllControls(); });
    if (!FDecodeLine.trimmed().isEmpty()) {
        entry.mGrid = FDecodeGrid;
        FDecodeLine.clear();
        FDecodeGrid.clear();
    }
    return found;
}

void CallAnalysis::ShowTerritory(const QString& call, AnalysedEntry& entry, const TFindTerritory& territory,
                                 const CallAnalysisOptions& options) {
    entry.SQLVia = territory.QSL;
    entry.Territory = territory.Country;
    entry.mContinent = territory.Continent;
    entry.mCQ = territory.CQZone;
    entry.mITU = territory.ITUZone;
    entry.mMainPrefix = territory.Prefix;
    entry.mDxPrefix = territory.ARRLPrefix;
    entry.Dxcc = territory.DXCC;
    FDx = {territory.Latitude, territory.Longitude};
    Guarded("showing the station on the map", [&] { host_.ShowStation(call, FDx, {}, {}); });
    state_.FValidDx = territory.Status == QLatin1String("Active");
    FTerritory = FDx;
    state_.FDxTimeDiff = territory.TimeDiff;

    HandContestNumbers(call, entry, territory);
    SelectKeyboardLayout(entry, options);
    ShowDxPosition(entry, FDx, options.Home);
}

void CallAnalysis::HandContestNumbers(const QString& call, const AnalysedEntry& entry,
                                      const TFindTerritory& territory) {
    std::optional<int> rounds;
    Guarded("reading the contest definition", [&] { rounds = host_.ContestRounds(); });
    if (!rounds)
        return;
    Guarded("filling the contest plug-in context", [&] {
        ContestCallContext context;
        context.Call = call.left(255);
        context.DxccPrefix = territory.ARRLPrefix.left(255);
        context.Band = FrequencyToDigiBand(entry.Band).left(255);
        context.Mode = entry.Mode.left(255);
        context.Continent = territory.Continent.toUpper().left(255);
        context.MainPrefix = territory.Prefix.left(255);
        context.CQZone = territory.CQZone.left(255);
        context.ITUZone = territory.ITUZone.left(255);
        context.QsoDate = entry.mDate;
        // The contest counts whole minutes.
        if (entry.mTime.isValid())
            context.QsoTime = QDateTime(entry.mDate, QTime(entry.mTime.hour(), entry.mTime.minute()));
        host_.FillContestContext(context);
    });
    Guarded("handing the received number", [&] {
        switch (*rounds) {
        case 1:
            host_.HandReceivedNumber(territory.CQZone);
            break;
        case 2:
            host_.HandReceivedNumber(territory.ITUZone);
            break;
        case 3:
            host_.HandReceivedNumber(territory.ARRLPrefix);
            break;
        default:
            break;
        }
    });
    Guarded("asking the contest plug-in for the number", [this] {
        const QString number = host_.PluginGrabNumber();
        if (!number.trimmed().isEmpty())
            host_.HandReceivedNumber(number);
    });
}

void CallAnalysis::SelectKeyboardLayout(const AnalysedEntry& entry, const CallAnalysisOptions& options) {
    if (options.KeyboardLayoutRus == options.KeyboardLayoutIngl)
        return;
    const bool cyrillic = options.KeyboardPrefixes.contains(entry.mDxPrefix);
    Guarded("switching the keyboard layout", [&] {
        host_.ActivateKeyboardLayout(cyrillic ? options.KeyboardLayoutRus : options.KeyboardLayoutIngl);
    });
}

void CallAnalysis::ApplyPendingValues(AnalysedEntry& entry, const CallAnalysisOptions& options) {
    if (FPendingValues.isEmpty())
        return;
    const QStringList& lines = FPendingValues;
    TakeIfNew(entry.Name, PendingValue(lines, QStringLiteral("NAME")));
    TakeIfNew(entry.QTH, PendingValue(lines, QStringLiteral("QTH")));
    TakeIfNew(entry.mGrid, PendingValue(lines, QStringLiteral("GRIDSQUARE")));
    if (TAdm* adm = Adm())
        adm->CurrentModeText = entry.Mode;
    TakeIfNew(entry.Reportsent, PendingValue(lines, QStringLiteral("RST_SENT")));
    TakeIfNew(entry.Reportrcvd, PendingValue(lines, QStringLiteral("RST_RCVD")));
    const QString via = PendingValue(lines, QStringLiteral("QSL_VIA"));
    if (!via.isEmpty())
        entry.MNotesForQSO += QLatin1Char(' ') + via;
    const QString frequency = PendingValue(lines, QStringLiteral("FREQ"));
    if (!frequency.isEmpty() && !options.OmniRigCAT) {
        bool ok = false;
        const double mhz = frequency.toDouble(&ok);
        // A thousandth of a hertz keeps 14.0745 from truncating to 14074499 Hz.
        const double hz = mhz * 1e6 + 1e-3;
        if (ok && std::isfinite(hz) && hz > 0.0 && hz < 2147483647.0)
            Guarded("tuning to the given frequency",
                    [&] { host_.FrequencyChanged(static_cast<int>(std::trunc(hz))); });
    }
    if (PendingValue(lines, QStringLiteral("SAVE")) == QLatin1String("Y"))
        PendingSaveFlag() = true;
}

void CallAnalysis::FillFromEarlierContactsAndCallbooks(AnalysedEntry& entry,
                                                       const CallAnalysisOptions& options) {
    if (previous_) {
        host_.WriteEntry(entry);
        previous_->FindPreviousQsos(entry.Calling, false);
    }
    if (options.Autoshowawardslist)
        Guarded("showing the award list", [this] { host_.ShowNewQsoAwards(); });
    entry.WorkedBefore = false;

    const std::optional<PreviousQso> earlier = previous_ ? previous_->CurrentPreviousQso() : std::nullopt;
    if (earlier) {
        entry.WorkedBefore = true;
        entry.Name = earlier->OMName;
        if (earlier->CallSign == entry.Calling) {
            if (!earlier->Grid.isNull())
                entry.mGrid = earlier->Grid;
            entry.QTH = earlier->OMQTH;
            entry.IOTA = earlier->IOTA;
            entry.State = earlier->State;
            entry.State1 = earlier->State1;
            entry.State2 = earlier->State2;
            entry.State3 = earlier->State3;
            entry.State4 = earlier->State4;
            entry.SQLVia = earlier->QSLManager;
        }
    }

    callbook_ = TFindCallbook();
    callbook_.Name = entry.Name;
    callbook_.QTH = entry.QTH;
    callbook_.State = entry.State;
    callbook_.Grid = entry.mGrid;
    callbook_.IOTA = entry.IOTA;
    callbook_.QSLVia = entry.SQLVia;
    if (callbooks_)
        callbooks_->AskAll(entry.Calling, callbook_);

    entry.Name = ForLanguage(callbook_.Name, options.Language);
    entry.QTH = ForLanguage(callbook_.QTH, options.Language);
    entry.mGrid = callbook_.Grid;
    entry.State = callbook_.State;
    entry.IOTA = callbook_.IOTA;
    // The call books' note replaces only a note the analysis wrote itself.
    if (!NoteTypedByOperator(entry)) {
        entry.MNotesForQSO = callbook_.Note;
        filledNote_ = callbook_.Note;
    }
}

bool CallAnalysis::NoteTypedByOperator(const AnalysedEntry& entry) const {
    return !entry.MNotesForQSO.trimmed().isEmpty() && entry.MNotesForQSO != filledNote_;
}

bool CallAnalysis::NoteWrittenForCall(const AnalysedEntry& entry) const {
    const QString owner = entry.NoteCall.trimmed();
    return NoteTypedByOperator(entry) && !owner.isEmpty() &&
           owner.compare(entry.Calling.trimmed(), Qt::CaseInsensitive) == 0;
}

void CallAnalysis::ApplyLocator(AnalysedEntry& entry, const CallAnalysisOptions& options) {
    if (entry.mGrid.trimmed().isEmpty() && options.AutoGrid)
        entry.mGrid = MaidenheadLocator::FromPosition(FDx, SubsquareLength);
    const QString grid = entry.mGrid.trimmed();
    if (grid.size() != SubsquareLength)
        return;
    if (MaidenheadLocator::ValidLength(grid) == SubsquareLength) {
        if (const std::optional<GeoPosition> centre = MaidenheadLocator::Centre(grid))
            FDx = *centre;
    }
    ShowDxPosition(entry, FDx, options.Home);
}

void CallAnalysis::FindQslManager(const QString& call, AnalysedEntry& entry) {
    std::optional<QString> manager;
    if (managerLookup_) {
        manager = managerLookup_(call);
        QString base = call;
        if (!manager && ExtractBaseCallsign(base) && base != call)
            manager = managerLookup_(base);
    }
    if (manager) {
        entry.SQLVia = *manager;
        entry.ManagerFound = true;
    }
    if (entry.SQLVia.trimmed().isEmpty())
        entry.SQLVia = callbook_.QSLVia;
}

void CallAnalysis::ClearCallInfo() {
    AnalysedEntry entry = host_.ReadEntry();
    ClearCallInfo(entry);
    host_.WriteEntry(entry);
}

void CallAnalysis::ClearCallInfo(AnalysedEntry& entry) {
    const bool clearFields = !entry.CheckCallgign;
    if (clearFields) {
        state_.FDxTimeDiff = NewQsoEntryState::UnknownTimeDiff;
        ClearInfoPanel(entry);
        for (QString* text :
             {&entry.QTH, &entry.Name, &entry.SQLVia, &entry.State, &entry.State1, &entry.State2,
              &entry.State3, &entry.State4, &entry.IOTA, &entry.mGrid, &entry.LabelUser})
            text->clear();
        // A note goes with the station it was written for: another call starts without it.
        if (!NoteWrittenForCall(entry))
            entry.MNotesForQSO.clear();
        filledNote_.clear();
        entry.WorkedBefore = false;
    }
    entry.ManagerFound = false;
    state_.FNoCalcDxcc = false;
    state_.FAwardsExText.clear();
    Guarded("resetting the info panel", [&] { host_.CallInfoCleared(clearFields); });
}

void CallAnalysis::ShowDxPosition(AnalysedEntry& entry, const GeoPosition& dx, const GeoPosition& home) {
    view_ = DxPosition::Show(home, dx, entry.mGrid);
    entry.Latitude = DxPosition::LatitudeText(view_.Shown.Latitude);
    entry.Longitude = DxPosition::LongitudeText(view_.Shown.Longitude);
    entry.Distance = DxPosition::DistanceText(view_.DistanceKm);
    entry.azimuth = DxPosition::AzimuthText(view_.AzimuthShort, view_.AzimuthLong);
    if (TAdm* adm = Adm())
        adm->DxAzimuth = view_.DxAzimuth;
}

void CallAnalysis::ShowFriendInfo(AnalysedEntry& entry, const QString& call, int language) {
    if (entry.Calling.isEmpty())
        return;
    entry.LabelUser = GetLotwUserMark(call) + GetEqslUserMark(call);
    entry.DiplomLabel = ForLanguage(GetFriendHint(call), language);
}

bool CallAnalysis::FindPickedTerritory(const PickedCall& picked, const QDate& date,
                                       TFindTerritory& territory) const {
    const QString prefix = picked.LookupCall.trimmed();
    const QString call = picked.Call.trimmed();
    // Several provinces share one prefix ("R"): the row's own call tells which,
    // as long as it still reads as the stored prefix.
    if (territoryLookup_ && call.compare(prefix, Qt::CaseInsensitive) != 0) {
        TFindTerritory ofCall;
        if (territoryLookup_(call, date, ofCall) && ofCall.Prefix.compare(prefix, Qt::CaseInsensitive) == 0) {
            territory = ofCall;
            return true;
        }
    }
    if (prefixLookup_ && prefixLookup_(prefix, date, territory))
        return true;
    QString lookupCall = prefix;
    while (lookupCall.size() < 2)
        lookupCall += QLatin1Char('0');
    return territoryLookup_ && territoryLookup_(lookupCall, date, territory);
}

QString CallAnalysis::SpotterCall(const QString& spotter) {
    // The node's suffix after the call ("DL1ABC-#", "W3LPL-2") is no part of it.
    QString call = spotter.trimmed();
    if (const qsizetype dash = call.indexOf(QLatin1Char('-')); dash > 0)
        call.truncate(dash);
    return call;
}

bool CallAnalysis::ShowCallInfo(const PickedCall& picked, const GeoPosition& home) {
    if (state_.FSavingQso || picked.Call.trimmed().isEmpty())
        return false;
    FDx = {};
    const QDate date = picked.Date.isValid() ? picked.Date : QDate::currentDate();
    TFindTerritory territory;
    const bool found = FindPickedTerritory(picked, date, territory);

    AnalysedEntry entry = host_.ReadEntry();
    const bool entryEmpty = entry.Calling.trimmed().isEmpty();
    if (found) {
        const QString grid = picked.Grid.trimmed();
        FDx = {territory.Latitude, territory.Longitude};
        if (grid.size() == SubsquareLength && MaidenheadLocator::ValidLength(grid) == SubsquareLength)
            FDx = MaidenheadLocator::Centre(grid).value_or(FDx);
        if (entryEmpty) {
            entry.Territory = territory.Country;
            entry.mContinent = territory.Continent;
            entry.mCQ = picked.ZonesOfRow ? picked.ZonesOfRow->first : territory.CQZone;
            entry.mITU = picked.ZonesOfRow ? picked.ZonesOfRow->second : territory.ITUZone;
            entry.mMainPrefix = territory.Prefix;
            entry.mDxPrefix = territory.ARRLPrefix;
            entry.Dxcc = territory.DXCC;
            ShowDxPosition(entry, FDx, home);
        }
        Guarded("showing the country in the status bar", [&] { host_.ShowStatusText(territory.Country); });
    } else if (entryEmpty) {
        ClearInfoPanel(entry);
        entry.Territory = kUnknownLocation;
    }
    host_.WriteEntry(entry);
    // A call of no known territory is not put at 0 N 0 E: the map goes back to home.
    Guarded("showing the station on the map", [&] {
        if (!found) {
            host_.ShowStation({}, home, {}, {});
            return;
        }
        TFindTerritory spotter;
        const QString spotterCall = SpotterCall(picked.Spotter);
        if (!spotterCall.isEmpty() && territoryLookup_ &&
            territoryLookup_(spotterCall, QDate::currentDate(), spotter))
            host_.ShowStation(picked.Call, FDx, spotterCall, {spotter.Latitude, spotter.Longitude});
        else
            host_.ShowStation(picked.Call, FDx, {}, {});
    });
    return found;
}
