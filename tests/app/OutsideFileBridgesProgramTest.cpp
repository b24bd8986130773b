/*
 * Runs the whole program against files as WSJT-X writes them and checks what reaches the entry
 * panel and the log table. Settings and files are stored first, then the program starts, then a
 * test triggers the menu items and rewrites the files while the program's poll timer picks up the
 * changes. Results therefore arrive later, through the event loop, and are awaited rather than
 * read at once. The last tests leave the files aside and cover the dialog for the program paths
 * and the two timers behind a link.
 */
#include "ProgramFixture.h"
#include "app/NewQsoPanel.h"
#include "app/OutsideProgramCommands.h"
#include "app/TfmExternalPrograms.h"
#include "data/sql/SqlExecutor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Settings are stored and read back under this window name, so the program and the tests must use
// the same one.
const QString kLinksWindow = QStringLiteral("TfmEditNewQso");

// The program with WSJT-X's files in a folder of the test; the test program
// itself stands for the running WSJT-X.
class OutsideFileBridgesProgramTest : public ProgramFixture {
protected:
    // Everything here is stored before StartProgram, because with both arguments true the link is
    // made during the start and already needs its paths and files. By default Mone1 is the chosen
    // program, so WSJT-X is not linked until a test asks for it.
    void StartWithWsjtxFolder(bool wsjtxChosen = false, bool autoStart = true) {
        FormStorage storage;
        // These two are stored as opposites, so that one of the two programs is chosen and never
        // both.
        storage.SaveValue(kLinksWindow, QStringLiteral("WSJTX1_Checked"), wsjtxChosen);
        storage.SaveValue(kLinksWindow, QStringLiteral("Mone1_Checked"), !wsjtxChosen);
        storage.SaveValue(kLinksWindow, QStringLiteral("AutoStartProgrammExecute"), autoStart);
        // Port 0 makes the system pick a free port, so a WSJT-X or another test on this computer
        // does not get in the way.
        storage.SaveValue(kLinksWindow, QStringLiteral("WsjtxUdpPort"), 0);
        // No file there: should the check fail, nothing is started.
        storage.SaveValue(kLinksWindow, QStringLiteral("WsjtxPath"),
                          env_.Home() + QStringLiteral("bin/") +
                              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        storage.SaveValue(kLinksWindow, QStringLiteral("WsjtxSettingsFile"), Wsjtx("WSJT-X.ini"));
        storage.SaveValue(kLinksWindow, QStringLiteral("WsjtxDataFolder"), Wsjtx(""));
        storage.SaveValue(kLinksWindow, QStringLiteral("WsjtxTempFolder"), Wsjtx(""));
        QDir().mkpath(Wsjtx(""));
        // The ALL.TXT messages used below are exchanged with this call.
        Write("WSJT-X.ini", {"[Configuration]", "MyCall=UA3AAA"});
        // The panel is expected to take DL1ABC and FT8 from this line. The -12 does not become a
        // report: the tests expect -10 both ways at first.
        Write("wsjtx_status.txt", {"14.074;FT8;DL1ABC;-12;FT8;JO62"});
        // Logged before the link started, with the DX of now: not saved again.
        Write("wsjtx_log.adi", {"<call:6>DL1ABC <qso_date:8>20240503 <time_on:6>120000 <mode:3>FT8 <eor>"});
        StartProgram();
        links_ = window_->findChild<OutsideProgramCommands*>();
        ASSERT_NE(links_, nullptr);
    }

    // An empty name gives the folder itself, with its closing slash.
    QString Wsjtx(const QString& name) const { return env_.Home() + QStringLiteral("wsjtx/") + name; }

    // Replaces the whole file, so a test that wants to add a line must pass the earlier lines
    // again. The last line gets its line feed too: two lines a and b are written as "a\nb\n". The
    // file is closed when the function returns.
    void Write(const QString& name, const QStringList& lines) {
        QFile file(Wsjtx(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }

    // The condition goes into the SQL text as it is. The default "1" is true for all rows and so
    // counts the whole log.
    qint64 Rows(const QString& where = QStringLiteral("1")) {
        return adm_->LogWorkQuery()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(adm_->CurrentLog.LogFileName, where))
            .toLongLong();
    }

    // Lets the polls run n more times.
    void Polls(int n) {
        // The spy counts from its creation, so earlier ticks do not help. The poll timer must be
        // running, otherwise the wait fails after 20 seconds.
        QSignalSpy ticks(&links_->ExtProgramTimer, &QTimer::timeout);
        while (ticks.size() < n)
            ASSERT_TRUE(ticks.wait(20000));
    }

    OutsideProgramCommands* links_ = nullptr;
};

} // namespace

// Follows one contact through the three files: the status file gives call and mode, ALL.TXT the
// locator and reports, and the new record in wsjtx_log.adi causes the save.
TEST_F(OutsideFileBridgesProgramTest, EachContactWsjtxLogsInItsFilesIsSavedOnce) {
    StartWithWsjtxFolder();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    EXPECT_FALSE(links_->DetDDEConnectBt.isChecked());
    // The program is chosen first; the link button then acts on the chosen one.
    links_->WSJTX1.trigger();
    links_->DetDDEConnectBt.trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Calling.text() == "DL1ABC"; }, 20000));
    QTRY_VERIFY_WITH_TIMEOUT(links_->DetDDEConnectBt.isChecked(), 20000);
    EXPECT_EQ(panel.Mode.currentText(), "FT8");
    // A filled territory shows that the call has been analysed. Checking the reports earlier would
    // miss an analysis that overwrites them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.Territory.text().isEmpty(); }, 20000));
    // A new DX starts at "-10" both ways, also after the analysis of its call.
    EXPECT_EQ(panel.Reportrcvd.currentText(), "-10");
    EXPECT_EQ(panel.Reportsent.currentText(), "-10");

    // The placeholder takes the seconds: "00" gives 240504_183000, "15" the next period.
    const QString rx = QStringLiteral("240504_1830%1    14.074 Rx FT8    -12  0.2 1234 ");
    const QString tx = QStringLiteral("240504_1830%1    14.074 Tx FT8      0  0.0 1500 ");
    // The newest line that tells something acts: the locator first, then the report.
    Write("ALL.TXT", {rx.arg("00") + "CQ DL1ABC JO62", tx.arg("15") + "DL1ABC UA3AAA -12"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.mGrid.text() == "JO62"; }, 20000));
    Write("ALL.TXT", {rx.arg("00") + "CQ DL1ABC JO62", tx.arg("15") + "DL1ABC UA3AAA -12",
                      rx.arg("30") + "UA3AAA DL1ABC R-07"});
    // The R of "R-07" must not end up in the report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Reportrcvd.currentText() == "-07"; }, 20000));
    EXPECT_EQ(panel.Reportsent.currentText(), "-12");
    // Messages alone save nothing; that takes a record in the log file.
    EXPECT_EQ(Rows(), 0);

    // The first record repeats the one present before the link, and the second differs in date and
    // time. One new row is expected, not two.
    Write("wsjtx_log.adi", {"<call:6>DL1ABC <qso_date:8>20240503 <time_on:6>120000 <mode:3>FT8 <eor>",
                            "<call:6>DL1ABC <qso_date:8>20240504 <time_on:6>183000 <mode:3>FT8 <eor>"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1; }, 20000));
    // Both records are still in the file during these polls, so a record saved twice would show as
    // a second row.
    Polls(3);
    EXPECT_EQ(Rows(), 1);
    // The ADIF record holds neither locator nor reports. They must come from what the panel
    // gathered out of ALL.TXT.
    EXPECT_EQ(Rows("CallSign = 'DL1ABC' AND Grid = 'JO62' AND QSOReportRecived = '-07' AND "
                   "QSOReportSent = '-12' AND QSOMode = 'FT8'"),
              1);

    // WSJT-X ends: the link button goes up.
    FormStorage().SaveValue(kLinksWindow, QStringLiteral("WsjtxPath"), env_.Home() + QStringLiteral("bin/wsjtx-gone"));
    // The button goes up without any click, so the stored path has to be looked at again while the
    // link is up.
    QTRY_VERIFY_WITH_TIMEOUT(!links_->DetDDEConnectBt.isChecked(), 20000);
}

TEST_F(OutsideFileBridgesProgramTest, TheChosenProgramIsLinkedAtStartWhenAutoStartIsOn) {
    StartWithWsjtxFolder(true);
    NewQsoPanel& panel = *window_->NewQSOPanel;
    // No menu item was triggered here; the stored choice alone has started the polls.
    EXPECT_TRUE(links_->ExtProgramTimer.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.Territory.text().isEmpty(); }, 20000));
    EXPECT_EQ(panel.Calling.text(), "DL1ABC");
    EXPECT_EQ(panel.Reportrcvd.currentText(), "-10");
    QTRY_VERIFY_WITH_TIMEOUT(links_->DetDDEConnectBt.isChecked(), 20000);
    Polls(2);
    // The record in the log file is older than the link and must stay unsaved, although its call
    // is the one now in the panel.
    EXPECT_EQ(Rows(), 0);
}

TEST_F(OutsideFileBridgesProgramTest, WithoutAutoStartNothingIsLinkedAtStart) {
    StartWithWsjtxFolder(true, false);
    // These checks need no wait: with the timer stopped and no port open, nothing could bring in a
    // call later.
    EXPECT_FALSE(links_->ExtProgramTimer.isActive());
    EXPECT_FALSE(links_->Wsjtx().IsListening());
    EXPECT_TRUE(window_->NewQSOPanel->Calling.text().isEmpty());
}

TEST_F(OutsideFileBridgesProgramTest, ThePathsDialogSavesOrShowsTheStoredPathsAgain) {
    StartWithWsjtxFolder();
    QMenu* settings = window_->menuBar()->findChild<QMenu*>(QStringLiteral("Settings1"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->actions().contains(&links_->Externalprograms1));
    EXPECT_TRUE(links_->ExtProgrammMenu.actions().contains(&links_->Externalprograms1));
    for (QAction* item : {&links_->TrueTTy1, &links_->wsjt61, &links_->WSJTX1, &links_->ROS, &links_->Mone1})
        EXPECT_TRUE(links_->ExtProgrammMenu.actions().contains(item)) << item->text().toStdString();

    const QString wsjt6 = QStringLiteral("/home/op/.wine/drive_c/WSJT6/WSJT6.EXE");
    // The handler plays the operator while the dialog is open, so it must be set before the menu
    // item is triggered. The cast to a reference throws if some other dialog appears.
    dialogs_.modal = [&](QDialog& dialog) {
        auto& paths = dynamic_cast<TfmExternalPrograms&>(dialog);
        EXPECT_EQ(paths.windowTitle(), "Path from external programs");
        // Programs without a link here have no row at all, not even a hidden one.
        for (const char* unlinked : {"MixW3Path", "MixWPath", "MMSSTVPath"})
            EXPECT_EQ(paths.Edit(unlinked), nullptr) << unlinked;
        for (const QLabel* label : paths.findChildren<QLabel*>()) {
            for (const char* name : {"MixW", "MMSSTV"})
                EXPECT_FALSE(label->text().contains(name)) << label->text().toStdString();
        }
        // isVisibleTo asks whether the edit would show once its dialog does, so the answer does
        // not depend on the dialog being on screen.
        EXPECT_TRUE(paths.Edit("Wsjt6Path")->isVisibleTo(&paths));
        // Nothing was stored for ROS, so this is the built-in default.
        EXPECT_EQ(paths.Edit("ROSPath")->text(), "C:\\Program Files\\ROS\\ROS.EXE");
        EXPECT_TRUE(paths.AutoStartProgrammExecute->isChecked());
        // Blanks and quotes around a path, as left by pasting, must be gone from the stored value
        // checked below.
        paths.Edit("Wsjt6Path")->setText(" \"" + wsjt6 + "\" ");
        paths.AutoStartProgrammExecute->setChecked(false);
        paths.ToolButton1->click();
        return paths.result();
    };
    links_->Externalprograms1.trigger();
    FormStorage storage;
    EXPECT_EQ(storage.ReadValue(kLinksWindow, "Wsjt6Path", QString()).toString(), wsjt6);
    // The fallback is the opposite of the expected value, so a setting that was never stored fails
    // the check.
    EXPECT_FALSE(storage.ReadValue(kLinksWindow, "AutoStartProgrammExecute", true).toBool());
    EXPECT_EQ(storage.ReadValue(kLinksWindow, "ROSPath", QString()).toString(), "C:\\Program Files\\ROS\\ROS.EXE");

    // Cancel shows the stored values again; closing then keeps them.
    dialogs_.modal = [&](QDialog& dialog) {
        auto& paths = dynamic_cast<TfmExternalPrograms&>(dialog);
        EXPECT_EQ(paths.Edit("Wsjt6Path")->text(), wsjt6);
        EXPECT_FALSE(paths.AutoStartProgrammExecute->isChecked());
        paths.Edit("Wsjt6Path")->setText("/elsewhere/WSJT7.EXE");
        paths.AutoStartProgrammExecute->setChecked(true);
        // This button reloads the edits from the storage. Since closing saves whatever the edits
        // hold, the new path and the tick would otherwise be stored by the reject that follows.
        paths.ToolButton2->click();
        EXPECT_EQ(paths.Edit("Wsjt6Path")->text(), wsjt6);
        paths.reject();
        return paths.result();
    };
    links_->Externalprograms1.trigger();
    EXPECT_EQ(storage.ReadValue(kLinksWindow, "Wsjt6Path", QString()).toString(), wsjt6);
    EXPECT_FALSE(storage.ReadValue(kLinksWindow, "AutoStartProgrammExecute", true).toBool());

    // What the edits hold is kept however the window closes.
    dialogs_.modal = [&](QDialog& dialog) {
        auto& paths = dynamic_cast<TfmExternalPrograms&>(dialog);
        paths.Edit("TrueTTyPath")->setText("/home/op/.wine/drive_c/TrueTTY/TrueTTy.exe");
        // No button is pressed before this, so closing alone has to store the path.
        paths.reject();
        return paths.result();
    };
    links_->Externalprograms1.trigger();
    EXPECT_EQ(storage.ReadValue(kLinksWindow, "TrueTTyPath", QString()).toString(),
              "/home/op/.wine/drive_c/TrueTTY/TrueTTy.exe");
}

TEST_F(OutsideFileBridgesProgramTest, OnlyALinkThatOpensAConnectionIsRetried) {
    StartWithWsjtxFolder();
    // A short interval lets the retry timer fire soon instead of holding up the test.
    links_->DDETimer.setInterval(50);
    // Linking starts both timers. For these three programs the retry timer must stop by itself
    // while the poll timer goes on. Each pass ends with a disconnect, so the next one starts with
    // the polls stopped.
    for (QAction* item : {&links_->Mone1, &links_->WSJTX1, &links_->wsjt61}) {
        item->trigger();
        links_->DetDDEConnectBt.trigger();
        EXPECT_TRUE(links_->DDETimer.isActive());
        EXPECT_TRUE(links_->ExtProgramTimer.isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!links_->DDETimer.isActive(), 20000);
        EXPECT_TRUE(links_->ExtProgramTimer.isActive()) << item->text().toStdString();
        links_->MixDDEConnectBt.trigger();
        EXPECT_FALSE(links_->ExtProgramTimer.isActive());
    }
}
