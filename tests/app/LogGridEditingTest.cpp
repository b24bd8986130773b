/*
 * Exercises LogGridEditing on a log table with a real grid model, grid view and entry panel, while
 * the program around it is replaced by small recorders. A test focuses or selects contacts and
 * calls an action of editing; the dialog this opens is handed to answer, which fills it in and
 * clicks in place of a user. Afterwards Stored tells what the table holds, Shown what the grid
 * displays and hooks what the rest of the program was told. answer has to be set before the
 * action; left empty, it stands for a cancelled dialog.
 */
#include "logbook/edit/LogGridEditing.h"

#include "AdmLogFixture.h"
#include "app/EntryPanelHooks.h"
#include "app/NewQsoPanel.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "logbook/edit/TfmCopyAnotherLog.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/edit/TfmGlobalEdit.h"
#include "logbook/entry/QsoAppender.h"
#include "logbook/entry/QsoSaveHooks.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "widgets/MessageDisplay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sends key events, which the field takes as typing; setText would bypass what happens only on
// typed input, such as the capitalising of names. The characters travel as text with an unknown
// key code, so Cyrillic works too.
void TypeText(QWidget& field, const QString& text) {
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The entry panel needs an appender to be built, but no test here saves from the panel, so no row
// is written.
class NoAppender : public QsoAppender {
public:
    qint64 AppendQso(QsoRecord&) override { return 0; }
};

class RecordedMessages : public MessageDisplay {
public:
    void ShowMessage(const QString& message) override { shown << message; }
    QStringList shown;
};

// Keeps the last values passed to each hook. Zero or an empty call means that the hook was not
// reached, since the contacts have real keys and calls. The list of selected contacts is filled by
// a test and plays the selection of the previous-contacts grid.
class RecordingHooks : public GridEditHooks {
public:
    void AnalyseEnteredCall() override { ++analysed; }
    void FindPreviousQsos(const QString& call, const PreviousContact& focus) override {
        previousCall = call;
        previousFocus = focus.UnUsedIndex;
    }
    void LogRowChanged(qint64 key) override { changedRow = key; }
    QList<PreviousContact> SelectedPreviousContacts() const override { return selected; }
    QList<PreviousContact> selected;
    int analysed = 0;
    QString previousCall;
    qint64 previousFocus = 0;
    qint64 changedRow = 0;
};

class LogGridEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
        // The contacts go in before the model is opened below, so it finds them when it reads the
        // table.
        keys << Insert("DL1ABC", "2024-03-01", "Hans", "")
             << Insert("UA3XYZ", "2024-03-02", "Ivan", "via DL1MGR")
             << Insert("K1ABC", "2024-03-03", "Bob", "TNX QSO");
        ASSERT_TRUE(model.Open(fx.Connection(), fx.Table()));
        view.SetLogModel(&model);
        view.resize(800, 300);
        view.show();
        // The edit windows take their band list from the entry panel, so these three are what the
        // tests count there.
        panel.Band.addItems({"3.5", "7.0", "14.0"});
        // Takes the place of showing the dialog modally, so nothing waits for a user. Cancelled
        // dialogs are counted too.
        editing.RunDialog = [this](QDialog& dialog) {
            ++dialogs;
            return answer ? answer(dialog) : int(QDialog::Rejected);
        };
    }

    qint64 Insert(const QString& call, const QString& date, const QString& name, const QString& qslInfo) {
        return fx.Insert({{"CallSign", call},
                          {"QSODate", date},
                          {"QSOTime", "10:15"},
                          {"QSOBand", "14.025"},
                          {"QSOMode", "CW"},
                          {"OMName", name},
                          {"OMQTH", "Town"},
                          {"State", "ST"},
                          {"State3", "S3"},
                          {"QSLInfo", qslInfo}});
    }
    // What the grid's model holds, while Stored reads the table anew. Comparing the two shows
    // whether the grid was refreshed after a write.
    QString Shown(qint64 key, const char* field) const {
        return model.data(model.index(model.RowOfKey(key), model.ColumnOf(field))).toString();
    }
    std::optional<QsoRecord> Stored(qint64 key) const {
        return LogTableWriter(fx.Logs(), fx.Table()).Read(key);
    }

    AdmLogFixture fx;
    QList<qint64> keys;
    LogGridModel model;
    LogGridView view;
    NoAppender appender;
    QsoSaveHooks saveHooks;
    EntryPanelHooks panelHooks;
    RecordedMessages messages;
    NewQsoPanel panel{appender, saveHooks, panelHooks, messages};
    RecordingHooks hooks;
    // Members are built in the order of declaration and destroyed in reverse, so this has to stand
    // after the objects it is given, just as the panel stands after its appender, hooks and
    // messages.
    LogGridEditing editing{fx.Module(), view, panel, messages, hooks, nullptr};
    std::function<int(QDialog&)> answer;
    int dialogs = 0;
};

TEST_F(LogGridEditingTest, EditOfTheFocusedContactShowsTheChangeAndKeepsTheFocus) {
    bool statisticsHeldOff = false;
    answer = [&](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmEditQso&>(dialog);
        // Read while the dialog is open, because the statistics are enabled again once the action
        // has returned.
        statisticsHeldOff = !editing.StatisticsEnabled();
        EXPECT_EQ(edit.DBQSOBand->count(), 3); // the entry panel's bands
        EXPECT_EQ(edit.DBQSOBand->currentText(), "14.025");
        edit.OMName->clear();
        TypeText(*edit.OMName, QString::fromUtf8("D'Artagnan Иван"));
        QTest::mouseClick(edit.SaveButton, Qt::LeftButton);
        return edit.result();
    };
    view.GoFirst();
    ASSERT_TRUE(view.GoToKey(keys[1]));
    editing.AEditQsoExecute();

    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(statisticsHeldOff);
    EXPECT_TRUE(editing.StatisticsEnabled());
    // The name is capitalised word by word as typed, like the entry panel's.
    EXPECT_EQ(Stored(keys[1])->OMName, QString::fromUtf8("D'artagnan Иван"));
    EXPECT_EQ(Stored(keys[1])->Call, "UA3XYZ");
    EXPECT_EQ(Shown(keys[1], "OMName"), QString::fromUtf8("D'artagnan Иван"));
    EXPECT_EQ(view.CurrentKey(), keys[1]);
    EXPECT_EQ(hooks.changedRow, keys[1]);
    // No call entered: the previous contacts show the edited contact's call.
    EXPECT_EQ(hooks.previousCall, "UA3XYZ");
    EXPECT_EQ(hooks.previousFocus, keys[1]);
    EXPECT_EQ(hooks.analysed, 0);
}

TEST_F(LogGridEditingTest, EditWithACallEnteredAnalysesItAgain) {
    panel.Calling.setText("G4ABC");
    ASSERT_TRUE(view.GoToKey(keys[0]));
    // No answer is set, so the dialog is cancelled. The entered call is analysed again even so,
    // and the previous contacts are not searched for the edited contact's call.
    editing.AEditQsoExecute();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(hooks.analysed, 1);
    EXPECT_TRUE(hooks.previousCall.isEmpty());
    EXPECT_EQ(view.CurrentKey(), keys[0]);
}

TEST_F(LogGridEditingTest, EditWithoutACurrentLogOpensNothing) {
    // An empty config stands for no open log. A row is still focused, so it is the config alone
    // that stops the edit.
    fx.Module().CurrentLog = LogConfig();
    ASSERT_TRUE(view.GoToKey(keys[0]));
    editing.AEditQsoExecute();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(editing.StatisticsEnabled());
}

TEST_F(LogGridEditingTest, QuickEditFillsTheEntryPanel) {
    struct Case {
        int row;
        QString worked;
        bool swl;
    };
    // The QSL info decides: "via DL1MGR" gives DL1MGR as the worked station and turns SWL mode on,
    // while "TNX QSO" and an empty text give neither.
    for (const Case& c : {Case{1, "DL1MGR", true}, Case{2, "", false}, Case{0, "", false}}) {
        SCOPED_TRACE(c.row);
        // Leftovers of an earlier entry are put in before each round, so rows 2 and 0 show that
        // old contents are cleared and not just left unset.
        panel.cbSWLMode.setChecked(true);
        panel.eWorked.setText("OLD");
        panel.WorkInRealTime.setChecked(true);
        ASSERT_TRUE(view.GoToKey(keys[c.row]));
        editing.Quickeditcontact1Click();
        const QsoRecord row = *Stored(keys[c.row]);
        EXPECT_EQ(panel.Calling.text(), row.CallSign);
        EXPECT_EQ(panel.eWorked.text(), c.worked);
        EXPECT_EQ(panel.cbSWLMode.isChecked(), c.swl);
        EXPECT_FALSE(panel.WorkInRealTime.isChecked());
        EXPECT_EQ(panel.mDate.date(), row.QSODate);
        EXPECT_EQ(panel.mTime.time(), QTime(10, 15));
        EXPECT_EQ(panel.Band.currentText(), "14.025");
        EXPECT_EQ(panel.Mode.currentText(), "CW");
        EXPECT_EQ(panel.Name.text(), row.OMName);
        EXPECT_EQ(panel.QTH.text(), "Town");
        EXPECT_EQ(panel.State.text(), "ST");
        EXPECT_EQ(panel.State3.text(), "S3");
    }
    // The contact stays in the log.
    EXPECT_EQ(LogTableWriter(fx.Logs(), fx.Table()).RecordCount(), 3);
}

TEST_F(LogGridEditingTest, GlobalEditNeedsTwoSelectedContacts) {
    fx.Logs().Exec("INSERT INTO Modes (Mode) VALUES ('CW'), ('SSB'), ('FT8')");
    ASSERT_TRUE(view.GoToKey(keys[0]));
    editing.GlobalEditLogExecute();
    EXPECT_EQ(dialogs, 0);

    answer = [&](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmGlobalEdit&>(dialog);
        EXPECT_EQ(edit.SourceGrid(), 1);
        EXPECT_EQ(edit.cboxBand->count(), 3);
        EXPECT_EQ(edit.cboxMode->count(), 3); // the mode table
        // Typing adds to what the field holds, so it is emptied first. No box is ticked: the typed
        // band is enough for Apply to change it.
        edit.cboxBand->lineEdit()->clear();
        TypeText(*edit.cboxBand->lineEdit(), "7.020");
        QTest::mouseClick(edit.ApplyButton, Qt::LeftButton);
        return edit.result();
    };
    // Extends the selection from the focused first row to the second. The focus moves along to
    // keys[1], where the last check expects it after the edit.
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(view.SelectedKeys(), (QList<qint64>{keys[0], keys[1]}));
    editing.GlobalEditLogExecute();
    EXPECT_EQ(dialogs, 1);
    for (qint64 key : {keys[0], keys[1]}) {
        EXPECT_EQ(Stored(key)->QSOBand, "7.020");
        EXPECT_EQ(Shown(key, "QSOBand"), "7.020");
    }
    EXPECT_EQ(Stored(keys[2])->QSOBand, "14.025");
    EXPECT_EQ(view.CurrentKey(), keys[1]);
}

TEST_F(LogGridEditingTest, GlobalEditOfPreviousContactsNeverReachesAContactThatOnlySharesTheKey) {
    LogConfig second;
    second.LogName = "Second";
    second.LogSet = "Main";
    // Add gives back the entry with its file name and its index. The index is what ties a selected
    // previous contact to its log.
    second = LogList(fx.Logs()).Add(second, QDateTime(QDate(2024, 2, 2), QTime(12, 0)));
    fx.Module().CreateLogTable(second.LogFileName, "Main");
    // The other log's contact has the key of the first contact of the current log.
    AdmLogFixture::InsertInto(fx.Logs(), second.LogFileName,
                              {{"UnUsedIndex", keys[0]}, {"CallSign", "UA3XYZ"}, {"OMName", "Other"}});
    // The first entry has a key that exists in both logs but carries the second log's index, so it
    // must be dropped. Only keys[1], which carries the current log's index, may reach the dialog.
    hooks.selected = {{keys[0], second.Index, "UA3XYZ"}, {keys[1], fx.Module().CurrentLog.Index, "UA3XYZ"}};
    answer = [&](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmGlobalEdit&>(dialog);
        EXPECT_EQ(edit.SourceGrid(), 2);
        EXPECT_EQ(edit.Keys(), QList<qint64>{keys[1]});
        edit.cbName->setChecked(true);
        edit.eName->setText("Changed");
        QTest::mouseClick(edit.ApplyButton, Qt::LeftButton);
        return edit.result();
    };
    editing.GlobalEditRepeatExecute();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Stored(keys[1])->OMName, "Changed");
    EXPECT_EQ(Stored(keys[0])->OMName, "Hans") << "the same key in the current log is another contact";
    EXPECT_EQ(LogTableWriter(fx.Logs(), second.LogFileName).Read(keys[0])->OMName, "Other");
}

TEST_F(LogGridEditingTest, CopyOffersOnlyTheOtherLogs) {
    QStringList offered;
    answer = [&](QDialog& dialog) {
        auto& copy = dynamic_cast<TfmCopyAnotherLog&>(dialog);
        EXPECT_EQ(copy.SourceGrid(), 1);
        for (int i = 0; i < copy.ACONFIG->count(); ++i)
            offered << copy.ACONFIG->item(i)->text();
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(view.GoToKey(keys[0]));
    editing.CopyAnotherLogExecute();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(offered.isEmpty()); // a single log: no target

    LogConfig second;
    second.LogName = "Second";
    second.LogSet = "Main";
    // An entry in the list is enough for a log to be offered, so no table is created here. The
    // first run added nothing, so the names now hold Second alone, without the current log.
    LogList(fx.Logs()).Add(second, QDateTime(QDate(2024, 2, 2), QTime(12, 0)));
    editing.CopyAnotherLogExecute();
    EXPECT_EQ(offered, QStringList{"Second"});
}

} // namespace
