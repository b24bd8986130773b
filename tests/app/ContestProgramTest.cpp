#include "ProgramFixture.h"
#include "app/ContestCommands.h"
#include "app/NewQsoPanel.h"
#include "contest/ContestCallPanel.h"
#include "contest/TfmContestNew.h"
#include "digimode/macros/TfmEditMacros.h"
#include "data/contest/ContestTableStore.h"
#include "data/sql/SqlExecutor.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>

#include <ctime>

#include <vector>

namespace {

// The program with one contest whose exchange is report and serial number,
// opened from the menu as the operator does.
class ContestProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        BeforeStart();
        StartProgram();
        ContestDefinition contest = ContestTableStore(adm_->WorkConnection()).Insert();
        contest.SetText(QStringLiteral("CONTEST"), QStringLiteral("Test Cup"));
        contest.SetText(QStringLiteral("ContestNumberTextCW"), QStringLiteral("<RST> <NUMBER>"));
        contest.SetText(QStringLiteral("SaveContestNumberTextCW"), QStringLiteral("<RST> <NUMBER>"));
        contest.SetFlag(QStringLiteral("UseRSTCW"), true);
        contest.SetText(QStringLiteral("Statistic"), statistic_);
        ContestTableStore(adm_->WorkConnection()).Save(contest);
        // The test's contest, not the shipped one.
        window_->MainIni().WriteString(QStringLiteral("Contest"), QStringLiteral("ContestCond"),
                                       QStringLiteral("Test Cup"));
    }
    virtual void BeforeStart() {}

    TfmContestNew& OpenContestWindow() {
        QAction* item = MenuItem("ContestCWmodule1");
        EXPECT_NE(item, nullptr);
        item->trigger();
        TfmContestNew* contest = program_->Contest()->ContestWindow();
        EXPECT_NE(contest, nullptr);
        QApplication::setActiveWindow(contest);
        EXPECT_TRUE(QTest::qWaitForWindowActive(contest, kEventWaitMs));
        return *contest;
    }

    // Closed as the operator closes it, and gone, so the menu opens a new one.
    static void CloseWindow(TfmContestNew& contest) {
        QPointer<TfmContestNew> closing(&contest);
        contest.close();
        EXPECT_TRUE(QTest::qWaitFor([&closing] { return closing.isNull(); }, 10000));
    }

    // Keys typed into the contest window, as the operator types them.
    static void Type(TfmContestNew& contest, const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(contest.windowHandle(), c.toLatin1());
    }
    static void Enter(TfmContestNew& contest) { QTest::keyClick(contest.windowHandle(), Qt::Key_Return); }

    // One column of every logged contact, in the order they were saved.
    QStringList LoggedColumn(const QString& column) const {
        QStringList values;
        QSqlQuery query =
            adm_->LogWorkQuery().Query(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY UnUsedIndex")
                                           .arg(column, adm_->CurrentLog.LogFileName));
        while (query.next())
            values << query.value(0).toString();
        return values;
    }
    QStringList LoggedCalls() const { return LoggedColumn(QStringLiteral("CallSign")); }
    QStringList LoggedSent() const { return LoggedColumn(QStringLiteral("QSOReportSent")); }

    // Call and number typed, then saved.
    static void Log(TfmContestNew& contest, const QString& call, const QString& number) {
        Type(contest, call);
        Enter(contest);
        Type(contest, number);
        Enter(contest);
    }

    // Characters of the message box painted red, as sent.
    static int RedCharacters(const QTextEdit& box) {
        int red = 0;
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().foreground().color() == QColor(Qt::red))
                    red += it.fragment().length();
        return red;
    }

    QsoRecord Contact(const QString& call) {
        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = QDate(2024, 3, 10);
        qso.QSOTime = QStringLiteral("12:00");
        qso.QSOBand = QStringLiteral("14");
        qso.QSOMode = QStringLiteral("CW");
        return qso;
    }

    QString statistic_;
};

TEST_F(ContestProgramTest, RunModeEnterFlowSavesThroughTheEntryPanel) {
    TfmContestNew& contest = OpenContestWindow();
    EXPECT_EQ(contest.AutoincEdit.text(), QStringLiteral("001"));
    ASSERT_EQ(QApplication::focusWidget(), &contest.Callsign);
    Type(contest, QStringLiteral("k1abc"));
    EXPECT_EQ(window_->NewQSOPanel->Calling.text(), QStringLiteral("K1ABC")); // mirrored at every change
    Enter(contest);
    EXPECT_EQ(QApplication::focusWidget(), &contest.Number);
    Type(contest, QStringLiteral("15"));
    Enter(contest);
    ASSERT_EQ(LoggedCalls(), QStringList{QStringLiteral("K1ABC")});
    const std::optional<QsoRecord> saved = adm_->CurrentLogWriter().Read(contest.LastSavedKey());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->QSOReportSent, contest.RSTSent.currentText() + QStringLiteral(" 001"));
    EXPECT_EQ(saved->QSOReportRecived, contest.RSTrcvd.currentText() + QStringLiteral(" 15"));
    // The contest clock's date and time, not the entry panel's.
    EXPECT_EQ(saved->QSODate, contest.mDate.date());
    EXPECT_EQ(contest.AutoincEdit.text(), QStringLiteral("002"));
    EXPECT_TRUE(contest.Callsign.text().isEmpty());
    EXPECT_TRUE(contest.Number.text().isEmpty());

    // The same call again is a repeat: lime, and Enter clears it.
    Type(contest, QStringLiteral("K1ABC"));
    contest.MembersTimerTimer();
    EXPECT_TRUE(contest.IsDupe());
    Enter(contest);
    EXPECT_TRUE(contest.Callsign.text().isEmpty());
    EXPECT_EQ(LoggedCalls().size(), 1);
}

TEST_F(ContestProgramTest, SerialNumberFollowsTheLogCount) {
    TfmContestNew& contest = OpenContestWindow();
    EXPECT_EQ(contest.AutoincEdit.text(), QStringLiteral("001"));
    std::vector<QsoRecord> rows;
    for (int i = 0; i < 999; ++i)
        rows.push_back(Contact(QStringLiteral("DL%1AA").arg(i)));
    adm_->CurrentLogWriter().InsertMany(rows);
    EXPECT_EQ(contest.AutoincEdit.text(), QStringLiteral("1000"));
}

TEST_F(ContestProgramTest, DeleteLastTakesBackTheContactSavedLastWhateverTheGridOrder) {
    QsoRecord later = Contact(QStringLiteral("ZZ9ZZ"));
    SaveShown(later);
    TfmContestNew& contest = OpenContestWindow();
    Type(contest, QStringLiteral("AA1AA"));
    Enter(contest);
    Type(contest, QStringLiteral("7"));
    Enter(contest);
    ASSERT_EQ(LoggedCalls(), (QStringList{QStringLiteral("ZZ9ZZ"), QStringLiteral("AA1AA")}));
    // The log grid sorted by call: its last row is ZZ9ZZ.
    LogGridModel& grid = window_->LogModel();
    ASSERT_TRUE(grid.SortByColumn(grid.ColumnOf(QStringLiteral("CallSign"))));
    ASSERT_EQ(grid.KeyAt(grid.rowCount() - 1), later.UnUsedIndex);

    QTest::keyClick(contest.windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(LoggedCalls(), QStringList{QStringLiteral("ZZ9ZZ")});
    EXPECT_EQ(contest.Callsign.text(), QStringLiteral("AA1AA"));
    EXPECT_EQ(contest.Number.text(), QStringLiteral("7"));
    EXPECT_EQ(contest.AutoincEdit.text(), QStringLiteral("002"));
    EXPECT_EQ(QApplication::focusWidget(), &contest.Number);
}

TEST_F(ContestProgramTest, AContactTakenBackAndSavedAgainKeepsItsSerialNumber) {
    TfmContestNew& contest = OpenContestWindow();
    Log(contest, QStringLiteral("DL1AAA"), QStringLiteral("1"));
    Log(contest, QStringLiteral("DL2BBB"), QStringLiteral("2"));
    ASSERT_EQ(LoggedCalls(), (QStringList{QStringLiteral("DL1AAA"), QStringLiteral("DL2BBB")}));
    QTest::keyClick(contest.windowHandle(), Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(!window_->NewQSOPanel->FindPrefixTimer.isActive()); // the call taken back is analysed
    EXPECT_EQ(contest.AutoincEdit.text(), QStringLiteral("002"));
    EXPECT_EQ(contest.Number.text(), QStringLiteral("2"));
    QTest::keyClick(contest.windowHandle(), Qt::Key_End);
    Enter(contest);
    QTest::qWait(500);
    Log(contest, QStringLiteral("DL3CCC"), QStringLiteral("3"));
    ASSERT_EQ(LoggedCalls(),
              (QStringList{QStringLiteral("DL1AAA"), QStringLiteral("DL2BBB"), QStringLiteral("DL3CCC")}));
    const QString rst = contest.RSTSent.currentText();
    EXPECT_EQ(LoggedSent(), (QStringList{rst + QStringLiteral(" 001"), rst + QStringLiteral(" 002"),
                                         rst + QStringLiteral(" 003")}));
    EXPECT_EQ(contest.AutoincEdit.text(), QStringLiteral("004"));

    // The contact taken back is the only one: a second Ctrl+D says so.
    QTest::keyClick(contest.windowHandle(), Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(contest.windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(contest.statusBar()->currentMessage().contains(QStringLiteral("Nothing left to delete")))
        << contest.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(LoggedCalls().size(), 2);
}

TEST_F(ContestProgramTest, TheFirstContestLogsUtc) {
    TfmContestNew& contest = OpenContestWindow();
    Log(contest, QStringLiteral("DL1ABC"), QStringLiteral("5"));
    const std::optional<QsoRecord> saved = adm_->CurrentLogWriter().Read(contest.LastSavedKey());
    ASSERT_TRUE(saved);
    const QDateTime logged(saved->QSODate, QTime::fromString(saved->QSOTime.left(5), QStringLiteral("HH:mm")),
                           Qt::UTC);
    EXPECT_LT(std::abs(logged.secsTo(QDateTime::currentDateTimeUtc())), 120)
        << logged.toString(Qt::ISODate).toStdString();
}

// The system's time zone as the program finds it, put back at the end of a test.
class SystemZone {
public:
    SystemZone() : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {}
    ~SystemZone() {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    static void Set(const char* zone) {
        qputenv("TZ", zone);
        tzset();
    }

private:
    QByteArray saved_;
    bool had_;
};

TEST_F(ContestProgramTest, TheClockFollowsTheSystemOffsetUntilTheOperatorSetsADifference) {
    SystemZone zone;
    const auto utcLogged = [this](TfmContestNew& contest, const QString& call) {
        Log(contest, call, QStringLiteral("5"));
        const std::optional<QsoRecord> saved = adm_->CurrentLogWriter().Read(contest.LastSavedKey());
        EXPECT_TRUE(saved);
        if (!saved)
            return false;
        const QDateTime logged(saved->QSODate,
                               QTime::fromString(saved->QSOTime.left(5), QStringLiteral("HH:mm")), Qt::UTC);
        return std::abs(logged.secsTo(QDateTime::currentDateTimeUtc())) < 120;
    };
    const auto stored = [] {
        FormStorage storage;
        return storage.HasValue(QStringLiteral("TfmContestNew"), QStringLiteral("DiffTime.Time")) ||
               storage.HasValue(QStringLiteral("TfmContestNew"), QStringLiteral("PlusTime.Checked"));
    };
    // One zone's winter and summer offsets, then a zone east of UTC.
    struct Case {
        const char* zone;
        QTime difference;
        bool plus;
    };
    for (const Case& c : {Case{"EST5", QTime(5, 0), true}, Case{"EDT4", QTime(4, 0), true},
                          Case{"CET-1", QTime(1, 0), false}}) {
        SystemZone::Set(c.zone);
        TfmContestNew& contest = OpenContestWindow();
        EXPECT_EQ(contest.DiffTime.time(), c.difference) << c.zone;
        EXPECT_EQ(contest.PlusTime.isChecked(), c.plus) << c.zone;
        EXPECT_TRUE(utcLogged(contest, QStringLiteral("DL%1XYZ").arg(c.difference.hour()))) << c.zone;
        CloseWindow(contest);
        EXPECT_FALSE(stored()) << c.zone;
    }

    // A change of zone while the window is open is followed at the clock's next tick.
    SystemZone::Set("EST5");
    TfmContestNew& open = OpenContestWindow();
    SystemZone::Set("EDT4");
    EXPECT_TRUE(QTest::qWaitFor([&open] { return open.DiffTime.time() == QTime(4, 0); }, 10000));
    EXPECT_TRUE(utcLogged(open, QStringLiteral("K1ABC")));

    // The operator's difference is kept whatever the zone becomes, and stored.
    open.DiffTime.setFocus();
    open.DiffTime.setTime(QTime(3, 0));
    CloseWindow(open);
    EXPECT_TRUE(stored());
    SystemZone::Set("CET-1");
    TfmContestNew& again = OpenContestWindow();
    EXPECT_EQ(again.DiffTime.time(), QTime(3, 0));
    EXPECT_TRUE(again.PlusTime.isChecked());
}

TEST_F(ContestProgramTest, ACallIsCheckedWhereItIsTyped) {
    TfmContestNew& contest = OpenContestWindow();
    Type(contest, QStringLiteral("ok1;x"));
    EXPECT_EQ(contest.Callsign.text(), QStringLiteral("OK1X")) << "a \";\" is no part of a call";
    contest.EmptyQSOExecute();
    Log(contest, QStringLiteral("12345"), QStringLiteral("7"));
    EXPECT_TRUE(LoggedCalls().isEmpty());
    EXPECT_TRUE(contest.statusBar()->currentMessage().contains(QStringLiteral("is no call sign")))
        << contest.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(contest.Callsign.text(), QStringLiteral("12345")) << "kept for the operator to mend";
}

TEST_F(ContestProgramTest, ShiftedKeysSendOnlyTheirMessageAndEscStopsKeying) {
    window_->NewQSOPanel->SetMode(QStringLiteral("CW"));
    TfmContestNew& contest = OpenContestWindow();
    ASSERT_TRUE(contest.OnCW.isChecked()); // CW keys, phone does not
    contest.MacroFile().WriteString(QStringLiteral("Macros"), QStringLiteral("Text1"),
                                    QStringLiteral("CQ <TEST>"));
    contest.MacroFile().WriteString(QStringLiteral("Macros"), QStringLiteral("Text9"),
                                    QStringLiteral("QRL? <mycall>"));
    QSignalSpy finished(&contest.Keying(), &ContestKeying::Finished);
    QTest::keyClick(contest.windowHandle(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(contest.SentMessages(), QStringLiteral("QRL? UA3AAA|"));
    EXPECT_TRUE(contest.Keying().KeyerBusy());
    QTest::keyClick(contest.windowHandle(), Qt::Key_F1); // the keyer is busy: F1 waits
    EXPECT_EQ(contest.SentMessages(), QStringLiteral("QRL? UA3AAA|"));
    QTest::keyClick(contest.windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(contest.TXWindow.toPlainText().endsWith(QLatin1Char('}')));
    EXPECT_LT(contest.Keying().SentCount(), 12); // stopped before the end
    EXPECT_EQ(RedCharacters(contest.TXWindow), contest.Keying().SentCount()) << "only what went out is red";

    // Function keys reach the contest window from the main window too.
    contest.MacroFile().WriteString(QStringLiteral("Macros"), QStringLiteral("Text18"), QStringLiteral("TU"));
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kEventWaitMs));
    QTest::keyClick(window_->windowHandle(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(contest.SentMessages(), QStringLiteral("QRL? UA3AAA|TU|"));
    contest.Keying().StopSending();
    ASSERT_TRUE(finished.wait(10000));
    QApplication::setActiveWindow(&contest);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&contest, kEventWaitMs));

    // Alt+W empties the contest window's entry while it is open.
    Type(contest, QStringLiteral("K1ABC"));
    QTest::keyClick(contest.windowHandle(), Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(contest.Callsign.text().isEmpty());
}

TEST_F(ContestProgramTest, AMessageButtonsColoursAreChosenInItsEditor) {
    TfmContestNew& contest = OpenContestWindow();
    // Search mode: F3 stands for message 300.
    contest.CQ_Find.click();
    ASSERT_FALSE(contest.CQ_Find.isChecked());
    bool fontButtonEnabled = false;
    contest.ExecModal = [&](QDialog& dialog) {
        auto* editor = qobject_cast<TfmEditMacros*>(&dialog);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return int(QDialog::Rejected);
        fontButtonEnabled = editor->FontBtton.isEnabled();
        editor->MacroLabel.setText(QStringLiteral("TU QRZ"));
        editor->DstList.setPlainText(QStringLiteral("TU\n<MYCALL>"));
        editor->ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
        editor->Font1Click();
        editor->ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(0, 0, 255)); };
        editor->Color1Click();
        return int(QDialog::Accepted);
    };
    QPushButton& f3 = contest.Buttons[2];
    emit f3.customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(fontButtonEnabled);
    TIni& file = contest.MacroFile();
    EXPECT_EQ(file.ReadString(QStringLiteral("Macros"), QStringLiteral("Label300"), QString()), "TU QRZ");
    EXPECT_EQ(file.ReadString(QStringLiteral("Macros"), QStringLiteral("Text300"), QString()), "TU<CR><LF><MYCALL>");
    EXPECT_EQ(file.ReadInteger(QStringLiteral("Macros"), QStringLiteral("BTFColor300"), 0), 0x0000FF);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("Macros"), QStringLiteral("BTColor300"), 0), 0xFF0000);
    EXPECT_EQ(f3.text(), QStringLiteral("TU QRZ"));
    EXPECT_TRUE(f3.styleSheet().contains(QStringLiteral("#ff0000"))) << f3.styleSheet().toStdString();
    EXPECT_TRUE(f3.styleSheet().contains(QStringLiteral("#0000ff"))) << f3.styleSheet().toStdString();
    // Run mode shows message 3 on the same button again.
    contest.CQ_Find.click();
    EXPECT_NE(f3.text(), QStringLiteral("TU QRZ"));
}

TEST_F(ContestProgramTest, TheCallPanelUndocksScalesAndDocksAgain) {
    TfmContestNew& contest = OpenContestWindow();
    ContestCallPanel& panel = *contest.CallsignPanel;
    panel.DockButton().click();
    ASSERT_TRUE(panel.Floating());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, kEventWaitMs));
    panel.resize(panel.InitialSize() * 2);
    EXPECT_EQ(contest.Callsign.width(), 332);
    panel.close();
    EXPECT_FALSE(panel.Floating());
    EXPECT_EQ(contest.Callsign.width(), 166);
    // The panel's call still drives the window's entry flow.
    contest.Callsign.setFocus();
    Type(contest, QStringLiteral("K1ABC"));
    EXPECT_EQ(window_->NewQSOPanel->Calling.text(), QStringLiteral("K1ABC"));
}

// The contest's plug-in in the data folder's Plugins.
class ContestPluginProgramTest : public ContestProgramTest {
protected:
    void BeforeStart() override {
        QFile plugin(QStringLiteral(VORNIK_BINARY_DIR "/tests/contest/TestContestPlugin.so"));
        ASSERT_TRUE(plugin.exists());
        QDir().mkpath(env_.Home() + QStringLiteral("Plugins"));
        ASSERT_TRUE(plugin.copy(env_.Home() + QStringLiteral("Plugins/Test.so")));
        record_ = env_.Home() + QStringLiteral("record.txt");
        qputenv("CONTEST_PLUGIN_RECORD", record_.toUtf8());
        statistic_ = QStringLiteral("Test.so");
    }
    void TearDown() override {
        ContestProgramTest::TearDown();
        qunsetenv("CONTEST_PLUGIN_RECORD");
    }
    QStringList Recorded() const {
        QFile file(record_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QString record_;
};

TEST_F(ContestPluginProgramTest, DeleteLastQsoBringsBackTheReceivedNumberNotTheGrabbedOne) {
    TfmContestNew& contest = OpenContestWindow();
    Type(contest, QStringLiteral("K1ABC"));
    QTRY_COMPARE_WITH_TIMEOUT(contest.Number.text(), QStringLiteral("MA"), 10000);
    Enter(contest);
    contest.Number.selectAll();
    Type(contest, QStringLiteral("111"));
    Enter(contest);
    ASSERT_EQ(LoggedCalls(), QStringList{QStringLiteral("K1ABC")});
    QTest::keyClick(contest.windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(contest.Callsign.text(), QStringLiteral("K1ABC"));
    QTRY_VERIFY(!window_->NewQSOPanel->FindPrefixTimer.isActive()); // the call analysis asks the plug-in
    EXPECT_EQ(contest.Number.text(), QStringLiteral("111"));
    EXPECT_TRUE(window_->NewQSOPanel->Reportrcvd.currentText().endsWith(QStringLiteral("111")));
}

TEST_F(ContestPluginProgramTest, ThePluginIsToldOfEverySavedContactAndReleasedOnClose) {
    TfmContestNew& contest = OpenContestWindow();
    ASSERT_TRUE(program_->Contest()->Plugins().IsLoaded());
    // The call analysis asks the plug-in for the number to expect.
    Type(contest, QStringLiteral("K1ABC"));
    QTRY_COMPARE_WITH_TIMEOUT(contest.Number.text(), QStringLiteral("MA"), 10000);
    EXPECT_TRUE(
        Recorded().contains(QStringLiteral("_GrabNumber K1ABC 14 SSB ") + adm_->CurrentLog.LogFileName));
    contest.EmptyQSOExecute();
    Type(contest, QStringLiteral("JA1XYZ"));
    Enter(contest);
    Type(contest, QStringLiteral("9"));
    Enter(contest);
    ASSERT_EQ(LoggedCalls(), QStringList{QStringLiteral("JA1XYZ")});
    const QStringList added = Recorded().filter(QStringLiteral("_AddQSO"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(added.first().startsWith(QStringLiteral("_AddQSO JA1XYZ 14 ")));
    contest.close();
    EXPECT_FALSE(program_->Contest()->Plugins().IsLoaded());
    EXPECT_EQ(Recorded().last(), QStringLiteral("_Release"));
}

} // namespace

namespace {

TEST_F(ContestProgramTest, TheChosenContestIsKeptWhenTheProgramEndsWithTheWindowOpen) {
    OpenContestWindow();
    StopProgram();
    TIni mainIni;
    EXPECT_EQ(mainIni.ReadString(QStringLiteral("Contest"), QStringLiteral("ContestCond"), QString()),
              QStringLiteral("Test Cup"));
}

} // namespace

namespace {

class ShippedContestTest : public ProgramFixture {};

TEST_F(ShippedContestTest, AFirstContestWorksAsShipped) {
    StartProgram();
    window_->NewQSOPanel->SetMode(QStringLiteral("CW"));
    QAction* item = MenuItem("ContestCWmodule1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    TfmContestNew* contest = program_->Contest()->ContestWindow();
    ASSERT_NE(contest, nullptr);
    EXPECT_EQ(contest->ContestCond.currentText(), ContestTableStore::GeneralContestName());
    for (const QPushButton& button : contest->Buttons)
        EXPECT_FALSE(button.text().trimmed().isEmpty()) << button.objectName().toStdString();
    EXPECT_EQ(contest->MacroText(1), QStringLiteral("CQ Test UA3AAA UA3AAA Test"));
    EXPECT_EQ(contest->ContestNumberText.text(), contest->RSTSent.currentText() + QStringLiteral(" 001"));
    QApplication::setActiveWindow(contest);
    ASSERT_TRUE(QTest::qWaitForWindowActive(contest, kEventWaitMs));
    for (const QChar c : QStringLiteral("DL1ABC"))
        QTest::keyClick(contest->windowHandle(), c.toLatin1());
    QTest::keyClick(contest->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(contest->SentMessages().endsWith(QStringLiteral("DL1ABC ") + contest->RSTSent.currentText() +
                                                 QStringLiteral(" 001|")))
        << contest->SentMessages().toStdString();
    contest->Keying().StopSending(); // F3 waits for the keyer
    QTRY_VERIFY_WITH_TIMEOUT(!contest->Keying().KeyerBusy(), 10000);
    QTest::keyClick(contest->windowHandle(), '9');
    QTest::keyClick(contest->windowHandle(), Qt::Key_Return);
    const std::optional<QsoRecord> saved = adm_->CurrentLogWriter().Read(contest->LastSavedKey());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->QSOReportSent, contest->RSTSent.currentText() + QStringLiteral(" 001"));
    EXPECT_EQ(saved->QSOReportRecived, contest->RSTrcvd.currentText() + QStringLiteral(" 9"));
    contest->Keying().StopSending();
}

} // namespace
