/*
 * Turns the entered fields into one log row and writes it through the appender. SaveQso drives the
 * rest: the checks come first and touch no state, then SavingScope holds the flags while the hooks
 * are asked, BuildRecord fills the row and the appender stores it. A failed store returns before
 * the panel is cleared. The hooks, the signals and the clearing run under Guarded, so an error in
 * one of them neither stops the save nor changes its outcome.
 */
#include "logbook/entry/QsoSaveController.h"

#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "data/CallStatusLines.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/LogbookLogging.h"
#include "logbook/entry/QsoAppender.h"
#include "logbook/entry/QsoSaveHooks.h"
#include "platform/CurrentExceptionText.h"
#include "widgets/MessageDisplay.h"

#include <exception>
#include <source_location>

namespace {

// A step after the write must not stop the steps after it; the log names
// the step by the line that guards it.
template <typename Step>
void Guarded(Step&& step, const std::source_location where = std::source_location::current()) {
    try {
        step();
    } catch (...) {
        qCWarning(lcLogbook, "A step of saving a QSO failed (%s:%u), the save goes on: %s",
                  qUtf8Printable(QString::fromUtf8(where.file_name()).section('/', -1)), where.line(),
                  qUtf8Printable(CurrentExceptionText()));
    }
}

QString DigiBandText(const QString& bandText) {
    try {
        return FrequencyToDigiBand(bandText.trimmed());
    } catch (...) {
        qCWarning(lcLogbook, "Finding the band of \"%s\" failed: %s", qUtf8Printable(bandText),
                  qUtf8Printable(CurrentExceptionText()));
        return {};
    }
}

// A band field's text gives a band when it is a band of the band table (its MHz text, its
// name or a frequency inside it), or a frequency written with a decimal point, as a rig
// writes one; a whole number no band holds ("57", a report typed there) gives none.
bool GivesBand(const QString& bandText) {
    const std::optional<double> mhz = FrequencyMhz(bandText);
    if (!mhz || !(*mhz > 0.0))
        return false;
    // Where the table answers "0", "57.5" still passes on its point and "57,5" on its comma, while
    // "57" has neither and is refused.
    return FrequencyToKhzText(bandText) != QLatin1String("0") || bandText.contains(QLatin1Char('.')) ||
           bandText.contains(QLatin1Char(','));
}

// An index outside the table, such as -1 for no choice, gives an empty code. BuildRecord sets
// QSLSent only for "T", so index 0 alone marks the card as sent.
QString QslSentAdvFor(int index) {
    static const char* const codes[] = {"T", "P", "Q", "F", "N"};
    return index >= 0 && index < 5 ? QString::fromLatin1(codes[index]) : QString();
}

QString QslSentViaFor(int index) {
    static const char* const codes[] = {"", "B", "D", "E", "M"};
    return index >= 0 && index < 5 ? QString::fromLatin1(codes[index]) : QString();
}

// Clears the save flags however the save ends, so FSavingQso is never left set.
class SavingScope {
public:
    explicit SavingScope(NewQsoEntryState& state) : state_(state) { state_.FSavingQso = true; }
    ~SavingScope() {
        state_.FSavingQso = false;
        state_.FQsoJustSaved = false;
    }
    SavingScope(const SavingScope&) = delete;
    SavingScope& operator=(const SavingScope&) = delete;

private:
    NewQsoEntryState& state_;
};

} // namespace

QsoSaveController::QsoSaveController(NewQsoEntryState& state, QsoAppender& appender, QsoSaveHooks& hooks,
                                     MessageDisplay& messages, QObject* parent)
    : QObject(parent), state_(state), appender_(appender), hooks_(hooks), messages_(messages) {}

QString QsoSaveController::HowToMakeALog() {
    return QStringLiteral("Make a log with \"Operations with a Logbook\", \"Create new log\".");
}

QString QsoSaveController::NoLogMessage() {
    return QStringLiteral("No log is open: the QSO was not saved.\n") + HowToMakeALog();
}

QString QsoSaveController::CheckEntry(const QsoEntry& entry, const CurrentLogInfo& log) {
    // Only emptiness counts: a single blank passes.
    if (entry.Band.isEmpty())
        return QStringLiteral("Field \"Band\" must be filled");
    // A contact without a band cannot be placed in the log (an import refuses it too).
    if (!GivesBand(entry.Band.trimmed()))
        return QStringLiteral("Field \"Band\" gives no band: \"%1\"").arg(entry.Band.trimmed());
    if (entry.Mode.isEmpty())
        return QStringLiteral("Field \"Mode\" must be filled");
    if (entry.Reportsent.isEmpty())
        return QStringLiteral("Field \"Report sent\" must be filled");
    if (entry.Reportrcvd.isEmpty())
        return QStringLiteral("Field \"Report rcvd\" must be filled");
    // Without any log there is no log name to fill in: the user is told how to make a log.
    if (log.LogName.isEmpty())
        return log.IsOpen() ? QStringLiteral("Field \"Log Name rcvd\" must be filled") : NoLogMessage();
    return {};
}

QDateTime QsoSaveController::QsoMoment(const QsoEntry& entry, const std::optional<QDateTime>& contest,
                                       int utcOffsetSeconds) {
    // The panel's local time is first labelled UTC and then moved back by the offset, so the date
    // moves with it: at 7200 seconds, 01:00 on the 5th becomes 23:00 on the 4th. This choice comes
    // before the contest window's time and wins over it.
    if (entry.SaveTimeUTC)
        return QDateTime(entry.mDate, entry.mTime, Qt::UTC).addSecs(-utcOffsetSeconds);
    if (contest)
        return *contest;
    return QDateTime(entry.mDate, entry.mTime, Qt::UTC);
}

QString QsoSaveController::SwlQslInfo(const QString& templateText, const QString& worked) {
    QString result = templateText;
    // Only the first placeholder is replaced, in any letter case; 6 is the length of "<CALL>". The
    // blanks keep the call apart from the text around it. A template without the placeholder is
    // returned unchanged.
    const qsizetype at = result.indexOf(QLatin1String("<CALL>"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        result.replace(at, 6, ' ' + worked.trimmed() + ' ');
    return result;
}

QsoRecord QsoSaveController::BuildRecord(const QsoEntry& entry, const CurrentLogInfo& log,
                                         const NewQsoEntryState& state, const QDateTime& moment,
                                         const std::optional<SatelliteFields>& satellite) {
    QsoRecord r;
    r.CallSign = entry.Calling.trimmed();
    // Names, places and notes are stored exactly as typed: values are bound,
    // so an apostrophe needs no escaping.
    r.OMName = entry.Name;
    r.OMQTH = entry.QTH;
    r.State = entry.State;
    r.State1 = entry.State1;
    r.State2 = entry.State2;
    r.State3 = entry.State3;
    r.State4 = entry.State4;
    r.CQZone = entry.mCQ;
    r.ITUZone = entry.mITU;
    r.Continent = entry.mContinent;
    r.MainPrefix = entry.mMainPrefix;
    r.DXCCPrefix = entry.mDxPrefix;
    r.DXCC = QString::number(entry.Dxcc);
    r.Grid = entry.mGrid;
    r.IOTA = entry.IOTA;
    r.QSLManager = entry.SQLVia;
    r.QSOAddInfo = entry.MNotesForQSO;
    r.ShortNote = entry.MNotesForQSO;
    // Keeps the short note on one line, while QSOAddInfo holds the text with its line breaks. A
    // "\r\n" pair becomes two blanks.
    r.ShortNote.replace('\r', ' ').replace('\n', ' ');
    r.QSOReportSent = entry.Reportsent;
    r.QSOReportRecived = entry.Reportrcvd;
    r.QSODate = moment.date();
    r.QSOTime = moment.time().toString(QStringLiteral("hh:mm"));
    r.QSOBand = entry.Band;
    // "14,2" is stored as "14.2". This has to come before DigiBand is set, which is worked out
    // from the changed text.
    r.QSOBand.replace(',', '.');
    r.QSOMode = entry.Mode;
    r.ValidDX = state.FValidDx;
    r.NoCalcDXCC = state.FNoCalcDxcc;
    r.DigiBand = DigiBandText(r.QSOBand).toDouble();

    // The worked call decides here, not SwlMode: a non-blank eWorked takes the listening template,
    // otherwise the log's own QSLInfo is used. The satellite name is appended to the result, so
    // this assignment must stay ahead of the satellite block.
    r.QSLInfo = entry.eWorked.trimmed().isEmpty() ? log.QSLInfo : SwlQslInfo(entry.QslInfoSwl, entry.eWorked);
    if (satellite) {
        r.PROP_MODE = satellite->PropMode.trimmed();
        r.SAT_NAME = satellite->SatName.trimmed();
        r.SAT_MODE = satellite->SatMode.trimmed();
        if (!r.SAT_NAME.isEmpty())
            r.QSLInfo += ' ' + r.SAT_NAME;
    }

    r.QSLSentAdv = QslSentAdvFor(entry.QslSentIndex);
    r.QSL_SENT_VIA = QslSentViaFor(entry.QslSentViaIndex);
    r.QSLSent = r.QSLSentAdv == QLatin1String("T");
    r.QSLReceQSLcc = false;
    r.QSLRec = false;
    r.ManualSet = false;
    r.LoTWRec = false;
    r.Marker = entry.MarkThisQSO ? 1 : 0;
    r.Call = r.CallSign;
    // Shortens the call in place, so it works on the copy in Call; CallSign keeps the call as
    // entered, and WPX is taken from that full form.
    ExtractBaseCallsign(r.Call);
    r.WPX = GetWpxPrefix(r.CallSign);
    return r;
}

QString QsoSaveController::LastQsoLine(const QsoRecord& r) {
    QString line;
    // Each item is followed by "|", the last one too, so an empty field still holds its place in
    // the line.
    for (const QString& item : {r.CallSign, r.QSOBand, r.QSOMode, r.QSODate.toString(Qt::ISODate), r.QSOTime,
                                r.QSOReportSent, r.QSOReportRecived, r.OMName, r.OMQTH})
        line += item + '|';
    return line;
}

void QsoSaveController::DropCallStatus(const QsoEntry& entry) const {
    TAdm* adm = Adm();
    if (!adm)
        return;
    // The "=" closes the name, so a line whose name merely begins with this one does not match.
    const QString prefix =
        CallStatusLines::Name(entry.Calling.trimmed(), DigiBandText(entry.Band), entry.Mode) + '=';
    QStringList& cache = adm->CallStatusCache;
    for (qsizetype i = 0; i < cache.size(); ++i) {
        // Only the first matching line counts. It is removed when something follows the "=", and a
        // line with nothing after it stays. Returning at once also means the loop does not go on
        // with an index that the removal has shifted.
        if (cache[i].startsWith(prefix)) {
            if (cache[i].size() > prefix.size())
                cache.removeAt(i);
            return;
        }
    }
}

QsoSaveController::Outcome QsoSaveController::SaveQso(const QsoEntry& entry, const CurrentLogInfo& log,
                                                      const std::function<void()>& emptyQso,
                                                      MessageDisplay* messages) {
    MessageDisplay& shown = messages ? *messages : messages_;
    // Refuses a save started from within a running one, for instance by a QsoSaved subscriber,
    // before any flag or message changes.
    if (state_.FSavingQso)
        return Outcome::Busy;
    if (entry.Calling.trimmed().isEmpty())
        return Outcome::NothingToSave;
    if (const QString problem = CheckEntry(entry, log); !problem.isEmpty()) {
        shown.ShowMessage(problem);
        return Outcome::Rejected;
    }
    Guarded([this] { emit QsoSaveStarted(); });
    state_.FEnterArmed = false;
    Guarded([&] { DropCallStatus(entry); });

    // Created only after the checks, so a rejected entry leaves the flags alone. From here each
    // return, and an exception too, clears them through the destructor.
    SavingScope saving(state_);
    std::optional<QDateTime> contest;
    // If the hook throws, contest stays empty and QsoMoment uses the panel's time.
    Guarded([&] { contest = hooks_.ContestWindowDateTime(); });
    const QDateTime moment = QsoMoment(entry, contest, QDateTime::currentDateTime().offsetFromUtc());

    // CheckEntry lets a log through that has a name but is not open; this stops it before a row is
    // built.
    if (!log.IsOpen()) {
        shown.ShowMessage(NoLogMessage());
        return Outcome::Failed;
    }
    std::optional<SatelliteFields> satellite;
    Guarded([&] { satellite = hooks_.SatellitePanel(); });
    QsoRecord record = BuildRecord(entry, log, state_, moment, satellite);
    Guarded([&] { record.AwardsEx = hooks_.AwardValuesMemo(); });
    // Set ahead of the insert, so code that runs during AppendQso already sees it. If the insert
    // fails, SavingScope takes it back.
    state_.FQsoJustSaved = true;
    try {
        // The appender may change derived columns of this same record, and its key is added
        // afterwards. LastSaved and the QsoSaved subscribers therefore get the row as stored.
        record.UnUsedIndex = appender_.AppendQso(record);
    } catch (const DatabaseError& error) {
        shown.ShowMessage(error.Message());
        return Outcome::Failed;
    } catch (const std::exception& error) {
        shown.ShowMessage(QString::fromLocal8Bit(error.what()));
        return Outcome::Failed;
    }
    lastSaved_ = record;
    AfterStore(record, log);

    // Released before the panel is cleared, because the call handler does nothing while FSavingQso
    // is set. FQsoJustSaved stays on through the clearing and QsoSaveFinished, until SavingScope
    // ends.
    state_.FSavingQso = false;
    state_.FQsoJustSaved = true;
    // The row is stored by now, so an error while clearing is only logged and the outcome remains
    // Saved.
    if (!entry.SwlMode && emptyQso)
        Guarded(emptyQso);
    Guarded([this] { emit QsoSaveFinished(); });
    return Outcome::Saved;
}

void QsoSaveController::AfterStore(const QsoRecord& record, const CurrentLogInfo& log) {
    // Filled before QsoSaved goes out, so a subscriber that reads the state finds this contact's
    // line and not the previous one.
    state_.FLastQsoLines = QStringList{LastQsoLine(record)};
    // The award text is passed by reference from the shared state, so the hook can empty it once
    // the values are stored.
    Guarded([&] { hooks_.StoreAwards(record, log, state_.FAwardsExText); });
    Guarded([&] { emit QsoSaved(record, log); });
}
