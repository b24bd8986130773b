/*
 * Drives the log's filter window through its named controls and checks both the criteria it
 * collects and the rows left in the grid. The fixture fills a small log, opens a grid model on it
 * and gives the model to a view; each window works on that view, so the effect of a filter is read
 * back from the model. A filter holds until the off button is clicked or the window is closed.
 * FilterSetup keeps one shared window, so a test that opens it also closes it and runs the
 * deferred deletion before the fixture goes.
 */
#include "logbook/grid/TfmFilterForm.h"
#include "AdmLogFixture.h"
#include "app/TfmProgress.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TfmFilterFormTest : public ::testing::Test {
protected:
    // Four contacts chosen so that each filter leaves a different result: "UA%" gives three rows
    // with two different calls, SSB gives one row, and no filter gives four. A new contact here
    // changes the counts the tests expect.
    TfmFilterFormTest() {
        log.Insert(
            {{"CallSign", "UA1ABC"}, {"QSODate", "2024-01-01"}, {"QSOMode", "CW"}, {"Continent", "EU"}});
        log.Insert(
            {{"CallSign", "UA1ABC"}, {"QSODate", "2024-01-02"}, {"QSOMode", "SSB"}, {"Continent", "EU"}});
        log.Insert(
            {{"CallSign", "K1ABC"}, {"QSODate", "2024-01-03"}, {"QSOMode", "CW"}, {"Continent", "NA"}});
        log.Insert(
            {{"CallSign", "UA9XX"}, {"QSODate", "2024-01-04"}, {"QSOMode", "CW"}, {"Continent", "AS"}});
        // FilterSetup is expected to offer these three modes in its list, as its caller passes in
        // bands but no modes.
        log.Logs().Exec("INSERT INTO Modes (Mode) VALUES ('CW'), ('SSB'), ('FT8')");
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(model.Open(log.Connection(), log.Table()));
        view.SetLogModel(&model);
    }

    // Finds a control by its object name, so renaming one in the form breaks the tests here.
    // EXPECT_NE records a wrong name but does not stop the test, so the name must exist wherever
    // the result is used directly.
    template <typename Widget> Widget* Child(QWidget& window, const char* name) {
        auto* widget = window.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The text has to be in the list already, since first() must not be called on an empty result.
    static void Check(QListWidget* list, const QString& text) {
        list->findItems(text, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    }
    // Calls in row order with duplicates kept, so the size is also the number of rows shown.
    QStringList Calls() const {
        QStringList calls;
        for (int row = 0; row < model.rowCount(); ++row)
            calls << model.data(model.index(row, model.ColumnOf("CallSign"))).toString();
        return calls;
    }

    // Members are destroyed in reverse order: the view goes before its model, and the model before
    // the log whose connection it uses.
    AdmLogFixture log;
    LogGridModel model;
    LogGridView view;
};

TEST_F(TfmFilterFormTest, ControlsFillTheCriteria) {
    TfmFilterForm window(view);
    window.SetModeItems({"CW", "SSB", "FT8"});
    window.SetBandItems({"7", "14"});
    QLineEdit* eCall = Child<QLineEdit>(window, "eCall");
    // The letters are sent as key presses because setText() would bypass the key handling under
    // test. The key code is 0, so only the text of the event can identify the key. On a Russian
    // layout йцу lie on Q, W and E, and the dot lies on the slash key, hence "QWE/1".
    for (const QChar c : QString::fromUtf8("йцу.1")) {
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(eCall, &typed);
    }
    EXPECT_EQ(eCall->text(), "QWE/1"); // the Latin keys under the Russian letters
    Child<QCheckBox>(window, "cbCall")->setChecked(true);
    Child<QLineEdit>(window, "eName")->setText("O'Brien");
    Child<QCheckBox>(window, "cbName")->setChecked(true);
    Child<QCheckBox>(window, "cbQSL_SENT_VIA")->setChecked(true);
    Child<QComboBox>(window, "QSL_SENT_VIA")->setCurrentIndex(5);
    Child<QCheckBox>(window, "cbModes")->setChecked(true);
    // SSB is checked before CW on purpose: the criteria must still give CW first.
    Check(Child<QListWidget>(window, "clbModes"), "SSB");
    Check(Child<QListWidget>(window, "clbModes"), "CW");
    Child<QCheckBox>(window, "cbBands")->setChecked(true);
    Check(Child<QListWidget>(window, "clbBands"), "14");
    Child<QCheckBox>(window, "cbContinents")->setChecked(true);
    Child<QCheckBox>(window, "Cont4")->setChecked(true);
    Child<QCheckBox>(window, "Cont2")->setChecked(true);
    Child<QCheckBox>(window, "cbItuzones")->setChecked(true);
    // The match is exact, so "5" does not pick 15 or 50. The criteria give the zone back as a
    // number.
    Check(Child<QListWidget>(window, "clbITU"), "5");
    Child<QCheckBox>(window, "cbFromDate")->setChecked(true);
    Child<QCheckBox>(window, "Operation")->setChecked(false);
    Child<QSpinBox>(window, "RxSpinEdit1")->setValue(3);
    Child<QCheckBox>(window, "CheckBox1")->setChecked(true);

    const LogFilterCriteria c = window.Criteria();
    EXPECT_TRUE(c.CallMask);
    EXPECT_EQ(c.eCall, "QWE/1");
    EXPECT_TRUE(c.NameMask);
    EXPECT_EQ(c.eName, "O'Brien");
    EXPECT_TRUE(c.cbQSL_SENT_VIA);
    EXPECT_EQ(c.QSL_SENT_VIA, 5);
    EXPECT_EQ(c.CheckedModes, (QStringList{"CW", "SSB"})); // in the order of the list
    EXPECT_EQ(c.CheckedBands, QStringList{"14"});
    EXPECT_EQ(c.Continents, (QStringList{"AN", "EU"}));
    EXPECT_EQ(c.ITUZones, QList<int>{5});
    EXPECT_TRUE(c.FromDate);
    EXPECT_EQ(c.deFrom, QDate::currentDate()); // checking the box puts today in
    EXPECT_FALSE(c.ToDate);
    EXPECT_FALSE(c.deTo.isValid()); // never set: empty
    EXPECT_FALSE(c.Operation);
    EXPECT_EQ(c.RxSpinEdit1, 3);
    EXPECT_TRUE(c.CheckBox1);
    // Lists start as the operator knows them.
    EXPECT_EQ(c.QSLsent, 0);
    EXPECT_EQ(c.QSLrec, 0);
    // -1 is Qt's index for no choice and must stay distinct from 0, which is the first entry of a
    // list.
    EXPECT_EQ(c.NoCalcDXCC, -1);
    EXPECT_EQ(c.QSLsenttoLotW, -1);
    EXPECT_FALSE(c.cbUnknownterritories);
}

// The same steps run twice, first without a progress window and then with one, and must give the
// same rows both ways.
TEST_F(TfmFilterFormTest, FilterOnAndOffDriveTheGrid) {
    TfmProgress progress;
    QStringList errors;
    progress.SetErrorDisplay([&](const QString& message) { errors << message; });
    for (bool throughProgressWindow : {false, true}) {
        SetFmProgress(throughProgressWindow ? &progress : nullptr);
        TfmFilterForm window(view);
        QPushButton* on = Child<QPushButton>(window, "BitBtn1");
        QPushButton* off = Child<QPushButton>(window, "BitBtn2");
        EXPECT_FALSE(off->isEnabled());
        Child<QCheckBox>(window, "cbCall")->setChecked(true);
        // The percent sign stands for any ending, so both UA1ABC contacts and UA9XX match and
        // K1ABC does not.
        Child<QLineEdit>(window, "eCall")->setText("UA%");
        Child<QCheckBox>(window, "cbUniquerecords")->setChecked(true);
        Child<QSpinBox>(window, "RxSpinEdit1")->setValue(2);
        QTest::mouseClick(on, Qt::LeftButton);
        EXPECT_EQ(Calls(), (QStringList{"UA1ABC", "UA1ABC", "UA9XX"}));
        // Three rows are shown but UA1ABC is there twice, so the number of different calls is 2.
        EXPECT_EQ(Child<QLineEdit>(window, "edUnic")->text(), "2");
        EXPECT_TRUE(off->isEnabled());
        EXPECT_EQ(model.FilterCondition(), window.FilterWhere());

        // A disabled button ignores clicks, so this step also relies on the filter having enabled
        // it.
        QTest::mouseClick(off, Qt::LeftButton);
        EXPECT_EQ(Calls().size(), 4);
        EXPECT_FALSE(off->isEnabled());
        EXPECT_TRUE(on->isEnabled());
        EXPECT_TRUE(model.FilterCondition().IsEmpty());
    }
    // The global pointer is cleared while the local progress window still exists; otherwise later
    // code would reach a destroyed object.
    SetFmProgress(nullptr);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfmFilterFormTest, ClosingShowsTheWholeLogAgain) {
    // Of the call VP2E/DL1ABC the window is expected to take the part after the slash, DL1ABC.
    TfmFilterForm* window = TfmFilterForm::FilterSetup(view, "VP2E/DL1ABC", "DL", "DL", {"7", "14"}, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(fmFilterForm(), window);
    // The second call brings empty values, yet the fields checked next still hold the first ones:
    // an open window is returned as it is.
    EXPECT_EQ(TfmFilterForm::FilterSetup(view, "", "", "", {}, nullptr), window); // one window at a time
    EXPECT_EQ(Child<QLineEdit>(*window, "eCall")->text(), "DL1ABC");
    EXPECT_EQ(Child<QLineEdit>(*window, "DBEdit1")->text(), "DL");
    EXPECT_EQ(Child<QLineEdit>(*window, "ePrefix")->text(), "DL");
    EXPECT_EQ(Child<QListWidget>(*window, "clbModes")->count(), 3);
    EXPECT_EQ(Child<QListWidget>(*window, "clbBands")->count(), 2);

    Child<QCheckBox>(*window, "cbModes")->setChecked(true);
    Check(Child<QListWidget>(*window, "clbModes"), "SSB");
    Child<QSpinBox>(*window, "RxSpinEdit1")->setValue(7);
    window->BitBtn1Click();
    EXPECT_EQ(Calls(), QStringList{"UA1ABC"});

    // close() only schedules the deletion, and no event loop is running here to carry it out. The
    // next line delivers that event, and the QPointer then turns null by itself.
    QPointer<TfmFilterForm> guard(window);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(fmFilterForm(), nullptr);
    EXPECT_EQ(Calls().size(), 4);
    EXPECT_TRUE(model.FilterCondition().IsEmpty());

    // Only the spin value outlives the window.
    TfmFilterForm again(view);
    EXPECT_EQ(Child<QSpinBox>(again, "RxSpinEdit1")->value(), 7);
    EXPECT_FALSE(Child<QCheckBox>(again, "cbModes")->isChecked());
}

// With the model closed, FilterSetup must return null and leave no shared window behind.
TEST_F(TfmFilterFormTest, NoWindowWithoutAnOpenLog) {
    model.Close();
    EXPECT_EQ(TfmFilterForm::FilterSetup(view, "UA1ABC", "", "", {}, nullptr), nullptr);
    EXPECT_EQ(fmFilterForm(), nullptr);
}

TEST_F(TfmFilterFormTest, ValueBoxesShowAWholePortableCall) {
    QPointer<TfmFilterForm> window =
        TfmFilterForm::FilterSetup(view, "", "", "", {"1.8", "3.5", "7", "14"}, nullptr);
    ASSERT_NE(window, nullptr);
    // The widths are final only after the layout has run for a shown window, so nothing is
    // measured before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kEventWaitMs));
    const QString call = QStringLiteral("UA9XXX/P");
    for (const char* name : {"eCall", "DBEdit1", "ePrefix", "eQSLVia", "eName", "eState", "eNote"}) {
        auto* edit = Child<QLineEdit>(*window, name);
        // The text area: the box less its frame, its text margins and the 2 px it keeps each side.
        QStyleOptionFrame option;
        // The option is filled by hand because QLineEdit's own initStyleOption() is protected. The
        // frame width matters, as the style takes the frame off the box with it.
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        // Say the style leaves 96 px and the text margins are zero: 2 px less on each side gives
        // 92, and a call 92 px wide still passes.
        const QRect text = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins())
                               .adjusted(2, 0, -2, 0);
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(call), text.width())
            << name << " is " << edit->width() << " px wide";
    }
    // The window works on the fixture's view, so it has to be gone before the fixture is
    // destroyed.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
