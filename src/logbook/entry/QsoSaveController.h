#pragma once

#include "core/QsoRecord.h"
#include "logbook/entry/CurrentLogInfo.h"
#include "logbook/entry/NewQsoEntryState.h"
#include "logbook/entry/QsoEntry.h"
#include "logbook/entry/SatelliteFields.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class MessageDisplay;
class QsoAppender;
class QsoSaveHooks;

// SaveQso without widgets: the checks, the log row built from the entry, the
// write, the signals that tell the rest of the program, and the finishing
// steps that clear the panel. A contact that could not be stored is never
// cleared. The entry and the log are parameters, so any window can save its
// contact through the one controller of the entry state: a second save while
// one runs does nothing, whichever window starts it.
//
// After a stored contact, in this order: StoreAwards (an answer the row's
// copies need), QsoSaved to every subscriber in the order they connected (the
// modules connect in module order; what they do with the contact does not
// depend on each other; the on-line log copies are queued there), the clearing of the panel, and
// QsoSaveFinished. Signals are delivered at once; a subscriber handles its own
// errors, since an error thrown into the save would skip the subscribers after it.
class QsoSaveController : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        NothingToSave, // the call field is blank
        Busy,          // another save runs
        Rejected,      // a check failed; nothing changed
        Failed,        // not stored; the panel keeps the contact
        Saved,
    };

    QsoSaveController(NewQsoEntryState& state, QsoAppender& appender, QsoSaveHooks& hooks,
                      MessageDisplay& messages, QObject* parent = nullptr);

    // The first failing check's message, or empty.
    static QString CheckEntry(const QsoEntry& entry, const CurrentLogInfo& log);
    // The log row of the entry at the contact's moment.
    static QsoRecord BuildRecord(const QsoEntry& entry, const CurrentLogInfo& log,
                                 const NewQsoEntryState& state, const QDateTime& moment,
                                 const std::optional<SatelliteFields>& satellite);
    // The contact's date and time: the contest window's when given, or the
    // panel's; with SaveTimeUTC the panel's local time re-counted into UTC by
    // the computer's present offset (seconds east of UTC).
    static QDateTime QsoMoment(const QsoEntry& entry, const std::optional<QDateTime>& contest,
                               int utcOffsetSeconds);
    // The stored contact as one line for the digital-mode window's log grid.
    static QString LastQsoLine(const QsoRecord& record);
    // QSLInfo in listening mode: "<CALL>" in the template replaced by the worked call.
    static QString SwlQslInfo(const QString& templateText, const QString& worked);

    // Runs the whole save. emptyQso clears the panel after a stored contact
    // outside listening mode. Why a save was refused or failed goes to
    // messages when given (an outside program's caller), else to the operator.
    Outcome SaveQso(const QsoEntry& entry, const CurrentLogInfo& log, const std::function<void()>& emptyQso,
                    MessageDisplay* messages = nullptr);

    const QsoRecord& LastSaved() const { return lastSaved_; }
    // The entry state this controller guards.
    NewQsoEntryState& State() { return state_; }

    // Shown when no log table is open, so the contact is not silently dropped.
    static QString NoLogMessage();
    // Where a user without a log makes one.
    static QString HowToMakeALog();

signals:
    // The checks passed and the save begins (the main window stops FinMapTimer).
    void QsoSaveStarted();
    // The contact is stored in the log: the call book and the suggestion
    // lists learn it, the spot lists flag the call, the LAN server, the
    // contest plug-in and the digital-mode window take it.
    void QsoSaved(const QsoRecord& record, const CurrentLogInfo& log);
    // After a stored contact the panel was cleared (or kept in listening
    // mode): the waiting list moves on, the outside SSTV program's call box empties.
    void QsoSaveFinished();

private:
    void DropCallStatus(const QsoEntry& entry) const;
    void AfterStore(const QsoRecord& record, const CurrentLogInfo& log);

    NewQsoEntryState& state_;
    QsoAppender& appender_;
    QsoSaveHooks& hooks_;
    MessageDisplay& messages_;
    QsoRecord lastSaved_;
};
