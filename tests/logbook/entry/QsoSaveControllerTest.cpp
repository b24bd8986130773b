// The save pipeline driven without the main window, as any other window
// would drive it: its own entry, the one entry state, and subscribers that
// hear what happened.
#include "logbook/entry/QsoSaveController.h"
#include "data/sql/DatabaseError.h"
#include "logbook/entry/QsoAppender.h"
#include "logbook/entry/QsoSaveHooks.h"
#include "widgets/MessageDisplay.h"
#include "SampleEntry.h"

#include <gtest/gtest.h>

namespace {

// Every event of a save in the order it came, each with what was known then.
class SaveLog : public QsoAppender, public QsoSaveHooks, public MessageDisplay {
public:
    // Throws before anything is noted, so a failed store leaves no "stored" event. The key is only
    // returned, not written into the record; the first one is 42, as lastKey starts at 41.
    qint64 AppendQso(QsoRecord& record) override {
        if (!failWith.isEmpty())
            throw DatabaseError(failWith);
        events << "stored " + record.CallSign;
        return ++lastKey;
    }
    void StoreAwards(const QsoRecord& record, const CurrentLogInfo&, QString& awardsExText) override {
        // Notes the text before emptying it, and the record's key with it, which shows that the
        // key was already filled in when the awards are stored.
        events << "awards " + awardsExText + " of " + QString::number(record.UnUsedIndex);
        awardsExText.clear();
    }
    void ShowMessage(const QString& message) override { events << "message " + message; }

    QStringList events;
    QString failWith;
    qint64 lastKey = 41;
};


// Puts the signals, the answers of the three interfaces and the callback into one list, so a test
// can compare the order of a whole save at once.
class QsoSaveControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&saver_, &QsoSaveController::QsoSaveStarted, [this] { log_.events << "started"; });
        QObject::connect(&saver_, &QsoSaveController::QsoSaved,
                         [this](const QsoRecord& record, const CurrentLogInfo& log) {
                             log_.events << QString("saved %1 #%2 in %3 at %4")
                                                .arg(record.CallSign)
                                                .arg(record.UnUsedIndex)
                                                .arg(log.LogName, record.QSOTime);
                         });
        QObject::connect(&saver_, &QsoSaveController::QsoSaveFinished, [this] { log_.events << "finished"; });
    }

    NewQsoEntryState state_;
    SaveLog log_;
    // The one log object plays all three roles. It and the state are declared first because the
    // controller is built on them and must be destroyed before them.
    QsoSaveController saver_{state_, log_, log_, log_};
    CurrentLogInfo logInfo_{"Contest", "Log_20240504000000", "TNX", 2};
};

} // namespace

TEST_F(QsoSaveControllerTest, SubscribersHearTheStoredContactBetweenTheAnswersInTheirOrder) {
    state_.FAwardsExText = "RDA,MO-01,1";
    // The callback stands for the window emptying its entry. It must run after the subscribers
    // heard of the saved contact and before the finish is announced.
    const auto outcome = saver_.SaveQso(SampleEntry("ok1abc"), logInfo_, [this] { log_.events << "emptied"; });

    EXPECT_EQ(outcome, QsoSaveController::Outcome::Saved);
    EXPECT_EQ(log_.events,
              (QStringList{"started", "stored ok1abc", "awards RDA,MO-01,1 of 42",
                           "saved ok1abc #42 in Contest at 18:30", "emptied", "finished"}));
    // StoreAwards cleared its text by reference, and that change has to arrive in the shared
    // state.
    EXPECT_TRUE(state_.FAwardsExText.isEmpty()) << "the answer went into the entry state";
    EXPECT_FALSE(state_.FSavingQso);
}

TEST_F(QsoSaveControllerTest, NothingIsAnnouncedAsSavedWhenTheContactWasNotStored) {
    struct Case {
        const char* name;
        QString call;
        QString failWith;
        CurrentLogInfo log;
        QStringList events;
    };
    // Whole event lists are compared, so an unexpected "saved", "emptied" or "finished" fails a
    // case too. A blank call ends silently, a failed check gives its message before the start, and
    // a missing table or a database error gives one after it.
    const Case cases[] = {
        {"blank call", "  ", "", logInfo_, {}},
        {"check failed",
         "ok1abc",
         "",
         {"", "Log_1", "", 1},
         {"message Field \"Log Name rcvd\" must be filled"}},
        {"no log table",
         "ok1abc",
         "",
         {"Contest", "", "", 1},
         {"started", "message " + saver_.NoLogMessage()}},
        // Without any log (none was made at the first start) the answer says how to make one.
        {"no log at all", "ok1abc", "", {"", "", "", 0}, {"message " + saver_.NoLogMessage()}},
        {"database", "ok1abc", "disk I/O error", logInfo_, {"started", "message disk I/O error"}},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so the events and the failure text of the previous case
        // must go first.
        log_.events.clear();
        log_.failWith = c.failWith;
        saver_.SaveQso(SampleEntry(c.call), c.log, [this] { log_.events << "emptied"; });
        EXPECT_EQ(log_.events, c.events) << c.name;
        // The flag has to be down again on every way out, including the one through the exception.
        EXPECT_FALSE(state_.FSavingQso) << c.name;
    }
}
