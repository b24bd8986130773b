/*
 * Drives the contact grid through real widget events and checks it against a small log of three
 * contacts. The fixture fills a log table, opens the model on it and shows the view, so each test
 * starts with a visible grid in date order. Contacts are followed by key instead of by row,
 * because sorting and saving move rows about while the key stays with its contact. The painting
 * and resizing tests add 40 more contacts and let pending events run before they look at the view.
 */
#include "logbook/grid/LogGridView.h"
#include "LogTableFixture.h"
#include "TestEnvironment.h"
#include "logbook/grid/LogGridModel.h"

#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LogGridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Dates rise in insertion order, so keys[i] is row i in date order. Sorted by call the
        // order is AA1AA, DL1AA, K1ABC, which differs and lets the tests tell the two sort orders
        // apart.
        keys << log.InsertQso("K1ABC", "2024-03-01", "10:00") << log.InsertQso("AA1AA", "2024-03-02", "10:00")
             << log.InsertQso("DL1AA", "2024-03-03", "10:00");
        // A fatal failure here keeps the test body from running, so no test works on a model
        // without a table.
        ASSERT_TRUE(model.Open(log.Connection(), log.Table()));
        view.SetLogModel(&model);
        view.resize(800, 300);
        view.show();
    }

    QHeaderView* Header() const { return view.horizontalHeader(); }
    // The point is in the coordinates of the header's viewport, which is the widget that must
    // receive the click.
    QPoint HeaderCentre(int column) const {
        return QPoint(Header()->sectionViewportPosition(column) + Header()->sectionSize(column) / 2,
                      Header()->height() / 2);
    }

    // The order of these members matters: log is built from env.Home(), and destruction runs
    // backwards, so the view goes before the model it shows and the model before the log it reads.
    TestEnvironment env;
    LogTableFixture log{env.Home()};
    LogGridModel model;
    LogGridView view;
    QList<qint64> keys;
};

TEST_F(LogGridViewTest, HeaderClickSortsAndKeepsTheFocusedContact) {
    ASSERT_TRUE(view.GoToKey(keys[2]));
    const int call = model.ColumnOf("CallSign");

    QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {}, HeaderCentre(call));
    EXPECT_EQ(model.SortOrder(), LogSortOrder::ByColumn("CallSign", true));
    EXPECT_EQ(view.CurrentKey(), keys[2]);
    // DL1AA was row 2 by date and is row 1 by call, between AA1AA and K1ABC. Had the view kept the
    // row instead of the key, the current contact would now be K1ABC.
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(Header()->sortIndicatorSection(), call);

    // A second click on the same header reverses the order.
    QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {}, HeaderCentre(call));
    EXPECT_EQ(model.SortOrder(), LogSortOrder::ByColumn("CallSign", false));
    EXPECT_EQ(view.CurrentKey(), keys[2]);
    EXPECT_TRUE(view.isColumnHidden(model.ColumnOf("UnUsedIndex"))); // a new view keeps the layout

    ASSERT_TRUE(view.GoToKey(keys[1]));
    // Reopening returns to date order. AA1AA was row 2 in the descending call order and is row 1
    // by date, so here too the row changes while the key stays.
    view.ReopenLogTable();
    EXPECT_FALSE(model.IsTemporaryView());
    EXPECT_EQ(model.SortOrder(), LogSortOrder::DateOrder());
    EXPECT_EQ(view.CurrentKey(), keys[1]);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_FALSE(Header()->isSortIndicatorShown());
}

// What the screen shows: the widget's part of its window as last painted.
QImage OnScreen(const QWidget& widget) {
    // Runs the paint events still waiting, so that the grab sees their result.
    QCoreApplication::processEvents();
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    // The rectangle passed to grabWindow is relative to the window, hence the mapping above. RGB32
    // gives both images of the later comparison the same pixel format.
    return widget.screen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST_F(LogGridViewTest, AfterASaveTheScreenShowsWhatAFullRepaintShows) {
    // More rows than the view shows, so a saved contact scrolls it.
    for (int i = 0; i < 40; ++i)
        log.InsertQso(QStringLiteral("UA%1AA").arg(i), "2024-04-01",
                      QStringLiteral("12:%1").arg(i, 2, 10, QChar('0')));
    // The contacts were inserted through the fixture after the model was opened, so the view is
    // opened anew. It then has 3 + 40 = 43 rows.
    ASSERT_TRUE(model.OpenView({}, LogSortOrder::DateOrder(), false));
    // The cases share one table and build on each other: the row count goes 44, 45, 46, 46, 47.
    // Reordering them changes which contact is the last one.
    const struct {
        const char* Case;
        const char* Call;
        const char* Date; // empty: the last contact is changed instead
        bool AtLastRow;   // the view shows the last row before the save
    } cases[] = {
        {"a contact after every other", "DL9NEW", "2025-01-01", true},
        {"another one", "DL8NEW", "2025-01-02", true},
        {"a contact between others", "DL7OLD", "2024-03-02", true},
        {"a changed contact", "DL6CHG", "", true},
        {"a contact after every other, the view at the top", "DL5NEW", "2025-01-03", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        if (c.AtLastRow)
            view.GoLast();
        else
            view.GoFirst();
        // Paints the state before the save. Without this a full paint could still be pending, and
        // it would hide an area that the save failed to update.
        OnScreen(*view.viewport());
        // Used as it stands by the case without a date. That case changes DL8NEW of 2025-01-02,
        // because the DL7OLD inserted after it sorts much earlier.
        qint64 key = model.KeyAt(model.rowCount() - 1);
        if (*c.Date)
            key = log.InsertQso(c.Call, c.Date, "10:00");
        else
            log.Exec(QStringLiteral("UPDATE \"%1\" SET CallSign = '%2' WHERE UnUsedIndex = %3")
                         .arg(log.Table(), QString(c.Call))
                         .arg(key));
        // Taken after the database write but before RowSaved, as the model is expected to take in
        // the new row only with that call. An insert adds one row, an update none.
        const int rows = model.rowCount();
        ASSERT_TRUE(model.RowSaved(key));
        EXPECT_EQ(model.rowCount(), rows + (*c.Date ? 1 : 0));
        if (c.AtLastRow)
            view.GoLast();
        const QImage screen = OnScreen(*view.viewport());
        // grab() renders the viewport afresh into a pixmap, while the other image holds the pixels
        // left on the screen by the partial updates. Any difference means that an area was not
        // repainted.
        EXPECT_TRUE(screen == view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(LogGridViewTest, TheCurrentContactStaysInViewWhenTheGridGetsLower) {
    for (int i = 0; i < 40; ++i)
        log.InsertQso(QStringLiteral("UA%1AA").arg(i), "2024-04-01",
                      QStringLiteral("12:%1").arg(i, 2, 10, QChar('0')));
    ASSERT_TRUE(model.OpenView({}, LogSortOrder::DateOrder(), false));
    // An index without a visible cell gives an invalid rectangle, so that is ruled out first.
    // contains() then demands the whole cell, not just a part of it.
    const auto shownWhole = [this] {
        const QRect row = view.visualRect(view.currentIndex());
        return row.isValid() && view.viewport()->rect().contains(row);
    };
    const struct {
        const char* Case;
        int Row; // -1: the last row, as after a save
    } cases[] = {{"the last contact", -1}, {"a contact low in the view", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The case before left the view 120 pixels high, so the height is restored, and going to
        // the first row gives each case the same starting scroll position.
        view.resize(800, 300);
        view.GoFirst();
        if (c.Row < 0)
            view.GoLast();
        else
            view.setCurrentIndex(model.index(c.Row, model.ColumnOf("CallSign")));
        QCoreApplication::processEvents();
        // Being in view at the full height is a precondition: a failure after the second resize
        // can then only come from the resize.
        ASSERT_TRUE(shownWhole());
        const qint64 key = view.CurrentKey();
        // As a drag of the splitter above the panels under the log makes it lower.
        view.resize(800, 120);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shownWhole());
        EXPECT_EQ(view.CurrentKey(), key);
    }
}

TEST_F(LogGridViewTest, NavigationAndCommandKeys) {
    QSignalSpy deleted(&view, &LogGridView::DeleteRequested);
    QSignalSpy edited(&view, &LogGridView::EditRequested);
    QSignalSpy current(&view, &LogGridView::CurrentKeyChanged);

    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.CurrentKey(), keys[0]);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.CurrentKey(), keys[2]);
    // Moving with a plain key leaves just the current contact selected.
    EXPECT_EQ(view.SelectedKeys(), QList<qint64>{keys[2]});
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toLongLong(), keys[2]);

    // Both keys only emit a request. The contact is still in the grid afterwards, as the
    // select-all check below finds all three keys.
    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(edited.count(), 1);

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    // This compares lists, so the selected keys must also come in row order.
    EXPECT_EQ(view.SelectedKeys(), keys);
}

TEST_F(LogGridViewTest, TypingGoesToTheQuickSearch) {
    QSignalSpy typed(&view, &LogGridView::QuickSearchTyped);
    QSignalSpy backspace(&view, &LogGridView::QuickSearchBackspace);
    view.GoFirst();

    QTest::keyClicks(&view, "7");
    // A full stop does not start a search, so the typed signal must come once, for the 7 alone.
    QTest::keyClicks(&view, ".");
    QTest::keyClick(&view, Qt::Key_Backspace);
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.first().at(0).value<QChar>(), QChar('7'));
    EXPECT_EQ(backspace.count(), 1);
    // The view was put on keys[0] first, so ending on keys[2] shows that typing moved it.
    EXPECT_EQ(view.CurrentKey(), keys[2]); // the grid goes to its last row

    struct Case {
        char16_t character;
        bool starts;
    };
    // The accepted characters include Cyrillic letters in both cases. U+0401 is a letter too, but
    // it lies outside the run from U+0410 to U+044F and is expected to be refused.
    for (const Case& c : {Case{u'/', true}, Case{u'0', true}, Case{u'z', true}, Case{u'Q', true},
                          Case{u'\u0416', true}, Case{u'\u044F', true}, Case{u'.', false}, Case{u'-', false},
                          Case{u' ', false}, Case{u'\u0401', false}})
        EXPECT_EQ(LogGridView::StartsQuickSearch(QChar(c.character)), c.starts) << int(c.character);
}

TEST_F(LogGridViewTest, LayoutRoundTripsThroughItsState) {
    EXPECT_TRUE(view.isColumnHidden(model.ColumnOf("QSLRec")));
    EXPECT_FALSE(view.isColumnHidden(model.ColumnOf("CallSign")));
    view.setColumnHidden(model.ColumnOf("OMName"), true);
    // moveSection works with visual positions, so the logical column from the model is converted
    // first.
    Header()->moveSection(Header()->visualIndex(model.ColumnOf("CallSign")), 0);
    const QByteArray layout = view.SaveLayout();

    LogGridView other;
    // The model is set before the layout is restored, so that the header already has the columns
    // the state speaks of.
    other.SetLogModel(&model);
    ASSERT_TRUE(other.RestoreLayout(layout));
    EXPECT_TRUE(other.isColumnHidden(model.ColumnOf("OMName")));
    EXPECT_EQ(other.horizontalHeader()->logicalIndex(0), model.ColumnOf("CallSign"));
    // An empty state is reported as a failure instead of being taken for a layout.
    EXPECT_FALSE(other.RestoreLayout(QByteArray()));
}

} // namespace
