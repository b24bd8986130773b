// The program as main() puts it together (ProgramWiring) with the real
// deferred start-up, progress window and jobs, on a fresh data folder. What
// reaches the user goes through the window's dialogs, answered from a script.
#include "DbfFileWriter.h"
#include "ProgramFixture.h"
#include "RigctldServer.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "app/CallbookCommands.h"
#include "app/DeferredStartup.h"
#include "app/DeveloperTrace.h"
#include "app/GridQuickSearch.h"
#include "app/NewQsoPanel.h"
#include "app/ProgramWiring.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "core/BandTableFile.h"
#include "core/FrequencyConversion.h"
#include "data/ModeNameList.h"
#include "data/TAdm.h"
#include "data/log/LocalCallbook.h"
#include "data/log/UserLists.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/grid/TfmFilterForm.h"
#include "logbook/grid/TfmQuickSearch.h"
#include "lookup/LookupModule.h"
#include "lookup/PreviousContactsPanel.h"
#include "lookup/PreviousContactsStrip.h"
#include "lookup/callbook/TfmInternalbook.h"
#include "platform/DataFolder.h"
#include "reference/CtyResolver.h"
#include "reference/ReferenceLists.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"
#include "station/StationModule.h"
#include "station/rig/HamlibModelList.h"
#include "widgets/FormStorage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

class ProgramStartupTest : public ProgramFixture {
protected:
    QString LogTable() const { return adm_->CurrentLog.LogFileName.trimmed(); }
};

} // namespace

TEST_F(ProgramStartupTest, AFreshDataFolderLoadsEveryListAndTableAndTheFirstQsoSaves) {
    WriteDataFile("friends.ini", "K1ABC=Old friend\n");
    WriteDataFile("Download/osec_qsl.txt", "SP1ABC;Jan\n");
    WriteDataFile("Download/LoTW_Data.txt", "K1ABC\nW1AW\n");
    WriteDataFile("Download/AGMemberList.txt", "K1ABC\n");
    // The user's band table offers 6 m, which the shipped one does not.
    TBandTable bands;
    bands.Row(11).Statistic = 1;
    ASSERT_TRUE(BandTableFile::Write(env_.Home() + "BandsMapN.dat", bands));
    StartProgram();

    EXPECT_TRUE(dialogs_.asked.contains("Create new log?"));
    EXPECT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    ASSERT_TRUE(window_->LogModel().IsOpen());
    EXPECT_TRUE(window_->Timer1.isActive());

    // The reference tables.
    EXPECT_GT(CountryPrefixes().Count(), 300);
    EXPECT_GT(UniqueCallList().Count(), 1000);
    EXPECT_GT(ProvincePrefixes().Count(), 1000);
    EXPECT_GT(CtyRecords().CtyRecordCount(), 1000);
    // The user lists, each by its job.
    EXPECT_EQ(GetFriendNote("K1ABC"), "Old friend");
    EXPECT_EQ(GetFriendNote("SP1ABC"), "PZK User Jan");
    EXPECT_EQ(GetLotwUserMark("W1AW"), "L");
    EXPECT_EQ(GetFriendHint("K1ABC"), "K1ABC \r\nOld friend\r\nLotW User\r\neQSL User\r\n");
    // The user's band table, in the entry panel and the filter window, with
    // the 60 m band it gained in its first free rows.
    NewQsoPanel& panel = *window_->NewQSOPanel;
    const QStringList bandItems = {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432", "5"};
    EXPECT_EQ(Items(panel.Band), bandItems);
    EXPECT_EQ(panel.Band.currentText(), "14");
    // The mode table and band plan of the new logs.mdb.
    const QStringList modes = ModeNameList::Read(adm_->LogWorkQuery());
    EXPECT_EQ(Items(panel.Mode), modes);
    EXPECT_TRUE(modes.contains("FT8"));
    EXPECT_EQ(panel.Mode.currentText(), "SSB");
    QString band, mode, rig, mmvari;
    int khz = 14074;
    EXPECT_TRUE(adm_->FindBandPlan(band, mode, rig, mmvari, khz));
    window_->FilterSetupExecute();
    auto* filter = window_->findChild<TfmFilterForm*>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(Items(*filter->findChild<QListWidget*>("clbBands")), bandItems);
    EXPECT_EQ(Items(*filter->findChild<QListWidget*>("clbModes")), modes);
    filter->close();

    // The first save needs nothing but a call: band, mode and reports are there.
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "k1abc");
    panel.SaveQsoExecute();
    EXPECT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();
    QSqlQuery row = adm_->LogWorkQuery().Query(
        QStringLiteral("SELECT QSOMode, QSOBand, USERS FROM \"%1\" WHERE CallSign = 'K1ABC'")
            .arg(LogTable()));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "SSB");
    EXPECT_EQ(row.value(1).toString(), "14");
    EXPECT_EQ(row.value(2).toString(), "LE");
}

// A call typed into the entry: 200 ms later the grid under the entry shows
// its earlier contacts and the worked status of its country follows every
// save, band and mode.
TEST_F(ProgramStartupTest, AnEnteredCallShowsItsPreviousContactsAndWorkedStatus) {
    StartProgram();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    PreviousContactsPanel* previous = window_->PreviousContacts;
    ASSERT_NE(previous, nullptr);
    const auto enter = [&](const char* call) {
        panel.EmptyQSOExecute();
        panel.Calling.setFocus();
        QTest::keyClicks(&panel.Calling, call);
        EXPECT_TRUE(panel.FindPrefixTimer.isActive());
        QTRY_VERIFY(!panel.FindPrefixTimer.isActive());
    };
    enter("k1abc");
    panel.SaveQsoExecute();
    ASSERT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();

    // Known: its contact in the grid, worked on this band and mode, not confirmed.
    enter("k1abc");
    EXPECT_EQ(window_->DBGrid2->model()->rowCount(), 1);
    EXPECT_EQ(previous->PreviousGrid->Texts().value(0), "1");
    EXPECT_EQ(previous->PreviousGrid->Texts().value(3), "14");
    EXPECT_EQ(previous->PreviousGridLabel.text(), "");
    EXPECT_EQ(previous->DiplomLabel.text(), "");
    EXPECT_FALSE(previous->Qinfo.isHidden());
    EXPECT_EQ(previous->Qinfo.toolTip(), "QSL is needed");

    // Another band: new band for the station and for its country.
    panel.Band.setCurrentText("7");
    EXPECT_EQ(previous->DiplomLabel.text(), "K1ABC\nNew [B] DXCC K");
    EXPECT_EQ(previous->Qinfo.toolTip(), "A new country in BM");
    panel.Band.setCurrentText("14");

    // Not in the log: no rows; a new country shows its three images.
    enter("ja1xyz");
    EXPECT_EQ(window_->DBGrid2->model()->rowCount(), 0);
    EXPECT_EQ(previous->DiplomLabel.text(), "JA1XYZ\nNew DXCC JA");
    EXPECT_FALSE(previous->NewCall.isHidden());

    // The cleared entry clears the display.
    panel.EmptyQSOExecute();
    EXPECT_EQ(window_->DBGrid2->model()->rowCount(), 0);
    EXPECT_EQ(previous->DiplomLabel.text(), "");
    EXPECT_TRUE(previous->Qinfo.isHidden());

    // The QSL info items are in the View menu and stored.
    auto* menu = window_->menuBar()->findChild<QMenu*>("QSLInfoPopupMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 7) << "with the spot grids' status colour switch";
    previous->Settings().TakeintoQSLBand1.trigger();
    EXPECT_FALSE(
        window_->FormStorage1().ReadValue("TfmEditNewQso", "TakeintoQSLBand1_Checked", true).toBool());
}

TEST_F(ProgramStartupTest, DamagedTablesAreNamedInOneMessageAndTheShippedCopiesStandIn) {
    QRandomGenerator random(3);
    QByteArray noise(40000, '\0');
    for (char& byte : noise)
        byte = char(random.bounded(256));
    WriteDataFile("db/CountryDataEx.xml", noise);
    QFile province(env_.Home() + "db/Province.xml");
    ASSERT_TRUE(province.open(QIODevice::ReadOnly));
    const QByteArray cut = province.readAll().left(100000);
    province.close();
    WriteDataFile("db/Province.xml", cut);
    WriteDataFile("Download/LoTW_Data.txt", "<html><body>Try again later</body></html>");
    StartProgram();

    ASSERT_EQ(dialogs_.warnings.size(), 1) << dialogs_.warnings.join("\n---\n").toStdString();
    const QString message = dialogs_.warnings.front();
    for (const char* named : {"db/CountryDataEx.xml:", "db/Province.xml:", "Download/LoTW_Data.txt:"})
        EXPECT_TRUE(message.contains(QLatin1String(named))) << named << "\n" << message.toStdString();
    EXPECT_EQ(message.count("the shipped copy is used instead"), 2) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(env_.Home()))) << "the message names the folder";

    // The look-ups answer from the shipped copies.
    TFindTerritory german;
    ASSERT_TRUE(adm_->FindTerritory("DL1ABC", QDate(2023, 6, 1), german));
    EXPECT_EQ(german.DXCC, 230);
    EXPECT_GT(ProvincePrefixes().Count(), 1000);
}

TEST_F(ProgramStartupTest, DeveloperModeWritesTheTraceAndDatabaseErrorsReachTheUser) {
    StartProgram({QStringLiteral("vornik"), QStringLiteral("/wp")});
    ASSERT_NE(program_->Trace(), nullptr);
    const QString path = env_.Home() + DeveloperTrace::FileName();
    ASSERT_EQ(program_->Trace()->Path(), path);
    QFile trace(path);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray lines = trace.readAll();
    EXPECT_TRUE(lines.contains("CREATE TABLE")) << "the databases were created under the trace";
    EXPECT_TRUE(lines.contains("Execute time: "));
    EXPECT_EQ(trace.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    emit adm_->DatabaseErrorReported(QStringLiteral("disk I/O error"));
    EXPECT_EQ(dialogs_.errors, QStringList{"disk I/O error"});
}

TEST_F(ProgramStartupTest, ANormalStartWritesNoTrace) {
    StartProgram();
    EXPECT_EQ(program_->Trace(), nullptr);
    EXPECT_FALSE(QFile::exists(env_.Home() + DeveloperTrace::FileName()));
}

TEST_F(ProgramStartupTest, TypingInTheLogGridOpensTheQuickSearchAndAFailedSortIsTold) {
    StartProgram();
    ASSERT_TRUE(window_->LogModel().IsOpen());
    LogGridView& grid = *window_->DBGrid1;
    grid.setFocus();
    QTest::keyClicks(&grid, "ua.3");
    TfmQuickSearch* search = program_->QuickSearch()->Window();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->SearchText(), "UA3") << "'.' starts no search";
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(search->frameGeometry().right(), window_->frameGeometry().right() - 10);
    EXPECT_EQ(search->y(), grid.mapToGlobal(QPoint(0, 0)).y() + 20);
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(search->SearchText(), "UA");
    search->close();
    QTest::qWait(0);
    EXPECT_EQ(program_->QuickSearch()->Window(), nullptr);
    QTest::keyClick(&grid, Qt::Key_7);
    ASSERT_NE(program_->QuickSearch()->Window(), nullptr);
    EXPECT_EQ(program_->QuickSearch()->Window()->SearchText(), "7") << "a new window after the close";

    // The log table gone from under the grid: the sort fails and says why.
    adm_->LogWorkQuery().Exec(QStringLiteral("DROP TABLE \"%1\"").arg(LogTable()));
    grid.SortByColumn(window_->LogModel().ColumnOf("CallSign"));
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors.front().contains("no such table")) << dialogs_.errors.front().toStdString();
}

TEST_F(ProgramStartupTest, DatabasesThatCannotOpenLeaveAPlainWindowWithoutLog) {
    // Not SQLite (a database of the Windows program): never opened, never changed.
    WriteDataFile("db/DB.mdb", QByteArray("Standard Jet DB") + QByteArray(2000, '\1'));
    StartProgram();

    ASSERT_EQ(dialogs_.errors.size(), 1) << "told once: " << dialogs_.errors.join('\n').toStdString();
    EXPECT_TRUE(dialogs_.errors.front().contains("DB.mdb"));
    auto* notice = window_->findChild<QLabel*>(DeferredStartup::NoLogNoticeName);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith("No log is open"));
    EXPECT_TRUE(window_->windowTitle().contains("No log is open"));
    // No entry is taken; the clock runs and the window is not hung.
    EXPECT_FALSE(window_->NewQSOPanel->isEnabled());
    EXPECT_FALSE(window_->LogName->isEnabled());
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_TRUE(window_->Timer1.isActive());
    EXPECT_FALSE(window_->LastClockReading().UtcText.isEmpty());
}

// Answering No to the first start's "Create new log?" leaves no log: the start and a save say how to make one.
TEST_F(ProgramStartupTest, WithoutALogTheStartAndASaveSayHowToMakeOne) {
    dialogs_.answers.insert(QStringLiteral("Create new log?"), false);
    StartProgram();
    ASSERT_TRUE(dialogs_.asked.contains("Create new log?"));
    ASSERT_EQ(dialogs_.shown.size(), 1) << dialogs_.shown.join('\n').toStdString();
    EXPECT_TRUE(dialogs_.shown.front().startsWith("I can not find the current log"));
    EXPECT_TRUE(dialogs_.shown.front().contains("\"Create new log\"")) << dialogs_.shown.front().toStdString();

    dialogs_.shown.clear();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "k1abc");
    panel.SaveQsoExecute();
    ASSERT_EQ(dialogs_.shown.size(), 1) << dialogs_.shown.join('\n').toStdString();
    EXPECT_TRUE(dialogs_.shown.front().startsWith("No log is open")) << dialogs_.shown.front().toStdString();
    EXPECT_TRUE(dialogs_.shown.front().contains("\"Create new log\"")) << dialogs_.shown.front().toStdString();
}

TEST_F(ProgramStartupTest, FilesTheSeedingCouldNotCopyAreNamed) {
    // A file where the folder db belongs: nothing reaches it, as on a full disk.
    ASSERT_TRUE(QDir(env_.Home() + "db").removeRecursively());
    WriteDataFile("db", "");
    StartProgram();

    ASSERT_FALSE(dialogs_.warnings.isEmpty());
    const QString message = dialogs_.warnings.front();
    for (const char* file : {"db/CountryDataEx.xml:", "db/modes.xml:", "db/Province.xml:"})
        EXPECT_TRUE(message.contains(QLatin1String(file))) << file << "\n" << message.toStdString();
    EXPECT_TRUE(message.contains("could not be copied into the data folder"));
    // The databases cannot be created there either: said once, and no log is open.
    EXPECT_EQ(dialogs_.errors.size(), 1) << dialogs_.errors.join('\n').toStdString();
    EXPECT_NE(window_->findChild<QLabel*>(DeferredStartup::NoLogNoticeName), nullptr);
}

TEST_F(ProgramStartupTest, TheCallBookCommandsAreReachedFromTheMenusAndKeepTheLocalCallBook) {
    StartProgram();
    ASSERT_NE(program_->Callbook(), nullptr);
    // Each command sits in a visible menu of the main window and is triggered from there.
    QHash<QString, QAction*> inMenus;
    for (const QMenu* menu : window_->menuBar()->findChildren<QMenu*>()) {
        for (QAction* entry : menu->actions()) {
            if (entry->isVisible() && menu->menuAction()->isVisible())
                inMenus.insert(entry->objectName(), entry);
        }
    }
    for (const char* name : {"SaveincallbookN", "Internalreferencebooks3", "UpdatingCallBookfromRICDBF1"})
        ASSERT_TRUE(inMenus.contains(QLatin1String(name))) << name;
    const auto item = [&inMenus](const char* name) { return inMenus.value(QLatin1String(name)); };

    // "Save in callbook": the entered station, then the chain finds it for any spelling of the call.
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setText("UA3AAA");
    panel.Name.setText("Ivan");
    panel.QTH.setText("Tula");
    item("SaveincallbookN")->trigger();
    const LocalCallbook book(adm_->WorkConnection());
    ASSERT_TRUE(book.FindCall("UA3AAA").has_value());
    EXPECT_EQ(book.FindCall("UA3AAA")->QTH, "Tula");
    TFindCallbook answer;
    program_->Lookup()->Callbooks().AskAll("ua3aaa", answer);
    EXPECT_EQ(answer.Name, "Ivan");
    // A blank field keeps what the call book knew.
    panel.Name.clear();
    panel.QTH.setText("Moscow");
    item("SaveincallbookN")->trigger();
    EXPECT_EQ(book.FindCall("UA3AAA")->Name, "Ivan");
    EXPECT_EQ(book.FindCall("UA3AAA")->QTH, "Moscow");
    EXPECT_EQ(book.Count(), 1);

    // The editor opens on the entered call.
    QString shown;
    dialogs_.modal = [&shown](QDialog& dialog) {
        auto& editor = dynamic_cast<TfmInternalbook&>(dialog);
        shown = editor.DBEditCall.text() + "|" + editor.DBEditName.text();
        return int(QDialog::Accepted);
    };
    item("Internalreferencebooks3")->trigger();
    EXPECT_EQ(shown, "UA3AAA|Ivan");

    // The RIC import runs as a job of the progress window.
    const QString ric = env_.Home() + "ric.dbf";
    ASSERT_TRUE(WriteDbfFile(
        ric, {{"CALL_", 10}, {"IM_", 17}, {"GOR_", 25}, {"PRIM_", 40}, {"EMAIL_", 50}},
        {{"UA3AAA", "Пётр", "Орёл", "QSL via bureau", ""}, {"RA9XYZ", "Сергей", "Омск", "", ""}}, "IBM866"));
    program_->Callbook()->ChooseRicFile = [ric] { return ric; };
    item("UpdatingCallBookfromRICDBF1")->trigger();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    EXPECT_EQ(book.Count(), 2);
    EXPECT_EQ(book.FindCall("UA3AAA")->Name, "Ivan");
    EXPECT_EQ(book.FindCall("UA3AAA")->Note, "QSL via bureau ");
    EXPECT_EQ(book.FindCall("RA9XYZ")->QTH, "Омск");
}

// The rig on a rigctld drives the entry panel's band and mode, follows a band
// the operator picks, and while it is away the entry and a saved contact keep
// its last good band.
TEST_F(ProgramStartupTest, TheRigDrivesTheBandFieldAndFollowsAPickedBand) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    StoreRigctldAsRig1(server.Address());
    StartProgram();
    ASSERT_TRUE(adm_->CatActive);
    RigX& rig = program_->Station()->OmniRig().Rig1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, 10000));
    NewQsoPanel& panel = *window_->NewQSOPanel;

    QProcess rigctl;
    rigctl.start("rigctl", {"-m", "2", "-r", server.Address(), "F", "7074000", "M", "CW", "500"});
    ASSERT_TRUE(rigctl.waitForFinished(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Band.currentText() == "7.074.00"; }, 10000));
    EXPECT_EQ(panel.Mode.currentText(), "CW");

    const int index = panel.Band.findText("14");
    ASSERT_GE(index, 0);
    panel.Band.setCurrentIndex(index);
    emit panel.Band.activated(index);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 14070000; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Band.currentText() == "14.070.00"; }, 10000));

    server.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::NotResponding); }, 10000));
    QTest::qWait(1500);
    EXPECT_EQ(panel.Band.currentText(), "14.070.00");
    EXPECT_EQ(adm_->RigFrequency, 14070000);
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "k1abc");
    panel.SaveQsoExecute();
    QSqlQuery row = adm_->LogWorkQuery().Query(
        QStringLiteral("SELECT QSOBand FROM \"%1\" WHERE CallSign = 'K1ABC'").arg(LogTable()));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "14.070.00");

    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, 10000));
}
