/*
 * Runs the whole program against a LAN relay and checks what travels between it and a second
 * station. The fixture starts the relay, stores the group's secret and the connection settings,
 * starts the program and waits until both stations are answered; the tests then save, delete or
 * send contacts on one side and look at the log, the grid, the counter or the received lines on
 * the other. Messages arrive through the event loop, so the tests poll for an outcome instead of
 * reading it at once. Two tests start the program without joining, to check the menu items and the
 * making of a secret.
 */
#include "ProgramFixture.h"
#include "app/LanCommands.h"
#include "app/NewQsoPanel.h"
#include "core/CommaText.h"
#include "data/log/LanMessages.h"
#include "data/sql/SqlExecutor.h"
#include "data/settings/SecretStore.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/lan/LanClient.h"
#include "logbook/lan/LanGroupSecret.h"
#include "logbook/lan/LanRelay.h"
#include "logbook/lan/TfmSocketClient.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kSecret = QStringLiteral("field day group");

// The program in multi-user mode, joined at start-up to a relay of the test's
// own, and a second station of the test on the same relay.
class LanProgramTest : public ProgramFixture {
protected:
    // The order matters: the relay must listen before its port is known, and the secret and
    // settings must be stored before StartProgram, because the program joins during its start.
    void StartJoined() {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; Port() is read
        // afterwards for both stations.
        ASSERT_TRUE(relay_.Start(QHostAddress::LocalHost, 0));
        relay_.SetAdmitted({QStringLiteral("127.0.0.1")});
        SecretStore().Write(LanGroupSecret::StoreKey, kSecret);
        FormStorage storage;
        storage.SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("WorkinNET1_Checked"), true);
        storage.SaveValue(QStringLiteral("TfmSocketClient"), QStringLiteral("edHost_Text"), QStringLiteral("127.0.0.1"));
        storage.SaveValue(QStringLiteral("TfmSocketClient"), QStringLiteral("edPort_Text"), QString::number(relay_.Port()));
        StartProgram();
        lan_ = window_->findChild<LanCommands*>();
        ASSERT_NE(lan_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lan_->IsLanConnected(); }, 15000));
        other_.Toggle(QStringLiteral("127.0.0.1"), QString::number(relay_.Port()));
        // Two answers, one for the program and one for the test's station. Without this wait a
        // test could send before the other side has joined.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Answered() == 2; }, 15000));
    }

    // Counts the connections the relay has reported so far. Each matching line adds 1, and a later
    // disconnect takes nothing away.
    int Answered() const {
        int count = 0;
        for (const QString& line : events_)
            count += line.endsWith(QLatin1String(" - connected"));
        return count;
    }

    qint64 Rows(const QString& call) {
        // A table name cannot be a bound parameter, so it is put into the text, while the call
        // sign is bound.
        return adm_->LogWorkQuery()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CallSign = :c").arg(adm_->CurrentLog.LogFileName),
                    {{QStringLiteral("c"), call}})
            .toLongLong();
    }

    LanRelay relay_{[] { return kSecret; }};
    // The initializer connects the relay's event lines and then returns the empty list that
    // events_ starts with. It needs relay_ to be constructed already, so events_ must stay
    // declared after it; the relay is started later, in StartJoined, when the list exists.
    QStringList events_ = [this] {
        QObject::connect(&relay_, &LanRelay::EventLine, [this](const QString& line) { events_ << line; });
        return QStringList();
    }();
    LanClient other_{[] { return kSecret; }};
    LanCommands* lan_ = nullptr;
};

} // namespace

TEST_F(LanProgramTest, SavedAndDeletedContactsTravelBothWaysThroughTheRelay) {
    StartJoined();
    EXPECT_FALSE(lan_->Client()->isVisible()) << "the window shows only when it was shown at the last close";
    // Each entry of the spy is one LinesReceived signal, and its first argument is the list of
    // lines. heard[0][0] is therefore the whole first batch, not a single line.
    QSignalSpy heard(&other_, &LanClient::LinesReceived);

    // A contact saved here reaches the other station as one record.
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "DL1ABC");
    panel.SaveQsoExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 1; }, 15000));
    // The line is comma text: the kind of message first, then the log's name in capitals, then
    // Name=value fields. The call is looked up anywhere in the record, so the order of the other
    // fields is left open.
    const QStringList record = SplitCommaText(heard[0][0].toStringList().value(0));
    EXPECT_EQ(record.value(0), "record");
    EXPECT_EQ(record.value(1), "LogName=" + adm_->CurrentLog.LogName.toUpper());
    EXPECT_TRUE(record.contains("CallSign=DL1ABC"));

    // What the other station saves appears here once, however often it comes.
    QsoRecord theirs;
    theirs.CallSign = QStringLiteral("OK1XYZ");
    theirs.QSODate = QDate(2024, 5, 4);
    theirs.QSOTime = QStringLiteral("18:31");
    theirs.QSOBand = QStringLiteral("7.012");
    theirs.DigiBand = 7;
    theirs.QSOMode = QStringLiteral("CW");
    theirs.OMQTH = QStringLiteral("Praha, Czech Republic");
    QStringList items;
    BuildLanRecordMessage(LanRowOf(theirs), items, adm_->CurrentLog.LogName);
    other_.SendLines({CommaText(items)});
    other_.SendLines({CommaText(items)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows("OK1XYZ") == 1; }, 15000));
    // Two rows: the DL1ABC saved here and the OK1XYZ received.
    const int shown = window_->LogModel().rowCount();
    EXPECT_EQ(shown, 2) << "the received contact is in the log grid";

    // Its delete removes it here; this station's own delete message goes back once and changes nothing there.
    QStringList remove;
    BuildLanDeleteMessage(LanRowOf(theirs), remove, adm_->CurrentLog.LogName);
    other_.SendLines({CommaText(remove)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows("OK1XYZ") == 0; }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 15000));
    // The second batch must be a delete. Had the program sent the received record back, that
    // record would stand here instead.
    EXPECT_EQ(SplitCommaText(heard[1][0].toStringList().value(0)).value(0), "delete");
    EXPECT_EQ(Rows("DL1ABC"), 1);
}

TEST_F(LanProgramTest, TheMultiUserItemsAreReachableAndTheModeIsKept) {
    // Started without the multi-user setting, so the connections item is disabled until the mode
    // is switched on below.
    StartProgram();
    QAction* mode = MenuItem("WorkinNET1");
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(MenuItem("Server1"), nullptr);
    ASSERT_NE(MenuItem("ShowConnectionsLAN1"), nullptr);
    EXPECT_FALSE(MenuItem("ShowConnectionsLAN1")->isEnabled());
    mode->trigger();
    auto* lan = window_->findChild<LanCommands*>();
    ASSERT_NE(lan->Client(), nullptr);
    EXPECT_TRUE(lan->Client()->isVisible());
    EXPECT_TRUE(MenuItem("ShowConnectionsLAN1")->isEnabled());
    // The relay listens only with the group's secret.
    SecretStore().Write(LanGroupSecret::StoreKey, kSecret);
    // Stored before the server window is opened, so that the relay listens on a free port chosen
    // by the system.
    window_->FormStorage1().SaveValue(QStringLiteral("TfmServer"), QStringLiteral("ListenPort"), 0);
    MenuItem("Server1")->trigger();
    ASSERT_NE(lan->Server(), nullptr);
    EXPECT_TRUE(lan->Server()->Relay().IsListening());
    // The relay runs on its own thread; its event lines come to the window.
    EXPECT_NE(&lan->Server()->Relay().Thread(), QThread::currentThread());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return lan->Server()->MessageMemo.toPlainText().startsWith("Listening on port"); }, 10000))
        << lan->Server()->MessageMemo.toPlainText().toStdString();
    // Stopping the program comes first, so that the value read next is the one kept after the
    // close. The default is false, so a setting that was not stored fails the check.
    StopProgram();
    EXPECT_TRUE(FormStorage().ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("WorkinNET1_Checked"), false).toBool());
}

namespace {

// Contacts built here share date, band and mode and differ only in call and time.
QsoRecord Contact(const QString& call, const QString& time) {
    QsoRecord qso;
    qso.CallSign = call;
    qso.QSODate = QDate(2024, 5, 4);
    qso.QSOTime = time;
    qso.QSOBand = QStringLiteral("7.012");
    qso.DigiBand = 7;
    qso.QSOMode = QStringLiteral("CW");
    return qso;
}

} // namespace

// An Esc pressed before "Send to LAN" (one that closed a menu) is not meant
// for it; one pressed while it runs stops it, and the operator is told.
TEST_F(LanProgramTest, AnEarlierEscDoesNotStopSendToLanAndAStoppedSendSaysSo) {
    StartJoined();
    QSignalSpy heard(&other_, &LanClient::LinesReceived);
    // The spy is already listening, so the single batch expected below also shows that SaveShown
    // sends nothing to the LAN by itself.
    for (const char* call : {"DL1ABC", "OK1XYZ", "UA3AAA", "SP9ZZZ"}) {
        QsoRecord qso = Contact(QString::fromLatin1(call), QStringLiteral("18:31"));
        SaveShown(qso);
    }
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    window_->DBGrid1->selectAll();
    lan_->SendtoLAN1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 1; }, 15000));
    // The four selected rows travel as four lines of one batch, not as four messages.
    EXPECT_EQ(heard[0][0].toStringList().size(), 4);
    EXPECT_TRUE(dialogs_.shown.filter("stopped").isEmpty());

    // Esc in the progress window while the second row is reported.
    auto* bar = progress_->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    // The slot runs inside the bar's change of value, so the key arrives before SendtoLAN1Click
    // has returned. Pressed ahead of the call it would be an earlier Esc, which the first half of
    // the test shows to be ignored.
    QMetaObject::Connection pressEsc = QObject::connect(bar, &QProgressBar::valueChanged, [this](int value) {
        if (value == 1)
            QTest::keyClick(progress_.get(), Qt::Key_Escape);
    });
    window_->DBGrid1->selectAll();
    lan_->SendtoLAN1Click();
    // Disconnected at once, so that no later movement of the bar presses Esc again.
    QObject::disconnect(pressEsc);
    EXPECT_EQ(dialogs_.shown.filter("Send to LAN was stopped").size(), 1) << dialogs_.shown.join('\n').toStdString();
    // The absence of a message cannot be polled for, so a fixed time is given for one to arrive.
    // The count stays at the 1 of the first send: the rows gone through before the stop are not
    // sent either.
    QTest::qWait(200);
    EXPECT_EQ(heard.size(), 1);
}

// The count follows what other stations add while no row of the grid is picked.
TEST_F(LanProgramTest, TheCountFollowsReceivedQsosWithNoRowPicked) {
    StartJoined();
    // An invalid index leaves the grid without a current row.
    window_->DBGrid1->setCurrentIndex({});
    int expected = 0;
    for (const char* call : {"OK1XYZ", "SP5AAA"}) {
        QStringList items;
        BuildLanRecordMessage(LanRowOf(Contact(QString::fromLatin1(call), QStringLiteral("18:31"))), items,
                              adm_->CurrentLog.LogName);
        other_.SendLines({CommaText(items)});
        ++expected;
        // Each contact is waited for before the next is sent, so the label and the count are
        // checked at 1 and again at 2.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->LogModel().rowCount() == expected; }, 15000));
        // Only the end of the text is compared, its trailing blank included; what the label says
        // about the current row is left open.
        EXPECT_TRUE(window_->LRecordCountLabel->text().endsWith(QStringLiteral("Total %1 ").arg(expected)))
            << window_->LRecordCountLabel->text().toStdString();
        EXPECT_EQ(adm_->LogRecordCount, expected);
    }
}

// A delete from another station that empties the log leaves the count at nought.
TEST_F(LanProgramTest, TheCountFollowsAReceivedDeleteThatEmptiesTheLog) {
    StartJoined();
    const QsoRecord theirs = Contact(QStringLiteral("OK1XYZ"), QStringLiteral("18:31"));
    QStringList items;
    BuildLanRecordMessage(LanRowOf(theirs), items, adm_->CurrentLog.LogName);
    other_.SendLines({CommaText(items)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->LogModel().rowCount() == 1; }, 15000));
    // Makes the contact about to be deleted the current row, so the counter has to give up both
    // its row number and its total.
    window_->DBGrid1->GoFirst();
    QStringList remove;
    BuildLanDeleteMessage(LanRowOf(theirs), remove, adm_->CurrentLog.LogName);
    other_.SendLines({CommaText(remove)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->LogModel().rowCount() == 0; }, 15000));
    // The expected text comes from the model's own function for row 0 of 0, so the wording is not
    // repeated here.
    EXPECT_EQ(window_->LRecordCountLabel->text(), LogGridModel::RecordCounterText(0, 0));
    EXPECT_EQ(adm_->LogRecordCount, 0);
}

// "Generate" makes a long random secret, keeps it and shows it to be copied;
// it asks before it replaces a secret already there.
TEST_F(LanProgramTest, GenerateMakesAKeptSecretAndAsksBeforeReplacingOne) {
    StartProgram();
    MenuItem("WorkinNET1")->trigger();
    auto* lan = window_->findChild<LanCommands*>();
    ASSERT_NE(lan->Client(), nullptr);
    TfmSocketClient& client = *lan->Client();
    ASSERT_TRUE(client.edSecret.text().isEmpty());
    // Questions asked earlier stay in the list, so the checks below compare with this count.
    const qsizetype askedBefore = dialogs_.asked.size();
    client.btNewSecret.click();
    const QString made = client.edSecret.text();
    EXPECT_FALSE(LanGroupSecret::IsShort(made)) << made.toStdString();
    EXPECT_EQ(SecretStore().Read(LanGroupSecret::StoreKey), made);
    EXPECT_EQ(client.edSecret.echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialogs_.asked.size(), askedBefore) << "nothing to replace";

    client.btNewSecret.click();
    ASSERT_EQ(dialogs_.asked.size(), askedBefore + 1);
    const QString replaced = client.edSecret.text();
    // No answer was set for this question, yet the secret changed: the fixture takes an unset
    // answer as yes.
    EXPECT_NE(replaced, made);
    // Answers are keyed by the text of the question. Taking the text just asked avoids copying its
    // wording, and false makes the next click a refusal.
    dialogs_.answers.insert(dialogs_.asked.last(), false);
    client.btNewSecret.click();
    EXPECT_EQ(client.edSecret.text(), replaced) << "a refused replacement keeps the secret";
    EXPECT_EQ(SecretStore().Read(LanGroupSecret::StoreKey), replaced);
    // Hidden, the window masks it again.
    client.close();
    EXPECT_EQ(client.edSecret.echoMode(), QLineEdit::Password);
}
