// The log grid's quick search in the running program, driven by keys pressed
// in the main window as the operator presses them.
#include "ProgramFixture.h"
#include "app/GridQuickSearch.h"
#include "app/NewQsoPanel.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/grid/TfmQuickSearch.h"

#include <QApplication>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the program on a three-contact log and types into its grid, to check that a letter narrows
// the log to the matching rows, that Esc restores it, and that a row picked among the matches
// shows the country stored with it. Keys go through Press to the control that has the focus, so a
// test focuses the grid before typing. The search works in the event loop, so the tests wait for
// the row count instead of reading it straight after the key.
class QuickSearchProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
        for (const char* call : {"DL1AAA", "UA3BBB", "UA3CCC"}) {
            QsoRecord qso;
            qso.CallSign = call;
            qso.QSODate = QDate(2024, 3, 1);
            qso.QSOTime = QStringLiteral("10:15");
            qso.QSOBand = QStringLiteral("14.025");
            qso.QSOMode = QStringLiteral("CW");
            SaveShown(qso);
        }
        // QApplication::focusWidget() gives null while the program has no active window, so Press
        // would fail without this step.
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kEventWaitMs));
    }

    // A key as the window delivers it: to whichever control has the focus.
    void Press(Qt::Key key, const QString& text = {}) {
        // A failed assertion leaves Press only; the calling test goes on to its own checks.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::sendKeyEvent(QTest::Click, focused, key, text, Qt::NoModifier);
    }
};

TEST_F(QuickSearchProgramTest, EscInTheWindowClosesTheSearchAndBringsTheWholeLogBack) {
    window_->DBGrid1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window_->DBGrid1);
    Press(Qt::Key_U, "u");
    TfmQuickSearch* search = program_->QuickSearch()->Window();
    ASSERT_NE(search, nullptr) << "typing a letter in the grid opens the quick search";
    QTRY_VERIFY(window_->LogModel().IsTemporaryView());
    // "u" matches UA3BBB and UA3CCC but not DL1AAA, so two of the three rows remain.
    QTRY_COMPARE(window_->LogModel().rowCount(), 2);

    Press(Qt::Key_Escape);
    // Once the window pointer is null the whole log must already be back, so the two checks below
    // do not wait.
    QTRY_VERIFY(program_->QuickSearch()->Window() == nullptr);
    EXPECT_FALSE(window_->LogModel().IsTemporaryView());
    EXPECT_EQ(window_->LogModel().rowCount(), 3);
}

// A saved row keeps its territory's own prefix: "R" for UA3AAA, whose look-up
// as a call would read "R0", the Far East.
TEST_F(QuickSearchProgramTest, ARowPickedAmongTheMatchesShowsItsOwnCountry) {
    const QDate date(2024, 3, 2);
    // Keeps the territory of the last call in the loop, so UA3AAA has to stay last in the list.
    TFindTerritory european;
    for (const char* call : {"UA0AAA", "UA3AAA"}) {
        TFindTerritory territory;
        ASSERT_TRUE(adm_->FindTerritory(QLatin1String(call), date, territory));
        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = date;
        qso.QSOTime = QStringLiteral("11:15");
        qso.QSOBand = QStringLiteral("14.025");
        qso.QSOMode = QStringLiteral("CW");
        // As the entry stores them.
        qso.MainPrefix = territory.Prefix;
        qso.DXCCPrefix = territory.ARRLPrefix;
        qso.CQZone = territory.CQZone;
        qso.ITUZone = territory.ITUZone;
        SaveShown(qso);
        european = territory;
    }
    ASSERT_EQ(european.Prefix.size(), 1) << "the case needs a one-letter prefix";
    window_->DBGrid1->setFocus();
    Press(Qt::Key_U, "u");
    // Two UA calls from SetUp and the two saved here make four; DL1AAA drops out.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->LogModel().rowCount() == 4; }, kEventWaitMs));
    ASSERT_TRUE(window_->LogModel().IsTemporaryView());
    LogGridModel& model = window_->LogModel();
    const int callColumn = model.ColumnOf(QStringLiteral("CallSign"));
    // The row is found by its call, so the test does not depend on the order of the matches.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, callColumn).data().toString() == QLatin1String("UA3AAA"))
            window_->DBGrid1->GoToKey(model.KeyAt(row));
    }
    // A timeout here is not fatal, so the comparisons below still run and print the text that was
    // shown instead.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->statusBar()->currentMessage() == european.Country; },
                                kEventWaitMs));
    EXPECT_EQ(window_->statusBar()->currentMessage().toStdString(), european.Country.toStdString());
    EXPECT_EQ(window_->NewQSOPanel->Territory.text().toStdString(), european.Country.toStdString());
    EXPECT_EQ(window_->NewQSOPanel->mMainPrefix.text().toStdString(), european.Prefix.toStdString());
}

} // namespace
