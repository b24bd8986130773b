#pragma once

#include "core/SharedRecords.h"
#include "data/log/ContestCallCursor.h"
#include "lookup/CallAnalysisHost.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// Where the check of a call reads what the log knows.
class CallCheckSources {
public:
    virtual ~CallCheckSources() = default;
    virtual bool FindTerritory(const QString& call, const QDate& date, TFindTerritory& territory) const = 0;
    // The worked status of the call's country on the band (MHz text) and mode
    // over the log set; worked is 1 when the country was worked at all.
    virtual int GetDxccWorkedStatus(const QString& band, const QString& mode, int& worked, const QString& call) = 0;
    // The current log's contacts of exactly this call, newest first.
    virtual std::vector<ContestCallRow> LoggedContacts(const QString& call) = 0;
    // The operator's note on the call from the friend list; empty for a stranger.
    virtual QString FriendNote(const QString& /*call*/) const { return {}; }
};

// The contest's say on a call in contest mode: its plug-in, and the repeat
// rules of the chosen contest inside the tour in force.
class DigitalContestJudge {
public:
    virtual ~DigitalContestJudge() = default;
    virtual bool PluginLoaded() const = 0;
    // The loaded plug-in scores contacts itself: its score alone says "repeat".
    virtual bool PluginScores() const = 0;
    // Fills the plug-in's context with the call and asks for its score.
    virtual int PluginScore(const ContestCallContext& call) = 0;
    virtual bool CountsAsRepeat(const ContestCallRow& row, const QString& band, const QString& mode) const = 0;
};

// The five colours of a checked call (COLORREF values).
struct CallCheckColors {
    int NewCountry = 16711680;    // "NewcontryCBFontColor"; also the own call
    int NewCountryOnBandOrMode = 32768;
    int NewCall = 255;
    int NewCallOnBandOrMode = 4194432;
    int Worked = 0; // the log grid's font colour
};

struct CallCheckRequest {
    QString Call;
    QString OwnCall;
    QString BandText; // the main window's band or frequency text
    QString Mode;
    bool ContestMode = false;
    QDate Today;
    QDate QsoDate;     // the main window's date and time, for the plug-in
    QDateTime QsoTime;
};

struct CallCheckResult {
    bool Skipped = false;   // the own call: nothing was checked
    bool FromCache = false;
    bool BandModeMissing = false; // no band or mode: no worked status asked
    bool Found = false;           // in the log (or a repeat in contest mode)
    bool TerritoryFound = false;
    TFindTerritory Territory;
    QString Caption; // as cached, previous contact between "!^" and "^!"
    int Color = 0;
    int Status = 0;
    int Worked = 0;
    QString CountryText;
    QString StatusText;

    bool HasPreviousContact() const;
    // The caption as the info line shows it: the first "!^" and "^!" blanked.
    QString ShownCaption() const;
};

// The check of one call against the log: colour, info caption and worked
// status, with the status cache answering a call checked before on the same
// band and mode outside contest mode. It runs inline on the caller's thread
// and never processes events: the worked status comes from the in-memory
// index, the contacts of the call from one indexed read.
class CallCheck {
public:
    CallCheck(CallCheckSources& sources, QStringList& cache);

    // Contest mode's plug-in and repeat rules; none counts every contact as a repeat.
    void SetContestJudge(DigitalContestJudge* judge) { judge_ = judge; }

    CallCheckResult Check(const CallCheckRequest& request, const CallCheckColors& colors);

    // "!^ dd.mm.yy <band> <mode>^!", the previous contact inside a caption.
    static QString StatusMarker(const ContestCallRow& row);
    static constexpr const char* kPluginRepeatMarker = "!^    ^!";
    // The colour of a country's worked status.
    static int StatusColor(int status, const CallCheckColors& colors, int current);

private:
    void FromLog(const CallCheckRequest& request, const CallCheckColors& colors, const QString& band,
                 CallCheckResult& result, QString& marker);

    CallCheckSources& sources_;
    QStringList& cache_;
    DigitalContestJudge* judge_ = nullptr;
};
