#pragma once

#include "core/GeoPosition.h"
#include "core/SharedRecords.h"
#include "lookup/AnalysedEntry.h"
#include "lookup/DxPosition.h"
#include "lookup/callbook/TFindCallbook.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CallAnalysisHost;
class CallbookSources;
class PreviousContactsDisplay;
struct NewQsoEntryState;

// Settings the analysis reads, as they stand when it runs.
struct CallAnalysisOptions {
    bool LogOpen = false;
    bool AutoGrid = false;           // a missing locator is computed from the position
    bool Autoshowawardslist = false; // the award list follows every analysis
    bool LongPath = false;           // cbLP_SP: the rotator turns the long way
    bool OmniRigCAT = false;         // the rig gives the frequency
    int KeyboardLayoutRus = 0;
    int KeyboardLayoutIngl = 0;
    QStringList KeyboardPrefixes; // DXCC prefixes that take the first layout
    int Language = 0;             // 1 Russian and 5 Ukrainian keep Cyrillic texts
    GeoPosition Home;             // the station
};

// The analysis of the entered call: territory, zones and position, previous
// contacts and worked status, the correspondent's fields from earlier
// contacts, call books and the manager table, and the hand-overs to the
// windows and programs around it. It works on a copy of the entry fields and
// gives them back to the host, also when a step fails.
class CallAnalysis {
public:
    using TerritoryLookupFunction =
        std::function<bool(const QString& call, const QDate& date, TFindTerritory& result)>;
    // The manager table's answer for a call; nothing when it has no row.
    using ManagerLookupFunction = std::function<std::optional<QString>(const QString& call)>;

    CallAnalysis(NewQsoEntryState& state, CallAnalysisHost& host);

    void SetTerritoryLookup(TerritoryLookupFunction lookup) { territoryLookup_ = std::move(lookup); }
    // The territory whose own prefix is exactly the text given.
    void SetPrefixLookup(TerritoryLookupFunction lookup) { prefixLookup_ = std::move(lookup); }
    void SetManagerLookup(ManagerLookupFunction lookup) { managerLookup_ = std::move(lookup); }
    // Null means nothing is shown, respectively asked.
    void SetPreviousContactsDisplay(PreviousContactsDisplay* display) { previous_ = display; }
    void SetCallbookSources(CallbookSources* sources) { callbooks_ = sources; }
    PreviousContactsDisplay* PreviousContacts() const { return previous_; }

    // TfmEditNewQso.AnalyseCall: true when the territory of a new call was found.
    bool AnalyseCall(const QString& call, const CallAnalysisOptions& options);
    // The reset of the info panel (and, unless the correspondent's data are
    // protected, of the correspondent's fields) on the host's fields.
    void ClearCallInfo();
    // The position shown for the DX and the way to it, written into the entry.
    void ShowDxPosition(AnalysedEntry& entry, const GeoPosition& dx, const GeoPosition& home);
    // The user-list marks and the friend hint of the call.
    static void ShowFriendInfo(AnalysedEntry& entry, const QString& call, int language);

    // A call picked outside the entry field (a log row, a spot). zonesOfRow
    // holds the zones the row stores, taken instead of the territory's.
    struct PickedCall {
        QString LookupCall;
        QString Call;
        QString Grid;
        QString Spotter; // the spot's spotter, shown as the map's second station
        QDate Date;                                            // null: today
        std::optional<std::pair<QString, QString>> ZonesOfRow; // CQ, ITU
    };
    // TfmEditNewQso.ShowCallInfo for a log row; true when the territory was found.
    // LookupCall is a territory's own prefix (a row's stored MainPrefix) before
    // it is read as a call: "R" is European Russia, where the call "R0" is the Far East.
    bool ShowCallInfo(const PickedCall& picked, const GeoPosition& home);
    // The spotter's own call: its node suffix from the first "-" on cut off.
    static QString SpotterCall(const QString& spotter);

    // --- State the window and outside programs share with the analysis -----------
    // NAME=value lines an outside program left for the next analysis.
    QStringList FPendingValues;
    QString FDecodeLine;
    QString FDecodeGrid;
    GeoPosition FDx;        // FDxLatitude, FDxLongitude
    GeoPosition FTerritory; // FTerritoryLatitude, FTerritoryLongitude
    bool FWorkedShown = false;
    QString FLastPickedCall;
    // Without a data module the save request of the pending values is kept here.
    bool PendingSave = false;
    // The last position shown (FShownLatitude, FDistanceKm, FAzimuthShort, ...).
    const DxPosition::View& LastView() const { return view_; }
    // What the last analysis got from the call books (step QSL manager reads it).
    const TFindCallbook& CallbookAnswer() const { return callbook_; }

private:
    bool FindPickedTerritory(const PickedCall& picked, const QDate& date, TFindTerritory& territory) const;
    bool Analyse(const QString& call, AnalysedEntry& entry, const CallAnalysisOptions& options);
    void ClearCallInfo(AnalysedEntry& entry);
    void ResetInvalidCall(AnalysedEntry& entry);
    void ShowTerritory(const QString& call, AnalysedEntry& entry, const TFindTerritory& territory,
                       const CallAnalysisOptions& options);
    void HandContestNumbers(const QString& call, const AnalysedEntry& entry, const TFindTerritory& territory);
    void SelectKeyboardLayout(const AnalysedEntry& entry, const CallAnalysisOptions& options);
    void ApplyPendingValues(AnalysedEntry& entry, const CallAnalysisOptions& options);
    void FillFromEarlierContactsAndCallbooks(AnalysedEntry& entry, const CallAnalysisOptions& options);
    void ApplyLocator(AnalysedEntry& entry, const CallAnalysisOptions& options);
    void FindQslManager(const QString& call, AnalysedEntry& entry);
    // The note field belongs to the operator when it holds text the analysis did not write.
    bool NoteTypedByOperator(const AnalysedEntry& entry) const;
    // ... and it belongs to the entered station when it was written while that call stood in the field.
    bool NoteWrittenForCall(const AnalysedEntry& entry) const;
    bool& PendingSaveFlag();

    NewQsoEntryState& state_;
    CallAnalysisHost& host_;
    TerritoryLookupFunction territoryLookup_;
    TerritoryLookupFunction prefixLookup_;
    ManagerLookupFunction managerLookup_;
    PreviousContactsDisplay* previous_ = nullptr;
    CallbookSources* callbooks_ = nullptr;
    TFindCallbook callbook_;
    DxPosition::View view_;
    QString filledNote_; // the note as the call books last wrote it
};
