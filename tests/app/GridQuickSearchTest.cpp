/*
 * Typing into the log grid opens a search window, and these tests check that its text narrows the
 * grid to the contacts whose base call starts with it. The fixture builds a real log, model and
 * grid, and Type() sends keys to the grid and then runs the search at once. A search puts a
 * temporary view into the model; closing the window brings the whole log back. A search with many
 * matches first shows the latest screenful and reads the rest while the event loop runs, so tests
 * that need every row wait for it.
 */
#include "app/GridQuickSearch.h"

#include "AdmLogFixture.h"
#include "core/QsoRecord.h"
#include "data/log/LogList.h"
#include "data/log/LogSortOrder.h"
#include "data/log/QuickSearchCondition.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/grid/TfmQuickSearch.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A log of a few thousand contacts whose first and last contacts are the only
// ones of their base calls, and a portable call among them.
class GridQuickSearchTest : public ::testing::Test {
protected:
    static constexpr int Filler = 5000;

    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
        LogTableWriter writer = fx.Module().CurrentLogWriter();
        // One transaction covers all the inserts, so thousands of contacts are committed once and
        // not one by one.
        SqlTransaction transaction(fx.Logs());
        first = Add(writer, "JA1FST", QDate(2001, 1, 1));
        // The digit runs through 0 to 9, so each call district gets a tenth of the filler. For
        // example, i = 13 gives UA3XN on 14 January 2010. The dates rise by a day each and stay
        // between the first contact of 2001 and the two of 2030.
        for (int i = 0; i < Filler; ++i)
            Add(writer, QStringLiteral("UA%1X%2").arg(i % 10).arg(QChar('A' + i % 26)),
                QDate(2010, 1, 1).addDays(i));
        portable = Add(writer, "F/DL1ABC/P", QDate(2030, 6, 1));
        last = Add(writer, "ZL9LST", QDate(2030, 12, 31));
        transaction.Commit();

        ASSERT_TRUE(model.Open(fx.Connection(), fx.Table()));
        view.SetLogModel(&model);
        view.resize(600, 300);
        main.resize(900, 600);
        main.show();
        // Changing the parent hides a widget, so the grid has to be shown again afterwards.
        view.setParent(&main);
        view.show();
        search.OnClosed = [this] { ++closed; };
    }

    // Returns the key of the new contact, which the tests compare with the keys in the grid.
    static qint64 Add(LogTableWriter& writer, const QString& call, const QDate& date) {
        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = date;
        qso.QSOTime = QStringLiteral("12:00");
        qso.QSOBand = QStringLiteral("14.025");
        qso.QSOMode = QStringLiteral("CW");
        return writer.Insert(qso);
    }

    // The window's text after typing into the grid, and the search it asks for.
    TfmQuickSearch& Type(const QString& keys) {
        // The keys go to the grid, not to the search window. Each event carries its character as
        // text with an unknown key code, so Cyrillic letters can be sent as well.
        view.setFocus();
        for (const QChar ch : keys)
            QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        TfmQuickSearch* window = search.Window();
        EXPECT_NE(window, nullptr);
        // Runs the timer's handler directly, so a test does not have to wait for the timer after
        // typing.
        window->QuickSearchTimerTimer();
        return *window;
    }

    std::vector<qint64> ShownKeys() const {
        std::vector<qint64> shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.push_back(model.KeyAt(row));
        return shown;
    }

    AdmLogFixture fx;
    // Declared before the grid, which becomes its child in SetUp(). Members are destroyed in
    // reverse order, so the grid is gone before its parent would try to delete it.
    QWidget main;
    LogGridView view;
    LogGridModel model;
    GridQuickSearch search{view, main};
    qint64 first = 0;
    qint64 portable = 0;
    qint64 last = 0;
    int closed = 0;
};

TEST_F(GridQuickSearchTest, FindsTheFirstAndTheLastContactOfTheLog) {
    Type("ja1");
    EXPECT_EQ(ShownKeys(), std::vector<qint64>{first});
    search.Window()->close();
    // Gives the event loop a turn to finish with the closed window before the next key opens
    // another.
    QTest::qWait(0);

    Type("zl9l");
    EXPECT_EQ(ShownKeys(), std::vector<qint64>{last});
    EXPECT_EQ(view.CurrentKey(), last);
}

TEST_F(GridQuickSearchTest, MatchesThePrefixOfTheBaseCallInDateOrderWithTheLatestSelected) {
    TfmQuickSearch& window = Type("ua3");
    EXPECT_EQ(window.SearchText(), "UA3");
    // One filler contact in ten has the digit 3, so 500 rows are expected.
    ASSERT_EQ(model.rowCount(), Filler / 10);
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_TRUE(model.data(model.index(row, model.ColumnOf("CallSign"))).toString().startsWith("UA3"));
    EXPECT_EQ(view.currentIndex().row(), model.rowCount() - 1) << "the latest one selected";

    // Portable calls are found by their base call; the Russian layout's keys
    // give the Latin letters (Г is U, Ф is A).
    window.close();
    QTest::qWait(0);
    Type("dl1");
    EXPECT_EQ(ShownKeys(), std::vector<qint64>{portable});
    search.Window()->close();
    QTest::qWait(0);
    EXPECT_EQ(Type(QString::fromUtf8("гф3")).SearchText(), "UA3");
    EXPECT_EQ(model.rowCount(), Filler / 10);
}

TEST_F(GridQuickSearchTest, AnApostropheIsSearchedAsTextAndEmptyTextShowsEveryCall) {
    TfmQuickSearch& window = Type("ua");
    // The Russian-layout Э is the apostrophe key: it is part of the text, never of the statement.
    window.eQuickSearch.setText(QString::fromUtf8("UA'Э"));
    window.QuickSearchTimerTimer();
    EXPECT_EQ(window.SearchText(), "UA''");
    // No call holds an apostrophe, so nothing matches. The view is still a temporary one, which
    // shows that the search really ran and did not fall back to the whole log.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.IsTemporaryView());

    window.eQuickSearch.clear();
    window.QuickSearchTimerTimer();
    // The filler plus the first, the portable and the last contact make 5003 rows. They arrive in
    // parts, so the count is polled.
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), Filler + 3, 10000);
}

TEST_F(GridQuickSearchTest, EnterStepsToTheNextMatchAndEscBringsTheWholeLogBack) {
    TfmQuickSearch& window = Type("ua1");
    // A search selects the latest match, which has none after it, so the step is tried from the
    // first row.
    view.GoFirst();
    const qint64 firstMatch = view.CurrentKey();
    QTest::keyClick(&window.eQuickSearch, Qt::Key_Return);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_NE(view.CurrentKey(), firstMatch);

    QTest::keyClick(&window.eQuickSearch, Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_EQ(search.Window(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(model.IsTemporaryView());
    EXPECT_EQ(model.rowCount(), Filler + 3);
}

TEST_F(GridQuickSearchTest, AFrequentPrefixShowsTheLatestScreenAtOnceAndEveryMatchAfter) {
    // The full result is read straight through the model as the yardstick for the search. The log
    // table is then opened again, so that typing starts from the whole log.
    const std::vector<qint64> all = [this] {
        model.OpenView(QuickSearchCondition::BaseCallStartsWith("UA"), LogSortOrder::DateOrder(), true);
        return ShownKeys();
    }();
    ASSERT_EQ(all.size(), std::size_t(Filler));
    ASSERT_TRUE(model.ReopenLogTable());

    Type("ua");
    const QuickSearchView& shown = search.View();
    ASSERT_EQ(model.rowCount(), shown.FirstRows) << "only the latest screenful is read at once";
    // The rows are in date order, so the latest screenful is the tail of the full list.
    EXPECT_EQ(ShownKeys(), std::vector<qint64>(all.end() - shown.FirstRows, all.end()));
    EXPECT_EQ(view.CurrentKey(), all.back()) << "the latest one selected";
    EXPECT_TRUE(shown.Pending());

    QTRY_VERIFY_WITH_TIMEOUT(!search.View().Pending(), 10000);
    EXPECT_EQ(ShownKeys(), all) << "every match follows, in date order";
    EXPECT_EQ(view.CurrentKey(), all.back()) << "the grid stays on its contact";

    // Closing the search while the rest is read drops it: the whole log is back.
    search.Window()->close();
    QTest::qWait(0);
    // A single "u" matches all the filler contacts too, so there is still a rest to read when the
    // window is closed.
    Type("u");
    EXPECT_TRUE(search.View().Pending());
    search.Window()->close();
    QTest::qWait(0);
    EXPECT_FALSE(search.View().Pending());
    EXPECT_FALSE(model.IsTemporaryView());
    EXPECT_EQ(model.rowCount(), Filler + 3);
}

} // namespace
