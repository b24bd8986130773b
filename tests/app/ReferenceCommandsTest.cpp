// The reference-table, band-table and band-plan commands of the main window,
// reached from its menus in the program as main() builds it.
#include "app/ReferenceCommands.h"
#include "ProgramFixture.h"
#include "app/NewQsoPanel.h"
#include "app/ProgramWiring.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "logbook/grid/LogGridView.h"
#include "platform/DataFolder.h"
#include "reference/ReferencePicker.h"
#include "reference/ReferenceRecordDialog.h"
#include "reference/TfmBandsMap.h"
#include "reference/TfmBandsModeMenger.h"
#include "reference/TfmCountryEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Triggers commands of the menus and the grid, answers the dialogs they open, and checks what
// reaches the log row, the entry panel and the band list. The answers come from dialogs_.modal, a
// function that receives each dialog in place of the operator and returns its result code. It has
// to be set before the action is triggered, because the dialogs are answered while trigger() is
// still running.
class ReferenceCommandsTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        ASSERT_NE(program_->References(), nullptr);
    }
    // Types the call key by key into the focused field, so the panel handles it as operator input,
    // and then saves directly without a button.
    void SaveQso(const char* call) {
        NewQsoPanel& panel = *window_->NewQSOPanel;
        panel.Calling.setFocus();
        QTest::keyClicks(&panel.Calling, call);
        panel.SaveQsoExecute();
    }
};

} // namespace

TEST_F(ReferenceCommandsTest, AddToUniqueCallsSetsTheRowsTerritoryFromTheSavedCall) {
    SaveQso("r1fjzz");
    // The command works on the grid's current row, so the saved contact must have become current.
    ASSERT_GE(window_->DBGrid1->CurrentKey(), 0);
    for (const char* name : {"Country1", "BandsMapAct", "BandsModesmeneger1", "ChangeTerrForm_",
                             "ChangeAdministrativeSubdivision"})
        EXPECT_NE(MenuItem(name), nullptr) << name;
    // The country-list commands and the country downloads share one submenu.
    QMenu* settings = window_->menuBar()->findChild<QMenu*>(QStringLiteral("Settings1"));
    ASSERT_NE(settings, nullptr);
    int countryMenus = 0;
    // Counts the submenus captioned "Country"; a second one would mean that the two groups of
    // commands had not been merged.
    for (const QAction* item : settings->actions())
        countryMenus += item->menu() && item->text() == QStringLiteral("Country") ? 1 : 0;
    EXPECT_EQ(countryMenus, 1);
    QAction* add = nullptr;
    // The action is looked up by object name among the grid's own actions, not in the menu bar.
    for (QAction* a : window_->DBGrid1->actions())
        add = a->objectName() == "AddtoUniqueCalls" ? a : add;
    ASSERT_NE(add, nullptr);

    // Cancel leaves the row as it was.
    const qint64 key = window_->DBGrid1->CurrentKey();
    // A copy taken before the command runs, so a later read of the same key can be compared with
    // it.
    const QsoRecord before = *adm_->CurrentLogWriter().Read(key);
    dialogs_.modal = [](QDialog&) { return int(QDialog::Rejected); };
    add->trigger();
    EXPECT_EQ(adm_->CurrentLogWriter().Read(key)->DXCCPrefix, before.DXCCPrefix);

    // The dialog offers the row's call; the picker gives Franz Josef Land; CQ zone 40 as "40".
    int step = 0;
    // Called twice for one trigger: the click on ShowARRLlist opens the picker while the first
    // call is still running. The step is therefore counted up before the click, so the nested call
    // takes the picker branch.
    dialogs_.modal = [&step](QDialog& d) {
        if (step++ == 0) {
            auto& dialog = dynamic_cast<ReferenceRecordDialog&>(d);
            EXPECT_EQ(dialog.Callsign->text(), "R1FJZZ");
            dialog.ShowARRLlist->click();
            dialog.OkButton->click();
            // Returns what the OK button made of the dialog, so an OK that did not accept it is
            // not passed off as accepted.
            return dialog.result();
        }
        auto& picker = dynamic_cast<ReferencePicker&>(d);
        // The search text alone brings the picker to the R1FJ entry, and Accepted then takes it.
        picker.SearchBox->setText("R1FJ");
        return int(QDialog::Accepted);
    };
    add->trigger();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    const QsoRecord after = *adm_->CurrentLogWriter().Read(key);
    EXPECT_EQ(after.DXCCPrefix, "R1FJ");
    EXPECT_EQ(after.Continent, "EU");
    EXPECT_EQ(after.CQZone.size(), 2);
    TfmCountryEdit* editor = program_->References()->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
}

// The call stays UA3AAA while Bouvet is picked, so the values checked below can come only from the
// chosen entry and not from a look-up of the call.
TEST_F(ReferenceCommandsTest, ChosenCountryIsKeptForTheEnteredCall) {
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setText("UA3AAA");
    panel.AutoGrid.setChecked(true);
    dialogs_.modal = [](QDialog& d) {
        auto& picker = dynamic_cast<ReferencePicker&>(d);
        // The search uses the spelling with a bracket, "3Y[B", while the panel is expected to show
        // "3Y/B".
        picker.SearchBox->setText("3Y[B");
        return int(QDialog::Accepted);
    };
    MenuItem("ChangeTerrForm_")->trigger();
    EXPECT_EQ(panel.Territory.text(), "Bouvet");
    EXPECT_EQ(panel.mDxPrefix.text(), "3Y/B");
    EXPECT_EQ(panel.DxccNumber(), 24);
    EXPECT_TRUE(panel.EntryState().FNoCalcDxcc);
    EXPECT_EQ(panel.EntryState().FDxTimeDiff, 1.0);
    EXPECT_EQ(panel.mGrid.text().size(), 6);
}

TEST_F(ReferenceCommandsTest, BandsManagerRefillsTheBandList) {
    dialogs_.modal = [](QDialog& d) {
        auto& editor = dynamic_cast<TfmBandsMap&>(d);
        for (int i = 0; i < editor.SrcList->topLevelItemCount(); ++i)
            if (editor.SrcList->topLevelItem(i)->text(1) == "14") {
                // EditRow takes no row argument, so the band must be the current item first;
                // PanelOk then confirms the change before the dialog is closed.
                editor.SrcList->setCurrentItem(editor.SrcList->topLevelItem(i));
                editor.EditRow();
                editor._Statistic->setChecked(false);
                editor.PanelOk();
            }
        editor.BitBtn1->click();
        return editor.result();
    };
    MenuItem("BandsMapAct")->trigger();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    // findText gives -1 when the text is absent: the band without its _Statistic tick has left the
    // entry's list.
    EXPECT_EQ(window_->NewQSOPanel->Band.findText("14"), -1);
    EXPECT_TRUE(QFile::exists(DataFolder::Resolve("AntenaMap.dat")));
}
