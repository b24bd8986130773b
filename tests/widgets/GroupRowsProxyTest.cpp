// The group header rows of a spot grid: groups in ascending value order with
// a header over each, rows mapped both ways, and the rows kept right while
// the source grows, shrinks, changes a row's group or is sorted; without a
// group the rows pass through one to one.
#include "widgets/GroupRowsProxy.h"
#include "widgets/GridGroupPanel.h"
#include "widgets/SourceIndex.h"

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class GroupRowsProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        source_.setHorizontalHeaderLabels({"Call", "Band"});
        for (const auto& [call, band] : {std::pair{"JA1ABC", "14"}, {"ZL1ABC", "7"}, {"VK2ABC", "14"}, {"K1ABC", "1.8"}})
            Add(call, band);
        sorted_.setSourceModel(&source_);
        proxy_.setSourceModel(&sorted_);
    }

    void Add(const QString& call, const QString& band) {
        source_.appendRow({new QStandardItem(call), new QStandardItem(band)});
    }

    // Each shown row: "[header text]" or the call.
    QStringList Shown() const {
        QStringList rows;
        for (int row = 0; row < proxy_.rowCount(); ++row) {
            const QModelIndex cell = proxy_.index(row, 0);
            rows << (cell.data(GroupRowsProxy::GroupHeaderRole).toBool()
                         ? QLatin1Char('[') + cell.data().toString() + QLatin1Char(']')
                         : cell.data().toString());
        }
        return rows;
    }

    QStandardItemModel source_;
    QSortFilterProxyModel sorted_;
    GroupRowsProxy proxy_;
    QAbstractItemModelTester tester_{&proxy_, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(GroupRowsProxyTest, WithoutAGroupTheRowsPassThrough) {
    EXPECT_EQ(Shown(), QStringList({"JA1ABC", "ZL1ABC", "VK2ABC", "K1ABC"}));
    QPersistentModelIndex vk = proxy_.index(2, 0);
    source_.insertRow(0, {new QStandardItem("W1AW"), new QStandardItem("3.5")});
    EXPECT_EQ(vk.row(), 3) << "an inserted row moves the others like in the source";
    EXPECT_EQ(SourceIndexOf(proxy_.index(0, 1)), source_.index(0, 1));
}

TEST_F(GroupRowsProxyTest, GroupsStandInValueOrderWithAHeaderOverEach) {
    proxy_.SetGroupColumn(1);
    EXPECT_EQ(Shown(), QStringList({"[Band: 1.8 (1)]", "K1ABC", "[Band: 7 (1)]", "ZL1ABC", "[Band: 14 (2)]",
                                    "JA1ABC", "VK2ABC"}));
    EXPECT_TRUE(proxy_.IsGroupRow(0));
    EXPECT_EQ(proxy_.headerData(1, Qt::Horizontal).toString(), "Band") << "a header row first keeps the captions";
    EXPECT_FALSE(SourceIndexOf(proxy_.index(0, 0)).isValid()) << "a header row holds no source row";
    EXPECT_FALSE(proxy_.flags(proxy_.index(0, 0)).testFlag(Qt::ItemIsSelectable));
    EXPECT_EQ(SourceIndexOf(proxy_.index(6, 0)).data().toString(), "VK2ABC");
    EXPECT_EQ(proxy_.mapFromSource(sorted_.index(1, 0)).row(), 3);

    // Sorting stays inside the groups.
    proxy_.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(Shown(), QStringList({"[Band: 1.8 (1)]", "K1ABC", "[Band: 7 (1)]", "ZL1ABC", "[Band: 14 (2)]",
                                    "VK2ABC", "JA1ABC"}));
    Add("DL1ABC", "7");
    source_.removeRow(0); // JA1ABC
    EXPECT_EQ(Shown(), QStringList({"[Band: 1.8 (1)]", "K1ABC", "[Band: 7 (2)]", "ZL1ABC", "DL1ABC",
                                    "[Band: 14 (1)]", "VK2ABC"}));
    // A spot that changes its band changes its group.
    QPersistentModelIndex k1 = proxy_.index(1, 0);
    source_.item(source_.rowCount() - 2, 1)->setText("14"); // K1ABC
    EXPECT_EQ(Shown(), QStringList({"[Band: 7 (2)]", "ZL1ABC", "DL1ABC", "[Band: 14 (2)]", "VK2ABC", "K1ABC"}));
    EXPECT_EQ(k1.row(), 5) << "a kept index follows its row";

    proxy_.SetGroupColumn(-1);
    EXPECT_EQ(proxy_.rowCount(), 4);
}

TEST_F(GroupRowsProxyTest, ThePanelGroupsTheGridAndSpansEachHeaderRow) {
    QTableView grid;
    grid.setModel(&sorted_);
    GridGroupPanel panel(grid);
    ASSERT_EQ(grid.model(), &panel.Rows);
    panel.GroupBy(1);
    ASSERT_EQ(panel.Rows.rowCount(), 7);
    EXPECT_EQ(grid.columnSpan(0, 0), 2);
    EXPECT_EQ(grid.columnSpan(1, 0), 1);
    Add("DL1ABC", "3.5");
    EXPECT_EQ(grid.columnSpan(2, 0), 2) << "the new group's header";
    EXPECT_EQ(grid.columnSpan(3, 0), 1);
    panel.GroupBy(-1);
    EXPECT_EQ(grid.columnSpan(0, 0), 1);
}

} // namespace
