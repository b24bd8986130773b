// Editing the log in the running program: the grids' QSL items and the edit
// windows write through the write path, and the worked index of the call
// analysis follows every change.
#include "ContextMenuClick.h"
#include "ProgramFixture.h"
#include "app/LogGridMenuItems.h"
#include "app/MainWindowServices.h"
#include "app/NewQsoPanel.h"
#include "app/ProgramWiring.h"
#include "app/QslMarkCommands.h"
#include "app/SatellitePanelCommand.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "logbook/edit/LogGridEditing.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/edit/TfmGlobalEdit.h"
#include "logbook/formats/adif/AdifWriter.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/LookupModule.h"
#include "platform/DataFolder.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LogEditingProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
        for (const char* call : {"DL1AAA", "DL2BBB", "DL3CCC"})
            keys_ << Save(call);
        // A fixed day in place of the clock, so that the stored sent date can be compared exactly.
        program_->QslMarks()->Today = [] { return QDate(2026, 12, 14); };
    }

    qint64 Save(const QString& call) {
        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = QDate(2024, 3, 1);
        qso.QSOTime = QStringLiteral("10:15");
        qso.QSOBand = QStringLiteral("14.025");
        qso.QSOMode = QStringLiteral("CW");
        qso.DXCCPrefix = QStringLiteral("DL");
        qso.MainPrefix = QStringLiteral("DL");
        // The contacts start with F, so a mark that sets T shows as a change and an unmarked
        // neighbour can be seen to keep F.
        qso.QSLSentAdv = QStringLiteral("F");
        return SaveShown(qso);
    }
    // Dereferences the result without a check, so the key must still be in the log. The delete
    // test therefore asks Read and has_value directly.
    QsoRecord Stored(qint64 key) const { return *adm_->CurrentLogWriter().Read(key); }
    qint64 Worked(const QString& prefix) const {
        return program_->Lookup()->WorkedIndex().Index().Contacts(prefix, 0, QString(), ValidDxFilter::All);
    }
    void Select(const QList<qint64>& keys) {
        LogGridView& grid = *window_->DBGrid1;
        // Cleared first because each select below adds a row, and rows left from an earlier step
        // would be acted on as well. The keys must be in the grid, since RowOfKey gives -1 for
        // others.
        grid.clearSelection();
        for (qint64 key : keys) {
            const int row = window_->LogModel().RowOfKey(key);
            grid.selectionModel()->select(window_->LogModel().index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    QList<qint64> keys_;
};

TEST_F(LogEditingProgramTest, TheLogGridMenuMarksTheSelectedRangeAndClearsTheSelection) {
    QAction* sent = nullptr;
    for (QAction* item : window_->DBGrid1->actions())
        if (item->objectName() == "QSLSend1")
            sent = item;
    ASSERT_NE(sent, nullptr) << "the log grid's menu offers QSL Sent";
    // The first and third contacts are chosen and the one between is left out, which shows that
    // the action takes the selected rows and not the whole span between them.
    Select({keys_[0], keys_[2]});
    sent->trigger();
    EXPECT_EQ(Stored(keys_[0]).QSLSentAdv, "T");
    EXPECT_EQ(Stored(keys_[0]).QSLSentDate, QDate(2026, 12, 14));
    EXPECT_EQ(Stored(keys_[1]).QSLSentAdv, "F");
    EXPECT_EQ(Stored(keys_[2]).QSLSentAdv, "T");
    EXPECT_TRUE(window_->DBGrid1->SelectedKeys().isEmpty());
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();

    // QSL info asks for its texts first; Cancel changes nothing.
    Select({keys_[1]});
    dialogs_.modal = [](QDialog&) { return int(QDialog::Rejected); };
    program_->QslMarks()->Item("QSLInfo")->trigger();
    EXPECT_EQ(Stored(keys_[1]).QSLInfo, "");
}

// The menu as a right click on the rows shows it, with each item's enabled state then.
static QList<QAction*> GridMenu(LogGridView& grid) {
    // The enabled states are brought up to date as the menu is shown, so a test that changes a
    // contact has to call this again before it looks at isEnabled.
    EXPECT_TRUE(RightClick(*grid.viewport())) << "a right click shows the menu";
    return grid.actions();
}

static QAction* ItemNamed(const QList<QAction*>& items, const QString& name) {
    for (QAction* item : items)
        if (item->objectName() == name)
            return item;
    return nullptr;
}

TEST_F(LogEditingProgramTest, TheLogGridMenuDeletesTheSelectedContactsAfterAsking) {
    const QList<QAction*> items = GridMenu(*window_->DBGrid1);
    QAction* remove = ItemNamed(items, "DeleteRecord1");
    ASSERT_NE(remove, nullptr);
    // It stands near the end: after the QSL items.
    EXPECT_GT(items.indexOf(remove), items.indexOf(ItemNamed(items, "FindQSLManagerinfoininternet1")));
    EXPECT_EQ(remove->text(), "Delete Record");
    ASSERT_EQ(Worked("DL"), 3);

    // No: nothing changes.
    Select({keys_[0], keys_[2]});
    // The list gathers questions as they come, so it is emptied to allow the exact comparison
    // below.
    dialogs_.asked.clear();
    dialogs_.answers.insert("Delete record?", false);
    remove->trigger();
    EXPECT_EQ(dialogs_.asked, QStringList{"Delete record?"});
    EXPECT_TRUE(adm_->CurrentLogWriter().Read(keys_[0]).has_value());

    // Yes: both rows leave the log and the grid, and the worked index follows.
    dialogs_.answers.insert("Delete record?", true);
    // The refusal leaves both rows selected, so the second trigger needs no new Select. The new
    // answer has replaced the refusal under the same question.
    remove->trigger();
    EXPECT_FALSE(adm_->CurrentLogWriter().Read(keys_[0]).has_value());
    EXPECT_FALSE(adm_->CurrentLogWriter().Read(keys_[2]).has_value());
    EXPECT_TRUE(adm_->CurrentLogWriter().Read(keys_[1]).has_value());
    // -1 means that the key has no row in the grid any more. Two of three contacts are gone, so
    // one row and an index count of 1 remain.
    EXPECT_EQ(window_->LogModel().RowOfKey(keys_[0]), -1);
    EXPECT_EQ(window_->LogModel().rowCount(), 1);
    EXPECT_EQ(Worked("DL"), 1);
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
}

TEST_F(LogEditingProgramTest, TheManagerLookUpIsOfferedOnlyForAContactWithAManager) {
    auto* menu = window_->findChild<LogGridMenuItems*>();
    ASSERT_NE(menu, nullptr);
    QList<QUrl> opened;
    // Collects the addresses in place of opening a browser. The list is captured by reference, so
    // it has to outlive the last trigger.
    menu->OpenUrl = [&opened](const QUrl& url) { opened << url; };

    window_->DBGrid1->GoToKey(keys_[1]);
    QAction* find = ItemNamed(GridMenu(*window_->DBGrid1), "FindQSLManagerinfoininternet1");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->text(), "Find  QSLManager info in to Internet");
    EXPECT_FALSE(find->isEnabled()) << "the contact names no manager";
    // It follows "QSL Do not send".
    const QList<QAction*> items = window_->DBGrid1->actions();
    EXPECT_EQ(items.indexOf(find), items.indexOf(ItemNamed(items, "QSLDontsend1")) + 1);

    QsoRecord qso = Stored(keys_[1]);
    qso.QSLManager = "W3HNK/2";
    // Written straight to the table, past the edit windows. The next showing of the menu finds the
    // manager and enables the item.
    adm_->CurrentLogWriter().Update(qso);
    GridMenu(*window_->DBGrid1);
    ASSERT_TRUE(find->isEnabled());
    find->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().host(), "www.qrz.com");
    EXPECT_EQ(opened.front().path(), "/db/W3HNK/2");
    // The slash in a call stays part of the path, as above, but ? and # are percent-encoded,
    // because in a URL they would begin the query and the fragment.
    EXPECT_EQ(LogGridMenuItems::ManagerPage("K1?X#").toString(QUrl::FullyEncoded),
              "https://www.qrz.com/db/K1%3FX%23");
}

TEST_F(LogEditingProgramTest, TheWorkedIndexFollowsAnEditABulkEditAndADelete) {
    ASSERT_EQ(Worked("DL"), 3);
    // The edit window: the first contact becomes a Russian one.
    window_->DBGrid1->GoToKey(keys_[0]);
    dialogs_.modal = [](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmEditQso&>(dialog);
        edit.CallSign->setText("UA3ABC");
        // The prefix is changed along with the call, and the index moves the contact with it: DL
        // falls from 3 to 2 and UA gets 1.
        edit.eDXCC->setText("UA");
        edit.SaveButton->click();
        return edit.result();
    };
    window_->GridEditing().AEditQsoExecute();
    EXPECT_EQ(Stored(keys_[0]).CallSign, "UA3ABC");
    EXPECT_EQ(Worked("DL"), 2);
    EXPECT_EQ(Worked("UA"), 1);

    // The bulk edit: two contacts move to 7 MHz.
    Select({keys_[1], keys_[2]});
    dialogs_.modal = [](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmGlobalEdit&>(dialog);
        // Ticked by the test because text set by code is not typed text. LogGridEditingTest types
        // the band instead and ticks nothing.
        edit.cbBand->setChecked(true);
        edit.cboxBand->setEditText("7.020");
        edit.ApplyButton->click();
        return edit.result();
    };
    window_->GridEditing().GlobalEditLogExecute();
    EXPECT_EQ(Stored(keys_[2]).QSOBand, "7.020");
    // 7.0 asks for a single band, and a contact on 7.020 counts there. The first contact is under
    // UA by now, so two are left for DL.
    EXPECT_EQ(program_->Lookup()->WorkedIndex().Index().Contacts("DL", 7.0, QString(), ValidDxFilter::All),
              2);

    // A delete through the previous-contacts grid's path of marks.
    QslMarking marking(*adm_, adm_->Progress(), adm_->AbortRequested);
    // The mark names the log's file beside the key, so the row is found without any grid
    // selection. The index goes from 2 to 1.
    marking.Run(QslMark::DeleteRecord, {{adm_->CurrentLog.LogFileName, keys_[2]}}, QDate(2026, 12, 14));
    EXPECT_EQ(Worked("DL"), 1);
}

TEST_F(LogEditingProgramTest, TheSatellitePanelsValuesReachTheSavedContactAndItsAdif) {
    QFile list(adm_->ProgramDir + "Satelite.dat");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("AO-7\nRS-44\n");
    // Closed before the panel is opened, so that the whole list is on disk when it is needed.
    list.close();
    SatellitePanelCommand& command = *program_->SatellitePanel();
    command.AddNewQSOPanelSatelite.trigger();
    ASSERT_NE(command.Panel(), nullptr);
    // ES is chosen first so that it has to give way when the satellite is picked. In the other
    // order the check below would prove nothing.
    command.Panel()->cbPropagationmode->setCurrentText("ES");
    command.Panel()->cboxSatelite->setCurrentText("AO-7");
    EXPECT_EQ(command.Panel()->cbPropagationmode->currentText(), "SAT") << "a satellite means SAT";

    const int before = window_->LogModel().rowCount();
    window_->NewQSOPanel->Calling.setText("K1ABC");
    window_->NewQSOPanel->SaveQso.trigger();
    ASSERT_EQ(window_->LogModel().rowCount(), before + 1);
    const QsoRecord saved = Stored(window_->LogModel().KeyAt(window_->LogModel().rowCount() - 1));
    EXPECT_EQ(saved.CallSign, "K1ABC");
    EXPECT_EQ(saved.PROP_MODE, "SAT");
    EXPECT_EQ(saved.SAT_NAME, "AO-7");
    EXPECT_TRUE(saved.QSLInfo.endsWith(" AO-7")) << saved.QSLInfo.toStdString();

    QBuffer adif;
    adif.open(QIODevice::WriteOnly);
    AdifWriter writer(adif);
    writer.Record(saved);
    writer.End();
    // The number in an ADIF tag is the length of the value: 4 for AO-7 and 3 for SAT.
    EXPECT_TRUE(adif.data().contains("<SAT_NAME:4>AO-7")) << adif.data().toStdString();
    EXPECT_TRUE(adif.data().contains("<PROP_MODE:3>SAT"));

    // Closed, the panel gives new contacts nothing.
    command.Panel()->close();
    // Gives the event loop a turn to finish the close before Fields is asked.
    QTest::qWait(0);
    EXPECT_FALSE(command.Fields().has_value());
}

} // namespace
