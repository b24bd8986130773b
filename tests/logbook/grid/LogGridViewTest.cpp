#include "logbook/grid/LogGridView.h"
#include "LogTableFixture.h"
#include "TestEnvironment.h"
#include "logbook/grid/LogGridModel.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LogGridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys << log.InsertQso("K1ABC", "2024-03-01", "10:00") << log.InsertQso("AA1AA", "2024-03-02", "10:00")
             << log.InsertQso("DL1AA", "2024-03-03", "10:00");
        ASSERT_TRUE(model.Open(log.Connection(), log.Table()));
        view.SetLogModel(&model);
        view.resize(800, 300);
        view.show();
    }

    QHeaderView* Header() const { return view.horizontalHeader(); }
    QPoint HeaderCentre(int column) const {
        return QPoint(Header()->sectionViewportPosition(column) + Header()->sectionSize(column) / 2,
                      Header()->height() / 2);
    }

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
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(Header()->sortIndicatorSection(), call);

    QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {}, HeaderCentre(call));
    EXPECT_EQ(model.SortOrder(), LogSortOrder::ByColumn("CallSign", false));
    EXPECT_EQ(view.CurrentKey(), keys[2]);
    EXPECT_TRUE(view.isColumnHidden(model.ColumnOf("UnUsedIndex"))); // a new view keeps the layout

    ASSERT_TRUE(view.GoToKey(keys[1]));
    view.ReopenLogTable();
    EXPECT_FALSE(model.IsTemporaryView());
    EXPECT_EQ(model.SortOrder(), LogSortOrder::DateOrder());
    EXPECT_EQ(view.CurrentKey(), keys[1]);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_FALSE(Header()->isSortIndicatorShown());
}

TEST_F(LogGridViewTest, NavigationAndCommandKeys) {
    QSignalSpy deleted(&view, &LogGridView::DeleteRequested);
    QSignalSpy edited(&view, &LogGridView::EditRequested);
    QSignalSpy current(&view, &LogGridView::CurrentKeyChanged);

    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.CurrentKey(), keys[0]);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.CurrentKey(), keys[2]);
    EXPECT_EQ(view.SelectedKeys(), QList<qint64>{keys[2]});
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toLongLong(), keys[2]);

    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(edited.count(), 1);

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelectedKeys(), keys);
}

TEST_F(LogGridViewTest, TypingGoesToTheQuickSearch) {
    QSignalSpy typed(&view, &LogGridView::QuickSearchTyped);
    QSignalSpy backspace(&view, &LogGridView::QuickSearchBackspace);
    view.GoFirst();

    QTest::keyClicks(&view, "7");
    QTest::keyClicks(&view, ".");
    QTest::keyClick(&view, Qt::Key_Backspace);
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.first().at(0).value<QChar>(), QChar('7'));
    EXPECT_EQ(backspace.count(), 1);
    EXPECT_EQ(view.CurrentKey(), keys[2]); // the grid goes to its last row

    struct Case {
        char16_t character;
        bool starts;
    };
    for (const Case& c : {Case{u'/', true}, Case{u'0', true}, Case{u'z', true}, Case{u'Q', true},
                          Case{u'\u0416', true}, Case{u'\u044F', true}, Case{u'.', false}, Case{u'-', false},
                          Case{u' ', false}, Case{u'\u0401', false}})
        EXPECT_EQ(LogGridView::StartsQuickSearch(QChar(c.character)), c.starts) << int(c.character);
}

TEST_F(LogGridViewTest, LayoutRoundTripsThroughItsState) {
    EXPECT_TRUE(view.isColumnHidden(model.ColumnOf("QSLRec")));
    EXPECT_FALSE(view.isColumnHidden(model.ColumnOf("CallSign")));
    view.setColumnHidden(model.ColumnOf("OMName"), true);
    Header()->moveSection(Header()->visualIndex(model.ColumnOf("CallSign")), 0);
    const QByteArray layout = view.SaveLayout();

    LogGridView other;
    other.SetLogModel(&model);
    ASSERT_TRUE(other.RestoreLayout(layout));
    EXPECT_TRUE(other.isColumnHidden(model.ColumnOf("OMName")));
    EXPECT_EQ(other.horizontalHeader()->logicalIndex(0), model.ColumnOf("CallSign"));
    EXPECT_FALSE(other.RestoreLayout(QByteArray()));
}

} // namespace
