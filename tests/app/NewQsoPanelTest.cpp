/*
 * Exercises the contact entry panel and its save path by typing into a live window and checking
 * what comes out of the other end. The fixture builds one panel over fakes: a completed save hands
 * a record to the appender, refusals and failures land in a message list, and a subscriber notes
 * the signals that follow. The award hook throws in every fixture save, so each stored row also
 * shows that this failure is survived. The last two tests need no window and check the
 * record-building functions on plain entries. A log must be set before typing has any effect
 * beyond the field itself.
 */
#include "app/NewQsoPanel.h"
#include "TestEnvironment.h"
#include "app/EntryPanelHooks.h"
#include "data/sql/DatabaseError.h"
#include "logbook/entry/QsoAppender.h"
#include "logbook/entry/QsoSaveHooks.h"
#include "platform/IniDocument.h"
#include "widgets/MessageDisplay.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Real key events for any text, Cyrillic included.
void TypeText(QWidget& field, const QString& text) {
    // QTest::keyClicks narrows characters to Latin-1, which would lose Cyrillic. Sending each
    // character as the event's text, with an unknown key code, delivers it unchanged.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Keeps the stored records in memory instead of a database. A call goes through three steps in a
// fixed order: the hook, the failure, the storing.
class FakeAppender : public QsoAppender {
public:
    qint64 AppendQso(QsoRecord& record) override {
        // Runs before anything is stored, so a test can act in the middle of a save, while the row
        // count is still the old one.
        if (during)
            during();
        // Throwing ahead of push_back means that a failed append leaves rows untouched, as a
        // failed insert would.
        if (!failWith.isEmpty())
            throw DatabaseError(failWith);
        // Numbers rows from 1: with no rows the index is 1, with one row it is 2. It is set before
        // the copy is stored, so the caller's record and the stored one carry the same index.
        // Clearing rows restarts the numbering.
        record.UnUsedIndex = qint64(rows.size()) + 1;
        rows.push_back(record);
        return record.UnUsedIndex;
    }
    std::vector<QsoRecord> rows;
    QString failWith;
    std::function<void()> during;
};

// Collects messages in the order they come instead of opening a box, which would hold up the test
// until someone closed it.
class RecordedMessages : public MessageDisplay {
public:
    void ShowMessage(const QString& message) override { shown << message; }
    QStringList shown;
};

// Makes the award step of a save fail each time it is called, so a test that expects a stored row
// and later signals also covers this error.
class FailingSaveHooks : public QsoSaveHooks {
public:
    void StoreAwards(const QsoRecord&, const CurrentLogInfo&, QString&) override {
        throw DatabaseError("awards locked");
    }
};

// Stands in for the waiting list and the spot lists, which follow every save.
struct SaveSubscriber {
    // The lambdas capture this and have no context object to disconnect them, so the subscriber
    // must outlive the controller or at least its last signal. The fixture ensures it by declaring
    // the subscriber before the panel.
    void ConnectTo(QsoSaveController& saver) {
        QObject::connect(&saver, &QsoSaveController::QsoSaveFinished, [this] { ++nextMember; });
        QObject::connect(&saver, &QsoSaveController::QsoSaved, [this](const QsoRecord& record) {
            spotWorked << record.CallSign + '@' + QString::number(record.DigiBand);
        });
    }
    // Counts finished saves. It must go up once for each stored contact and stay put when the
    // storing fails.
    int nextMember = 0;
    // Holds call and band together: DL1ABC with a DigiBand of 14.0 becomes "DL1ABC@14", because
    // QString::number drops the empty fraction.
    QStringList spotWorked;
};

// Member order matters here. The panel is built from the appender, hooks and message list, so
// these are declared before it and are destroyed after it.
class NewQsoPanelTest : public ::testing::Test {
protected:
    // Leaves a panel that can save at once, apart from the call: log, mode, band and default
    // reports are in place, and the window is active.
    void SetUp() override {
        panel_ = std::make_unique<NewQsoPanel>(appender_, failingHooks_, panelHooks_, messages_);
        subscriber_.ConnectTo(panel_->Saver());
        panel_->SetCurrentLog({"Main", "Log_20240101120000", "TNX QSO", 1});
        // The second value of each pair is the default report of the mode. Tests that never touch
        // the report fields therefore expect 59 under SSB and 599 under CW.
        panel_->FillModeList({{"SSB", "59"}, {"CW", "599"}, {"FT8", "-10"}});
        // Notes the call before deciding, so lookups that find nothing are counted too. Only calls
        // starting with DL are known, which gives the tests a simple way to get either outcome.
        panel_->SetTerritoryLookup([this](const QString& call, const QDate&, TFindTerritory& t) {
            lookedUp_ << call;
            if (!call.startsWith("DL"))
                return false;
            t.Country = "Fed. Rep. of Germany";
            t.Continent = "EU";
            t.CQZone = "14";
            t.ITUZone = "28";
            t.Prefix = "DL";
            t.ARRLPrefix = "DL";
            t.DXCC = 230;
            t.TimeDiff = 1.0;
            t.Status = "Active";
            return true;
        });
        panel_->Mode.setEditText("SSB");
        // Typed with a comma on purpose: the field and the exchange file keep "14,074", while the
        // saved record must hold "14.074".
        panel_->Band.setEditText("14,074");
        panel_->show();
        QApplication::setActiveWindow(panel_.get());
        // Focus checks through QApplication::focusWidget need an active window. The assertion
        // fails in SetUp, so the test body is not run without one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel_.get(), kEventWaitMs));
    }

    // A contact ready to save, typed as the operator types it: the call, a
    // pause for its analysis (which empties the correspondent's fields of a
    // new call), then the rest.
    void TypeContact() {
        // Key events start the same chain as an operator's typing, so the lower-case call arrives
        // in the field as DL1ABC.
        panel_->Calling.setFocus();
        QTest::keyClicks(&panel_->Calling, "dl1abc");
        // Calls the timer's handler directly instead of waiting for it. It has to come before the
        // name and QTH are set, or the analysis of the new call would wipe them.
        panel_->FindPrefixTimerTimer();
        panel_->Name.setText("o'brien");
        panel_->QTH.setText("Cote d'Azur");
        panel_->MNotesForQSO.setPlainText("it's\nfine");
    }

    // First member, so it is set up before the fakes and the panel and is torn down after them.
    TestEnvironment env_;
    FakeAppender appender_;
    FailingSaveHooks failingHooks_;
    SaveSubscriber subscriber_;
    EntryPanelHooks panelHooks_;
    RecordedMessages messages_;
    // Created in SetUp rather than with the fixture, when all the objects it refers to already
    // exist.
    std::unique_ptr<NewQsoPanel> panel_;
    QStringList lookedUp_;
};

// Lets the real timer fire, unlike the tests that call its handler themselves.
TEST_F(NewQsoPanelTest, TypedCallIsCleanedAndShowsItsTerritory) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The second call is what the keys of DL1ABC give on a Russian layout: в sits on D, д on L, ф
    // on A, и on B and с on C. The panel must map letters by key position, not by sound.
    for (const Case& c : {Case{"dl1 abc", "DL1ABC"}, Case{"вд1фис", "DL1ABC"}}) {
        // Empties the territory left by the previous case. Otherwise the wait below would end at
        // once on the old text and prove nothing.
        panel_->EmptyQSOExecute();
        lookedUp_.clear();
        panel_->Calling.setFocus();
        TypeText(panel_->Calling, QString::fromUtf8(c.typed));
        EXPECT_EQ(panel_->Calling.text(), c.shown) << c.typed;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel_->Territory.text().isEmpty(); }, kEventWaitMs))
            << c.typed;
        // The timer is restarted by every key, so the call is looked up once.
        EXPECT_EQ(lookedUp_, QStringList{"DL1ABC"});
        EXPECT_EQ(panel_->Territory.text(), "Fed. Rep. of Germany");
        EXPECT_EQ(panel_->mContinent.text(), "EU");
        EXPECT_EQ(panel_->mCQ.text(), "14");
        EXPECT_EQ(panel_->mITU.text(), "28");
        EXPECT_EQ(panel_->mMainPrefix.text(), "DL");
        EXPECT_EQ(panel_->mDxPrefix.text(), "DL");
        EXPECT_EQ(panel_->DxccNumber(), 230);
        EXPECT_TRUE(panel_->EntryState().FValidDx);
    }
    // An unknown call empties the info panel and says so.
    panel_->Calling.setText("K1ABC");
    // Here the handler is called by hand, so the failed lookup shows without a wait. The number
    // and the valid flag must drop back from the values of the DL call.
    panel_->FindPrefixTimerTimer();
    EXPECT_EQ(panel_->Territory.text(), "Unknown location");
    EXPECT_EQ(panel_->DxccNumber(), 0);
    EXPECT_FALSE(panel_->EntryState().FValidDx);
}

// Follows one contact through the whole save: the shortcut, the columns of the record, the signals
// after it and the cleared panel.
TEST_F(NewQsoPanelTest, AltSSavesTheEntryAsALogRow) {
    TypeContact();
    // The blanks around the call must not reach the record; both call columns are expected without
    // them.
    panel_->Calling.setText(" DL1ABC ");
    panel_->cbQSLSent.setCurrentIndex(0);
    panel_->cbQSL_SENT_VIA.setCurrentIndex(2);
    panel_->MarkThisQSO.setChecked(true);
    panel_->AnalyseCall("DL1ABC");
    // Read back from the fields before the save clears them. The panel may change the case of what
    // was entered, so the record is compared with what the panel shows, not with the literals.
    const QString typedName = panel_->Name.text();
    const QString typedQth = panel_->QTH.text();
    // Guards the test itself: without an apostrophe in both texts, the comparison below would no
    // longer show that quotes pass through unchanged.
    ASSERT_TRUE(typedName.contains('\'') && typedQth.contains('\''));

    panel_->Calling.setFocus();
    QTest::keyClick(&panel_->Calling, Qt::Key_S, Qt::AltModifier);

    // An assertion rather than an expectation, because front() on an empty vector is undefined.
    ASSERT_EQ(appender_.rows.size(), 1u);
    const QsoRecord& r = appender_.rows.front();
    EXPECT_EQ(r.CallSign, "DL1ABC");
    EXPECT_EQ(r.Call, "DL1ABC");
    EXPECT_EQ(r.QSOBand, "14.074");
    // The band number is derived from the frequency: 14.074 belongs to band 14.
    EXPECT_DOUBLE_EQ(r.DigiBand, 14.0);
    EXPECT_EQ(r.QSOMode, "SSB");
    // Neither report was entered; both come from the default of SSB in the mode list.
    EXPECT_EQ(r.QSOReportSent, "59");
    EXPECT_EQ(r.QSOReportRecived, "59");
    EXPECT_EQ(r.OMName, typedName);
    EXPECT_EQ(r.OMQTH, typedQth);
    EXPECT_EQ(r.QSOAddInfo, "it's\nfine");
    // The full note keeps its line break, while the short one turns it into a space so that it
    // fits on one line.
    EXPECT_EQ(r.ShortNote, "it's fine");
    // Choice 0 of the sent list gives code T and also sets the sent flag; choice 2 of the way list
    // gives D.
    EXPECT_EQ(r.QSLSentAdv, "T");
    EXPECT_TRUE(r.QSLSent);
    EXPECT_EQ(r.QSL_SENT_VIA, "D");
    EXPECT_EQ(r.Marker, 1);
    EXPECT_EQ(r.DXCCPrefix, "DL");
    EXPECT_EQ(r.DXCC, "230");
    EXPECT_EQ(r.CQZone, "14");
    EXPECT_EQ(r.QSLInfo, "TNX QSO");
    EXPECT_TRUE(r.ValidDX);
    EXPECT_EQ(r.QSODate, panel_->mDate.date());
    EXPECT_EQ(r.QSOTime, panel_->mTime.time().toString("hh:mm"));
    // A failing award store does not stop the later steps.
    EXPECT_EQ(subscriber_.spotWorked, QStringList{"DL1ABC@14"});
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(panel_->EntryState().FLastQsoLines.size(), 1);
    // Only the start of the line is compared: call, frequency and mode, separated by bars.
    EXPECT_TRUE(panel_->EntryState().FLastQsoLines.front().startsWith("DL1ABC|14.074|SSB|"));

    // The panel is cleared for the next contact and the flags are down.
    EXPECT_TRUE(panel_->Calling.text().isEmpty());
    EXPECT_TRUE(panel_->Name.text().isEmpty());
    // Position 3 is "Wasn't sent", the resting choice of the list, not its first entry.
    EXPECT_EQ(panel_->cbQSLSent.currentIndex(), 3);
    EXPECT_FALSE(panel_->EntryState().FSavingQso);
    EXPECT_FALSE(panel_->EntryState().FQsoJustSaved);
    EXPECT_EQ(subscriber_.nextMember, 1);
}

// Each refusal must give exactly one message, the first in the order band, mode, report sent,
// report received, log name. The first row lacks band and mode and still reports only the band.
TEST_F(NewQsoPanelTest, ChecksStopTheSaveWithTheirMessageInOrder) {
    struct Case {
        const char* band;
        const char* mode;
        const char* sent;
        const char* rcvd;
        const char* logName;
        const char* message;
    };
    // A single blank counts as filled, since it gets past the first check, but is trimmed before
    // it is read as a band; hence the empty quotes in its message. The rows without a message
    // check that a contact is stored, not which band it was given.
    const Case cases[] = {
        {"", "", "59", "59", "Main", "Field \"Band\" must be filled"},
        {"14", "", "59", "59", "Main", "Field \"Mode\" must be filled"},
        {"14", "SSB", "", "", "Main", "Field \"Report sent\" must be filled"},
        {"14", "SSB", "59", "", "Main", "Field \"Report rcvd\" must be filled"},
        {"14", "SSB", "59", "59", "", "Field \"Log Name rcvd\" must be filled"},
        // A band field must give a band: a report or a name typed there is refused.
        {" ", "SSB", "59", "59", "Main", "Field \"Band\" gives no band: \"\""},
        {"57", "SSB", "59", "59", "Main", "Field \"Band\" gives no band: \"57\""},
        {"Klaus", "SSB", "59", "59", "Main", "Field \"Band\" gives no band: \"Klaus\""},
        {"0", "SSB", "59", "59", "Main", "Field \"Band\" gives no band: \"0\""},
        {"57M", "SSB", "59", "59", "Main", "Field \"Band\" gives no band: \"57M\""},
        // A band of the table by its number, its name or a frequency in it, or any frequency.
        {"14", "SSB", "59", "59", "Main", nullptr},
        {"20m", "SSB", "59", "59", "Main", nullptr},
        {"144", "SSB", "59", "59", "Main", nullptr},
        {"14.122.89", "SSB", "59", "59", "Main", nullptr},
        {"14025.5", "SSB", "59", "59", "Main", nullptr},
        {"14025", "SSB", "59", "59", "Main", nullptr},
        {"5.357", "SSB", "59", "59", "Main", nullptr}, // a band the table lacks, given by its frequency
    };
    for (const Case& c : cases) {
        appender_.rows.clear();
        messages_.shown.clear();
        // Only the log's name varies here. The table name stays filled, so an empty name is
        // refused by its own check and not for want of a table.
        panel_->SetCurrentLog({c.logName, "Log_20240101120000", "", 1});
        panel_->Calling.setText("DL1ABC");
        // The mode goes in before the reports, because a change of mode fills them with its
        // defaults. In the other order the rows with empty reports would be overwritten.
        panel_->Mode.setEditText(c.mode);
        panel_->Band.setEditText(c.band);
        panel_->Reportsent.setEditText(c.sent);
        panel_->Reportrcvd.setEditText(c.rcvd);
        // A successful save empties the panel and a refused one does not, so the fields are filled
        // again in each round.
        panel_->Name.setText("Hans");
        panel_->SaveQsoExecute();
        if (c.message) {
            EXPECT_EQ(messages_.shown, QStringList{c.message});
            EXPECT_TRUE(appender_.rows.empty());
            EXPECT_EQ(panel_->Calling.text(), "DL1ABC") << c.message;
            EXPECT_EQ(panel_->Name.text(), "Hans") << c.message;
        } else {
            EXPECT_TRUE(messages_.shown.isEmpty()) << c.band;
            EXPECT_EQ(appender_.rows.size(), 1u) << c.band;
        }
    }
    // A blank call saves nothing and says nothing.
    messages_.shown.clear();
    appender_.rows.clear();
    panel_->Calling.setText("   ");
    // The band is emptied as well, to show that the call is looked at first: a missing band gives
    // no message when there is no call.
    panel_->Band.setEditText("");
    panel_->SaveQsoExecute();
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_TRUE(appender_.rows.empty());
}

// Checks each Enter option from the name field and from the call field, then the arming of the
// two-step save.
TEST_F(NewQsoPanelTest, EnterSavesOnlyUnderTheChosenOption) {
    struct Case {
        // A pointer to a member lets the table name an action of whichever panel the fixture has
        // built.
        QAction NewQsoPanel::*option;
        const char* name;
        size_t savedByEnterInName;   // one Enter in the name field
        size_t savedByTwoCallEnters; // Enter in the call field, back to it, Enter again
    };
    // Under the second option the first Enter in the call field only arms the save and the next
    // one carries it out. Under pile-up the first Enter saves and clears the panel, so the second
    // finds a blank call and the total stays at 1.
    const Case cases[] = {
        {&NewQsoPanel::NoneSaveKeyInter, "None", 0, 0},
        {&NewQsoPanel::ForsavingofcurrentQSO1, "For saving of current QSO", 0, 1},
        {&NewQsoPanel::ForworkinthemodeofPileup1, "For work in pile-up", 1, 1},
    };
    for (const Case& c : cases) {
        (panel_.get()->*c.option).trigger();
        EXPECT_EQ((panel_.get()->*c.option).text(), c.name);

        appender_.rows.clear();
        panel_->EmptyQSOExecute();
        TypeContact();
        panel_->Name.setFocus();
        QTest::keyClick(&panel_->Name, Qt::Key_Return);
        EXPECT_EQ(appender_.rows.size(), c.savedByEnterInName) << c.name;

        appender_.rows.clear();
        panel_->EmptyQSOExecute();
        TypeContact();
        panel_->Calling.setFocus();
        QTest::keyClick(&panel_->Calling, Qt::Key_Return);
        if (appender_.rows.empty()) { // Enter moves on to the next field
            EXPECT_EQ(QApplication::focusWidget(), &panel_->Band) << c.name;
        }
        // Enter may have moved the focus to the band field, so it is put back before the key is
        // pressed again.
        panel_->Calling.setFocus();
        QTest::keyClick(&panel_->Calling, Qt::Key_Return);
        EXPECT_EQ(appender_.rows.size(), c.savedByTwoCallEnters) << c.name;
    }
    // Changing the call between the two Enters disarms the save.
    panel_->ForsavingofcurrentQSO1.trigger();
    appender_.rows.clear();
    panel_->EmptyQSOExecute();
    TypeContact();
    panel_->Calling.setFocus();
    QTest::keyClick(&panel_->Calling, Qt::Key_Return);
    panel_->Calling.setFocus();
    // The extra letter makes it a different call from the one the first Enter armed, so the Enter
    // after it must not save.
    QTest::keyClick(&panel_->Calling, Qt::Key_X);
    QTest::keyClick(&panel_->Calling, Qt::Key_Return);
    EXPECT_TRUE(appender_.rows.empty());
}

// Covers two ways to fail: the appender throws, or the log has no table to write to. In both the
// operator must lose nothing and the saving flags must come down again.
TEST_F(NewQsoPanelTest, ContactThatWasNotStoredStaysInThePanel) {
    struct Case {
        const char* failure;
        CurrentLogInfo log;
        QString message;
    };
    const Case cases[] = {
        {"database", {"Main", "Log_20240101120000", "", 1}, "disk I/O error"},
        {"no log table", {"Main", "", "", 1}, QsoSaveController::NoLogMessage()},
    };
    for (const Case& c : cases) {
        messages_.shown.clear();
        // Set only for the database case, so that the other case fails because of its empty table
        // name and not through the appender.
        appender_.failWith = c.message == "disk I/O error" ? c.message : QString();
        panel_->SetCurrentLog(c.log);
        panel_->Calling.setText("DL1ABC");
        panel_->Name.setText("Hans");
        panel_->SaveQsoExecute();
        EXPECT_EQ(messages_.shown, QStringList{c.message}) << c.failure;
        EXPECT_TRUE(appender_.rows.empty()) << c.failure;
        EXPECT_EQ(panel_->Calling.text(), "DL1ABC") << c.failure;
        EXPECT_EQ(panel_->Name.text(), "Hans") << c.failure;
        EXPECT_FALSE(panel_->EntryState().FSavingQso) << c.failure;
        EXPECT_FALSE(panel_->EntryState().FQsoJustSaved) << c.failure;
        // Still 0 after both cases: the waiting list must not move on for a contact that was not
        // stored.
        EXPECT_EQ(subscriber_.nextMember, 0) << c.failure;
    }
    // Once the database answers again the same contact is saved.
    appender_.failWith.clear();
    // The last case left a log without a table, so a usable one is set again. Call and name are
    // not re-entered: the save must work with what stayed in the panel.
    panel_->SetCurrentLog({"Main", "Log_20240101120000", "", 1});
    panel_->SaveQsoExecute();
    ASSERT_EQ(appender_.rows.size(), 1u);
    EXPECT_EQ(appender_.rows.front().OMName, "Hans");
}

TEST_F(NewQsoPanelTest, SecondSaveWhileOneRunsDoesNothing) {
    TypeContact();
    int nested = 0;
    // Starts a second save from inside the first, as an event handled during the storing could.
    // Without the guard the nested save would reach the appender again and recurse without end.
    appender_.during = [&] {
        ++nested;
        EXPECT_TRUE(panel_->EntryState().FSavingQso);
        panel_->SaveQsoExecute();
    };
    panel_->SaveQsoExecute();
    // Shows that the hook did run, and ran once, so the single row below is not the result of a
    // test that never nested.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(appender_.rows.size(), 1u);
    EXPECT_FALSE(panel_->EntryState().FSavingQso);
}

TEST_F(NewQsoPanelTest, ListeningModeKeepsThePanelAfterTheSave) {
    TypeContact();
    panel_->SetQslInfoSwl("via <call>");
    // Entered in lower case and expected in capitals. The placeholder is replaced by the call with
    // a blank on each side, hence the two blanks after "via".
    panel_->eWorked.setText("qq1qq");
    panel_->cbSWLMode.setChecked(true);
    panel_->SaveQsoExecute();
    ASSERT_EQ(appender_.rows.size(), 1u);
    EXPECT_EQ(appender_.rows.front().QSLInfo, "via  QQ1QQ ");
    EXPECT_EQ(panel_->Calling.text(), "DL1ABC");
    EXPECT_FALSE(panel_->Name.text().isEmpty());
    EXPECT_EQ(subscriber_.nextMember, 1); // the waiting list still moves on
}

TEST_F(NewQsoPanelTest, EmptyQsoClearsToTheDefaultReportsOfTheMode) {
    panel_->Mode.setEditText("CW");
    // Setting the mode alone must fill in the report and its list of choices, with no further
    // call.
    EXPECT_EQ(panel_->Reportsent.currentText(), "599");
    EXPECT_EQ(panel_->Reportsent.count(), 7);
    TypeContact();
    // Moves the reports off their defaults, so finding 599 afterwards means that clearing restored
    // it.
    panel_->Reportsent.setEditText("579");
    panel_->Reportrcvd.setEditText("559");
    panel_->State2.setText("ab-01");
    panel_->IOTA.setText("EU-001");
    panel_->mGrid.setText("JO62");
    panel_->cbQSLSent.setCurrentIndex(0);
    panel_->cbQSL_SENT_VIA.setCurrentIndex(1);
    panel_->MarkThisQSO.setChecked(true);
    panel_->CheckCallgign.setChecked(true);
    // Fills the territory, zone, prefix and DXCC number, so that the checks below do not pass on
    // fields that were empty all along.
    panel_->AnalyseCall("DL1ABC");

    panel_->EmptyQSOExecute();

    for (const QLineEdit* field :
         {&panel_->Calling, &panel_->Name, &panel_->QTH, &panel_->State2, &panel_->IOTA, &panel_->mGrid,
          &panel_->Territory, &panel_->mCQ, &panel_->mDxPrefix})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_TRUE(panel_->MNotesForQSO.toPlainText().isEmpty());
    EXPECT_EQ(panel_->Reportsent.currentText(), "599");
    EXPECT_EQ(panel_->Reportrcvd.currentText(), "599");
    EXPECT_EQ(panel_->cbQSLSent.currentText(), "Wasn't sent");
    EXPECT_EQ(panel_->cbQSL_SENT_VIA.currentIndex(), 0);
    EXPECT_FALSE(panel_->MarkThisQSO.isChecked());
    EXPECT_FALSE(panel_->CheckCallgign.isChecked());
    EXPECT_EQ(panel_->DxccNumber(), 0);
    // Clearing also resets the state behind the fields, not just their text.
    EXPECT_EQ(panel_->EntryState().FLookupSource, NewQsoEntryState::LookupSourceCleared);
    // Band and mode stay for the next contact; the call field takes the focus.
    EXPECT_EQ(panel_->Band.currentText(), "14,074");
    EXPECT_EQ(panel_->Mode.currentText(), "CW");
    EXPECT_EQ(QApplication::focusWidget(), &panel_->Calling);
}

TEST_F(NewQsoPanelTest, ExchangeFilesFollowTheFields) {
    panel_->Calling.setFocus();
    QTest::keyClicks(&panel_->Calling, "dl1abc");
    // Needs TypeText for the Cyrillic. The lower-case name and QTH must come out with a capital
    // first letter.
    TypeText(panel_->Name, QString::fromUtf8("иван"));
    TypeText(panel_->QTH, QString::fromUtf8("москва"));
    panel_->Reportsent.setEditText("57");
    panel_->Reportrcvd.setEditText("55");

    // Loaded after the last edit, with no save in between: the files are written while the fields
    // change.
    const IniDocument vovov = IniDocument::Load(panel_->Exchange().Vovov().ProfilePath());
    const IniDocument loginput = IniDocument::Load(panel_->Exchange().LogInput().ProfilePath());
    EXPECT_EQ(vovov.Value("QSO", "Call"), "DL1ABC");
    EXPECT_EQ(vovov.Value("QSO", "Name"), QString::fromUtf8("Иван"));
    // The T keys hold the Latin transcription of the same field, so Иван gives Ivan and Москва
    // gives Moskva.
    EXPECT_EQ(vovov.Value("QSO", "TName"), "Ivan");
    EXPECT_EQ(vovov.Value("QSO", "QTH"), QString::fromUtf8("Москва"));
    EXPECT_EQ(vovov.Value("QSO", "TQTH"), "Moskva");
    EXPECT_EQ(vovov.Value("QSO", "RprtSent"), "57");
    EXPECT_EQ(vovov.Value("QSO", "RprtRcvd"), "55");
    // Goes out as typed, with the comma, unlike the saved record. Band and mode were set in SetUp
    // and not in this test.
    EXPECT_EQ(vovov.Value("QSO", "Band"), "14,074");
    EXPECT_EQ(vovov.Value("QSO", "Mode"), "SSB");
    EXPECT_EQ(loginput.Value("QSO", "Call"), "DL1ABC");
    EXPECT_EQ(loginput.Value("QSO", "Name"), QString::fromUtf8("Иван"));
    EXPECT_EQ(loginput.Value("QSO", "QTH"), QString::fromUtf8("Москва"));
    EXPECT_EQ(loginput.Value("QSO", "RprtSent"), "57");
    EXPECT_EQ(loginput.Value("QSO", "RprtRcvd"), "55");
    // Checks that the keys are absent, since a key with an empty value would be a different file
    // content.
    for (const char* key : {"TName", "TQTH", "Band", "Mode"})
        EXPECT_FALSE(loginput.Value("QSO", key).has_value()) << key;
}

TEST_F(NewQsoPanelTest, WithoutALogTypingNeitherWritesNorAnalyses) {
    // An empty log description stands for no open log. The text then stays in lower case, because
    // the cleaning is skipped along with the writing and the analysis.
    panel_->SetCurrentLog({});
    panel_->Calling.setFocus();
    QTest::keyClicks(&panel_->Calling, "dl1abc");
    EXPECT_EQ(panel_->Calling.text(), "dl1abc");
    EXPECT_FALSE(panel_->FindPrefixTimer.isActive());
    const IniDocument loginput = IniDocument::Load(panel_->Exchange().LogInput().ProfilePath());
    EXPECT_FALSE(loginput.Value("QSO", "Call").has_value());
}

// Takes the moment from one of three sources and gives the local offset in seconds, here three
// hours.
TEST(QsoSaveControllerTest, ContactMomentAndListeningQslInfo) {
    QsoEntry entry;
    entry.mDate = QDate(2024, 3, 2);
    entry.mTime = QTime(1, 30);
    const QDateTime contest(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    // Without the re-count option the entry's date and time are taken as UTC as they stand, and
    // the offset plays no part.
    EXPECT_EQ(QsoSaveController::QsoMoment(entry, std::nullopt, 3 * 3600),
              QDateTime(QDate(2024, 3, 2), QTime(1, 30), Qt::UTC));
    EXPECT_EQ(QsoSaveController::QsoMoment(entry, contest, 3 * 3600), contest);
    entry.SaveTimeUTC = true; // local time re-counted into UTC, also with the contest window open
    // 01:30 less three hours is 22:30 of the day before, so the date must change with the time.
    // The contest moment is passed too and must lose.
    EXPECT_EQ(QsoSaveController::QsoMoment(entry, contest, 3 * 3600),
              QDateTime(QDate(2024, 3, 1), QTime(22, 30), Qt::UTC));

    EXPECT_EQ(QsoSaveController::SwlQslInfo("via <call>", " QQ1QQ "), "via  QQ1QQ ");
    // The call is trimmed and then padded with one blank on each side. The placeholder is known as
    // <call> and <Call>; written all in capitals it stays as it is.
    EXPECT_EQ(QsoSaveController::SwlQslInfo("<Call>/<CALL>", "K1A"), " K1A /<CALL>");
    EXPECT_EQ(QsoSaveController::SwlQslInfo("tnx", "K1A"), "tnx");
}

TEST(QsoSaveControllerTest, QslChoicesFillTheirColumns) {
    struct Case {
        int sent;
        const char* adv;
        bool qslSent;
        int via;
        const char* viaCode;
    };
    // Only the first choice marks the card as sent. An index of -1, which Qt uses for no
    // selection, must give empty codes. Each row pairs a sent choice with a way choice just to
    // test both lists in one pass.
    const Case cases[] = {{0, "T", true, 1, "B"},  {1, "P", false, 2, "D"}, {2, "Q", false, 3, "E"},
                          {3, "F", false, 4, "M"}, {4, "N", false, 0, ""},  {-1, "", false, -1, ""}};
    for (const Case& c : cases) {
        QsoEntry entry;
        entry.Calling = "DL1ABC";
        entry.Band = "7";
        entry.QslSentIndex = c.sent;
        entry.QslSentViaIndex = c.via;
        const QsoRecord r =
            QsoSaveController::BuildRecord(entry, {}, {}, QDateTime::currentDateTimeUtc(), {});
        EXPECT_EQ(r.QSLSentAdv, c.adv) << c.sent;
        EXPECT_EQ(r.QSLSent, c.qslSent) << c.sent;
        EXPECT_EQ(r.QSL_SENT_VIA, c.viaCode) << c.via;
    }
}

} // namespace
