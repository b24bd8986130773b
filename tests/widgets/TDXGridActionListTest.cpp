#include "widgets/TDXGridActionList.h"
#include "TestEnvironment.h"
#include "XlsxSheetReader.h"
#include "platform/Registry.h"
#include "widgets/GridColumnsDialog.h"
#include "widgets/GridRegistryLayout.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What the commands asked and showed, in place of real dialogs.
struct DialogLog {
    QStringList proposedFiles;
    QString chosenFile;
    QStringList openedFiles;
    QStringList questions;
    bool answer = true;
    QStringList notices;
    QStringList errors;

    TDXGridActionList::UserDialogs Dialogs() {
        TDXGridActionList::UserDialogs dialogs;
        dialogs.ChooseExportFile = [this](QWidget*, const QString& proposed) {
            proposedFiles << proposed;
            return chosenFile;
        };
        dialogs.OpenFile = [this](const QString& file) { openedFiles << file; };
        dialogs.Confirm = [this](QWidget*, const QString& question) {
            questions << question;
            return answer;
        };
        dialogs.Inform = [this](QWidget*, const QString& text) { notices << text; };
        dialogs.ShowError = [this](QWidget*, const QString& text) { errors << text; };
        return dialogs;
    }
};

class TDXGridActionListTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setHorizontalHeaderLabels({"CallSign", "QSOBand", "QSOMode"});
        const QStringList calls{"K1ABC", "DL1AA", "UA3AAA"};
        for (const QString& call : calls)
            model.appendRow({new QStandardItem(call), new QStandardItem("20M"), new QStandardItem("CW")});
        grid = std::make_unique<QTableView>();
        grid->setModel(&model);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.SetGrid(grid.get());
        list.SetUserDialogs(log.Dialogs());
    }
    void Run(TUsedAction action) { list.Action(action)->trigger(); }
    int SelectedRows() const { return int(grid->selectionModel()->selectedRows().size()); }
    void SelectRows(const QList<int>& rows) {
        grid->clearSelection();
        for (int row : rows)
            grid->selectionModel()->select(model.index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TestEnvironment env;
    QStandardItemModel model;
    std::unique_ptr<QTableView> grid;
    TDXGridActionList list;
    DialogLog log;
};

TEST_F(TDXGridActionListTest, ActionsCarryTheirCaptionsAndGroupingAndBandsAreUnavailable) {
    EXPECT_EQ(list.Action(uaRefresh), nullptr);
    for (int index = 1; index < kUsedActionCount; ++index) {
        ASSERT_NE(list.Action(index), nullptr);
        EXPECT_EQ(list.Action(index)->text(), TDXGridActionList::Caption(index));
        EXPECT_EQ(list.Action(index)->toolTip(), TDXGridActionList::Caption(index));
    }
    EXPECT_EQ(list.Action(uaExcelAll)->text(), "Send all to Excel");
    EXPECT_EQ(list.Action(uaClearSet)->text(), "Clear the column settings");
    EXPECT_FALSE(list.Action(uaGrouping)->isEnabled());
    EXPECT_FALSE(list.Action(uaBands)->isEnabled());
    EXPECT_TRUE(list.Action(uaExcel)->isEnabled());
    EXPECT_EQ(list.Action(kUsedActionCount), nullptr);
}

TEST_F(TDXGridActionListTest, ExportFileNames) {
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9));
    const struct {
        QString fileName;
        QString computer;
        QString expected;
    } cases[] = {
        {"Untitled.xls", "  Shack-PC ", "Untitled (printed 05-03-24 07-08-09 shack-pc).xlsx"},
        {"QSL.xls", "r1", "QSL (printed 05-03-24 07-08-09 r1).xlsx"},
        {"no extension", "r1", "no extension (printed 05-03-24 07-08-09 r1).xlsx"},
        {"reports.2024/awards", "r1", "reports.2024/awards (printed 05-03-24 07-08-09 r1).xlsx"},
        {"a.xls", QString(250, 'X'), "a (printed 05-03-24 07-08-09 " + QString(200, 'x') + ").xlsx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDXGridActionList::PrintInfoFileName(c.fileName, at, c.computer), c.expected);
    EXPECT_EQ(TDXGridActionList::SpreadsheetFileName("QSL.xls"), "QSL.xlsx");
}

TEST_F(TDXGridActionListTest, ProposedFileNameIsFixedWhenThePropertiesAreSet) {
    EXPECT_EQ(list.ExcelFileName(), "Untitled.xls");
    EXPECT_TRUE(list.AddPrintInfoToExcelFileName());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    list.SetExcelFileName("QSL.xls");
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const QString proposed = list.EffectiveExcelFileName();
    const QRegularExpression pattern(
        "^QSL \\(printed (\\d\\d-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d) .*\\)\\.xlsx$");
    const QRegularExpressionMatch match = pattern.match(proposed);
    ASSERT_TRUE(match.hasMatch()) << proposed.toStdString();
    QDateTime stamp = QDateTime::fromString(match.captured(1), "dd-MM-yy hh-mm-ss");
    stamp = stamp.addYears(100); // two-digit years read as 19xx
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, after);

    // The export proposes that same name, whenever it runs.
    Run(uaExcel);
    ASSERT_EQ(log.proposedFiles.size(), 1);
    EXPECT_EQ(log.proposedFiles[0], proposed);

    list.SetAddPrintInfoToExcelFileName(false);
    EXPECT_EQ(list.EffectiveExcelFileName(), "QSL.xlsx");
}

TEST_F(TDXGridActionListTest, ExportWritesShownColumnsOfTheSelectedOrOfAllRows) {
    grid->setColumnHidden(1, true);
    grid->horizontalHeader()->moveSection(2, 0); // QSOMode first
    SelectRows({2, 0});
    log.chosenFile = env.Home() + "selected.xlsx";
    Run(uaExcel);
    ASSERT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
    EXPECT_EQ(log.openedFiles, QStringList{log.chosenFile});
    QList<QStringList> rows = XlsxSheetReader(log.chosenFile).Rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({"QSOMode", "CallSign"}));
    EXPECT_EQ(rows[1], QStringList({"CW", "K1ABC"}));
    EXPECT_EQ(rows[2], QStringList({"CW", "UA3AAA"}));

    log.chosenFile = env.Home() + "all.xlsx";
    Run(uaExcelAll);
    rows = XlsxSheetReader(log.chosenFile).Rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2], QStringList({"CW", "DL1AA"}));

    // Nothing selected: "Excel" takes every row too.
    grid->clearSelection();
    log.chosenFile = env.Home() + "none-selected.xlsx";
    Run(uaExcel);
    EXPECT_EQ(XlsxSheetReader(log.chosenFile).Rows().size(), 4);
}

TEST_F(TDXGridActionListTest, CancelledOrFailedExportOpensNothing) {
    log.chosenFile.clear();
    Run(uaExcel);
    EXPECT_EQ(log.proposedFiles.size(), 1);
    EXPECT_TRUE(log.openedFiles.isEmpty());
    EXPECT_TRUE(log.errors.isEmpty());

    log.chosenFile = env.Home() + "no/such/folder/out.xlsx";
    Run(uaExcelAll);
    EXPECT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.openedFiles.isEmpty());
}

TEST_F(TDXGridActionListTest, SelectAllTogglesBetweenAllRowsAndNone) {
    SelectRows({1});
    Run(uaSelectAll);
    EXPECT_EQ(SelectedRows(), 3);
    Run(uaSelectAll);
    EXPECT_EQ(SelectedRows(), 0);
    Run(uaSelectAll);
    EXPECT_EQ(SelectedRows(), 3);
}

TEST_F(TDXGridActionListTest, LayoutIsSavedRestoredAndClearedUnderTheGridsRegistryPath) {
    const QString key = "Software\\VORNIK_Zur3\\TfmQSLEdit\\QslGrid";
    GridRegistryLayout& layout = GridRegistryLayout::Attach(*grid);
    layout.SetRegistryPath(key);

    // Without the grid's registry option nothing is stored.
    Run(uaSaveSet);
    EXPECT_FALSE(Registry().KeyExists(key));

    layout.SetStoreToRegistry(true);
    grid->setColumnHidden(2, true);
    Run(uaSaveSet);
    EXPECT_TRUE(Registry().KeyExists(key));
    grid->setColumnHidden(2, false);
    Run(uaRestoreSet);
    EXPECT_TRUE(grid->isColumnHidden(2));

    log.answer = false;
    Run(uaClearSet);
    EXPECT_TRUE(Registry().KeyExists(key));
    EXPECT_TRUE(log.notices.isEmpty());

    log.answer = true;
    Run(uaClearSet);
    EXPECT_EQ(log.questions, QStringList({"Delete the column settings?", "Delete the column settings?"}));
    EXPECT_FALSE(Registry().KeyExists(key));
    EXPECT_FALSE(layout.StoreToRegistry());
    EXPECT_EQ(log.notices,
              QStringList{"The standard settings come back when the program is started again."});
}

TEST_F(TDXGridActionListTest, ClearingWithABlankPathAsksButChangesNothing) {
    GridRegistryLayout& layout = GridRegistryLayout::Attach(*grid);
    layout.SetRegistryPath("Software\\VORNIK_Zur3\\Grid");
    layout.SetStoreToRegistry(true);
    Run(uaSaveSet);
    layout.SetRegistryPath("   ");
    Run(uaClearSet);
    EXPECT_EQ(log.questions.size(), 1);
    EXPECT_TRUE(log.notices.isEmpty());
    EXPECT_TRUE(layout.StoreToRegistry());
    EXPECT_TRUE(Registry().KeyExists("Software\\VORNIK_Zur3\\Grid"));
}

TEST_F(TDXGridActionListTest, WithoutAGridOrWithATreeTheDataGridCommandsDoNothing) {
    grid.reset();
    EXPECT_EQ(list.Grid(), nullptr);
    for (int index = 1; index < kUsedActionCount; ++index)
        list.Action(index)->trigger();
    EXPECT_TRUE(log.questions.isEmpty());
    EXPECT_TRUE(log.proposedFiles.isEmpty());

    QStandardItemModel tree;
    auto* parent = new QStandardItem("EU");
    parent->appendRow(new QStandardItem("DL"));
    tree.appendRow(parent);
    QTreeView treeView;
    treeView.setModel(&tree);
    list.SetGrid(&treeView);
    Run(uaExcel);
    Run(uaSelectAll);
    EXPECT_TRUE(log.proposedFiles.isEmpty());
    EXPECT_TRUE(treeView.selectionModel()->selectedIndexes().isEmpty());

    Run(uaExpand);
    EXPECT_TRUE(treeView.isExpanded(tree.index(0, 0)));
    Run(uaCollaps);
    EXPECT_FALSE(treeView.isExpanded(tree.index(0, 0)));
}

TEST_F(TDXGridActionListTest, ColumnsWindowShowsAndHidesColumns) {
    Run(uaColumns);
    auto* dialog = grid->window()->findChild<GridColumnsDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->Columns().count(), 3);
    EXPECT_EQ(dialog->Columns().item(1)->text(), "QSOBand");
    dialog->Columns().item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(grid->isColumnHidden(1));
    dialog->Columns().item(1)->setCheckState(Qt::Checked);
    EXPECT_FALSE(grid->isColumnHidden(1));
}

TEST_F(TDXGridActionListTest, SummaryTogglesTheFooter) {
    QWidget window;
    QWidget footer(&window);
    list.SetSummaryFooter(&footer);
    Run(uaSummary);
    EXPECT_TRUE(footer.isHidden());
    Run(uaSummary);
    EXPECT_FALSE(footer.isHidden());
}

TEST_F(TDXGridActionListTest, RefreshActionIsActionZeroUntilItIsDestroyed) {
    QSignalSpy changed(&list, &TDXGridActionList::RefreshActionChanged);
    auto refresh = std::make_unique<QAction>("Обновить");
    list.SetRefreshAction(refresh.get());
    EXPECT_EQ(list.Action(uaRefresh), refresh.get());
    refresh.reset();
    EXPECT_EQ(list.Action(uaRefresh), nullptr);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].value<QAction*>(), nullptr);
}

} // namespace
