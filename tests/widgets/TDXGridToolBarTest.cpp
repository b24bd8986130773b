/*
 * Checks how the set of used actions and an attached action list together decide which tool bar
 * buttons show and which QAction each one carries. The tests change the set or the list through
 * the tool bar, then read the buttons back by index; that index also numbers the bits of the set
 * and the actions of the list. Lists are created inside the tests, so they are gone before the
 * fixture's tool bar is.
 */
#include "widgets/TDXGridToolBar.h"
#include "TestEnvironment.h"
#include "widgets/TDXGridActionList.h"

#include <QAction>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TDXGridToolBarTest : public ::testing::Test {
protected:
    QList<int> ShownButtons() const {
        QList<int> shown;
        for (int index = 0; index < kUsedActionCount; ++index)
            if (toolBar.IsButtonShown(index))
                shown << index;
        return shown;
    }

    TestEnvironment env;
    // The window has to exist before its address is passed to the tool bar, and members are
    // destroyed in reverse order, so the tool bar goes first.
    QWidget window;
    TDXGridToolBar toolBar{&window};
};

TEST_F(TDXGridToolBarTest, UsedActionsChooseTheShownButtons) {
    // 127 has bits 0 to 6 set, which gives the seven buttons expected next.
    EXPECT_EQ(toolBar.UsedActions().to_ulong(), 127u);
    EXPECT_EQ(ShownButtons(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
    toolBar.SetUsedActions(TUsedActions());
    EXPECT_TRUE(ShownButtons().isEmpty());
    toolBar.SetUsedActions(TUsedActions(0x1FFF));
    EXPECT_EQ(ShownButtons().size(), kUsedActionCount);
    toolBar.SetUsedActions(TUsedActions((1u << uaExcel) | (1u << uaClearSet)));
    EXPECT_EQ(ShownButtons(), QList<int>({uaExcel, uaClearSet}));
}

TEST_F(TDXGridToolBarTest, ShownButtonsTakeTheListsActionsAndHiddenOnesNone) {
    for (int index = 0; index < kUsedActionCount; ++index)
        EXPECT_EQ(toolBar.Button(index)->toolTip(), QString::number(index));

    TDXGridActionList list;
    toolBar.SetDXActionList(&list);
    // Index 0 is left out because its action is supplied through SetRefreshAction. From 7 on the
    // default set hides the buttons, so they must hold no action.
    for (int index = 1; index < kUsedActionCount; ++index) {
        QAction* expected = index < 7 ? list.Action(index) : nullptr;
        EXPECT_EQ(toolBar.Button(index)->defaultAction(), expected) << index;
    }
    EXPECT_EQ(toolBar.Button(uaExcelAll)->toolTip(), "Send all to Excel");

    toolBar.SetUsedActions(TUsedActions(1u << uaSelectAll));
    EXPECT_EQ(toolBar.Button(uaSelectAll)->defaultAction(), list.Action(uaSelectAll));
    // Narrowing the set takes the action from a button while the list stays attached, and its tool
    // tip falls back to the index.
    EXPECT_EQ(toolBar.Button(uaExcel)->defaultAction(), nullptr);
    EXPECT_EQ(toolBar.Button(uaExcel)->toolTip(), QString::number(uaExcel));
}

TEST_F(TDXGridToolBarTest, RefreshActionOfTheListReachesButtonZero) {
    TDXGridActionList list;
    toolBar.SetDXActionList(&list);
    QAction refresh("Обновить");
    refresh.setToolTip("Обновить список");
    QSignalSpy triggered(&refresh, &QAction::triggered);

    // The action arrives after the list was attached, so the tool bar has to follow later changes
    // of the list.
    list.SetRefreshAction(&refresh);
    EXPECT_EQ(toolBar.RefreshAction(), &refresh);
    EXPECT_EQ(toolBar.Button(uaRefresh)->defaultAction(), &refresh);
    EXPECT_EQ(toolBar.Button(uaRefresh)->toolTip(), "Обновить список");
    toolBar.Button(uaRefresh)->click();
    EXPECT_EQ(triggered.size(), 1);
}

TEST_F(TDXGridToolBarTest, ButtonsRunTheCommandsOnTheGridAndLetGoOfADestroyedList) {
    QStandardItemModel model(3, 2);
    QTableView grid;
    grid.setModel(&model);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    auto list = std::make_unique<TDXGridActionList>();
    list->SetGrid(&grid);
    toolBar.SetUsedActions(TUsedActions(0x1FFF));
    toolBar.SetDXActionList(list.get());

    toolBar.Button(uaSelectAll)->click();
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 3);
    // A second click on the same button undoes the first: three selected rows, then none.
    toolBar.Button(uaSelectAll)->click();
    EXPECT_TRUE(grid.selectionModel()->selectedRows().isEmpty());

    // The list dies while still attached. The tool bar must forget it, and a later click must
    // leave the selection alone.
    list.reset();
    EXPECT_EQ(toolBar.DXActionList(), nullptr);
    for (int index = 1; index < kUsedActionCount; ++index)
        EXPECT_EQ(toolBar.Button(index)->defaultAction(), nullptr);
    toolBar.Button(uaSelectAll)->click();
    EXPECT_TRUE(grid.selectionModel()->selectedRows().isEmpty());
}

} // namespace
