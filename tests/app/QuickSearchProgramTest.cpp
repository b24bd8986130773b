// The log grid's quick search in the running program, driven by keys pressed
// in the main window as the operator presses them.
#include "ProgramFixture.h"
#include "app/GridQuickSearch.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/grid/TfmQuickSearch.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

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
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // A key as the window delivers it: to whichever control has the focus.
    void Press(Qt::Key key, const QString& text = {}) {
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
    QTRY_VERIFY_WITH_TIMEOUT(window_->LogModel().IsTemporaryView(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(window_->LogModel().rowCount(), 2, 5000);

    Press(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(program_->QuickSearch()->Window() == nullptr, 5000);
    EXPECT_FALSE(window_->LogModel().IsTemporaryView());
    EXPECT_EQ(window_->LogModel().rowCount(), 3);
}

} // namespace
