// Outside programs drive the running log over a message bus of the test's
// own, with gdbus as the outside client.
#include "ProgramFixture.h"
#include "app/AutomationCommands.h"
#include "app/NewQsoPanel.h"
#include "data/sql/SqlExecutor.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Service = QStringLiteral("org.vornik.VORNIK_Zur3");

// A dbus-daemon of this test alone: no other program of the run owns the name on it.
class PrivateBus {
public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted() && QTest::qWaitFor([this] { return daemon_.canReadLine(); }, 15000))
            address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    }
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(QStringLiteral("test-bus"));
        daemon_.kill();
        daemon_.waitForFinished();
    }
    QString Address() const { return address_; }
    QDBusConnection Connection() const { return QDBusConnection::connectToBus(address_, QStringLiteral("test-bus")); }

    // gdbus on this bus; the log answers on this thread, so the wait keeps its events running.
    void Start(QProcess& gdbus, const QStringList& arguments) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        gdbus.setProcessEnvironment(env);
        gdbus.start(QStringLiteral("gdbus"), arguments);
    }
    struct Result {
        int ExitCode = -1;
        QString Output;
    };
    Result Call(const QString& path, const QString& method, const QStringList& arguments = {}) const {
        QProcess gdbus;
        Start(gdbus, QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), Service,
                                 QStringLiteral("--object-path"), path, QStringLiteral("--method"), method} +
                         arguments);
        if (!QTest::qWaitFor([&gdbus] { return gdbus.state() == QProcess::NotRunning; }, 15000))
            return {};
        return {gdbus.exitStatus() == QProcess::NormalExit ? gdbus.exitCode() : -1,
                QString::fromUtf8(gdbus.readAllStandardOutput() + gdbus.readAllStandardError()).trimmed()};
    }

private:
    QProcess daemon_;
    QString address_;
};

// A client listening to /Auto's signals, as a second program on the desktop would.
class Monitor {
public:
    explicit Monitor(const PrivateBus& bus) {
        bus.Start(process_, {QStringLiteral("monitor"), QStringLiteral("--session"), QStringLiteral("--dest"), Service,
                             QStringLiteral("--object-path"), QStringLiteral("/Auto")});
    }
    ~Monitor() {
        process_.kill();
        process_.waitForFinished();
    }
    QString Output() {
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_;
    }

private:
    QProcess process_;
    QString output_;
};

const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

class AutomationProgramTest : public ProgramFixture {
protected:
    void Publish() {
        ASSERT_FALSE(bus_.Address().isEmpty());
        ASSERT_NE(program_->Automation(), nullptr);
        ASSERT_TRUE(program_->Automation()->Publish(bus_.Connection()));
    }
    PrivateBus::Result Get(const QString& path, const QString& interfaceName, const QString& name) {
        return bus_.Call(path, Properties + ".Get", {interfaceName, name});
    }
    PrivateBus::Result Set(const QString& path, const QString& interfaceName, const QString& name,
                           const QString& value) {
        return bus_.Call(path, Properties + ".Set", {interfaceName, name, value});
    }

    PrivateBus bus_;
};

} // namespace

// Two listening clients see Refresh 1 once the call set over the bus is
// analysed and 0 once the saved entry is cleared; the call is stored as typed
// calls are.
TEST_F(AutomationProgramTest, CallSetAndSavedOverTheBusIsStoredAndBothClientsHearTheEntry) {
    StartProgram();
    Publish();
    Monitor first(bus_);
    Monitor second(bus_);
    for (Monitor* monitor : {&first, &second})
        ASSERT_TRUE(QTest::qWaitFor([monitor] { return monitor->Output().contains("is owned by"); }, 15000));

    const auto logName = Get("/Auto", Service + ".IAuto", "LogName");
    EXPECT_EQ(logName.Output, QStringLiteral("(<'%1'>,)").arg(adm_->CurrentLog.LogFileName.trimmed()));
    const auto set = Set("/QSO", Service + ".IQSO", "Callsign", "<'dl1abc'>");
    ASSERT_EQ(set.ExitCode, 0) << set.Output.toStdString();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    EXPECT_EQ(panel.Calling.text(), "DL1ABC");
    for (Monitor* monitor : {&first, &second})
        EXPECT_TRUE(QTest::qWaitFor([monitor] { return monitor->Output().contains("Refresh (1,)"); }, 15000))
            << monitor->Output().toStdString();
    // Once told, the client fills what the analysis left open.
    EXPECT_EQ(Set("/QSO", Service + ".IQSO", "Name", "<'Hans'>").ExitCode, 0);
    EXPECT_EQ(Get("/QSO", Service + ".IQSO", "Name").Output, "(<'Hans'>,)");

    const auto save = bus_.Call("/QSO", Service + ".IQSO.SaveQSO");
    ASSERT_EQ(save.ExitCode, 0) << save.Output.toStdString();
    QSqlQuery row = adm_->LogWorkQuery().Query(
        QStringLiteral("SELECT CallSign, OMName FROM \"%1\"").arg(adm_->CurrentLog.LogFileName.trimmed()));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "DL1ABC");
    EXPECT_EQ(row.value(1).toString(), "Hans");
    EXPECT_TRUE(panel.Calling.text().isEmpty());
    for (Monitor* monitor : {&first, &second}) {
        EXPECT_TRUE(QTest::qWaitFor([monitor] { return monitor->Output().contains("Refresh (0,)"); }, 15000))
            << monitor->Output().toStdString();
        const QString output = monitor->Output();
        EXPECT_LT(output.indexOf("Refresh (1,)"), output.indexOf("Refresh (0,)"));
    }
}

// Without a log the log's name is empty; a read of the write-only call and a
// value of the wrong type are error replies, and the rig's members are taken
// and change nothing.
TEST_F(AutomationProgramTest, WithoutALogTheNameIsEmptyAndMistakesAreErrorReplies) {
    dialogs_.answers.insert(QStringLiteral("Create new log?"), false);
    StartProgram();
    ASSERT_FALSE(window_->LogModel().IsOpen());
    Publish();

    EXPECT_EQ(Get("/Auto", Service + ".IAuto", "LogName").Output, "(<''>,)");
    const auto config = Get("/Auto", Service + ".IAuto", "LogConnection");
    EXPECT_TRUE(config.Output.contains("logs.mdb")) << config.Output.toStdString();
    EXPECT_EQ(Get("/Auto", Service + ".IAuto", "QSO").Output, "(<objectpath '/QSO'>,)");

    struct Mistake {
        const char* What;
        PrivateBus::Result Result;
    };
    const Mistake mistakes[] = {
        {"read of the write-only call", Get("/QSO", Service + ".IQSO", "Callsign")},
        {"a number for a text", Set("/QSO", Service + ".IQSO", "Name", "<42>")},
        {"an unknown member", bus_.Call("/QSO", Service + ".IQSO.Explode")},
        {"a read-only property", Set("/Auto", Service + ".IAuto", "LogName", "<'x'>")},
    };
    for (const Mistake& mistake : mistakes)
        EXPECT_NE(mistake.Result.ExitCode, 0) << mistake.What;

    EXPECT_EQ(Set("/Rig", Service + ".IRig", "Freq", "<int32 14074000>").ExitCode, 0);
    EXPECT_EQ(Set("/Rig", Service + ".IRig", "Mode", "<'CW'>").ExitCode, 0);
    EXPECT_EQ(bus_.Call("/Auto", Service + ".IAuto.Refresh", {"1"}).ExitCode, 0);
    EXPECT_TRUE(window_->isVisible());
}

// The developer mode keeps the entry's events quiet; a client's own Refresh still goes out.
TEST_F(AutomationProgramTest, DeveloperModeSendsNoEntryEvents) {
    StartProgram({QStringLiteral("vornik"), QStringLiteral("/wp")});
    ASSERT_TRUE(adm_->DeveloperMode);
    Publish();
    Monitor monitor(bus_);
    ASSERT_TRUE(QTest::qWaitFor([&monitor] { return monitor.Output().contains("is owned by"); }, 15000));
    ASSERT_EQ(Set("/QSO", Service + ".IQSO", "Callsign", "<'dl1abc'>").ExitCode, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->NewQSOPanel->FindPrefixTimer.isActive(); }, 15000));
    ASSERT_EQ(bus_.Call("/QSO", Service + ".IQSO.ClearQSO").ExitCode, 0);
    ASSERT_EQ(bus_.Call("/Auto", Service + ".IAuto.Refresh", {"7"}).ExitCode, 0);
    ASSERT_TRUE(QTest::qWaitFor([&monitor] { return monitor.Output().contains("Refresh (7,)"); }, 15000));
    EXPECT_FALSE(monitor.Output().contains("Refresh (1,)"));
    EXPECT_FALSE(monitor.Output().contains("Refresh (0,)"));
}

// A save the entry refuses, and a value its column cannot hold, are error
// replies naming the field; no box opens for them, nothing is stored, and
// while a box of the program waits for its operator the entry is not changed.
TEST_F(AutomationProgramTest, RefusedSavesAndOverlongValuesAreErrorRepliesAndOpenNoBox) {
    StartProgram();
    Publish();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    const QString table = adm_->CurrentLog.LogFileName.trimmed();
    auto rows = [&] {
        QSqlQuery count = adm_->LogWorkQuery().Query(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
        return count.next() ? count.value(0).toInt() : -1;
    };

    ASSERT_EQ(Set("/QSO", Service + ".IQSO", "Callsign", "<'dl1abc'>").ExitCode, 0);
    ASSERT_EQ(Set("/QSO", Service + ".IQSO", "RSTs", "<''>").ExitCode, 0);
    const auto refused = bus_.Call("/QSO", Service + ".IQSO.SaveQSO");
    EXPECT_NE(refused.ExitCode, 0);
    EXPECT_TRUE(refused.Output.contains("Report sent")) << refused.Output.toStdString();
    EXPECT_FALSE(refused.Output.contains("Timeout")) << refused.Output.toStdString();
    EXPECT_TRUE(dialogs_.shown.filter("Report sent").isEmpty()) << dialogs_.shown.join('\n').toStdString();
    EXPECT_EQ(rows(), 0);

    const auto overlong = Set("/QSO", Service + ".IQSO", "Callsign", "<'" + QString(100000, 'A') + "'>");
    EXPECT_NE(overlong.ExitCode, 0);
    EXPECT_TRUE(overlong.Output.contains("CallSign")) << overlong.Output.left(300).toStdString();
    EXPECT_EQ(panel.Calling.text(), "DL1ABC");
    EXPECT_NE(Set("/QSO", Service + ".IQSO", "Name", "<'" + QString(21, 'n') + "'>").ExitCode, 0);

    {
        QDialog box(window_.get());
        box.setModal(true);
        box.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &box);
        EXPECT_NE(Set("/QSO", Service + ".IQSO", "Name", "<'Hans'>").ExitCode, 0);
        EXPECT_NE(bus_.Call("/QSO", Service + ".IQSO.SaveQSO").ExitCode, 0);
        EXPECT_TRUE(panel.Name.text().isEmpty());
    }

    ASSERT_EQ(Set("/QSO", Service + ".IQSO", "RSTs", "<'599'>").ExitCode, 0);
    const auto saved = bus_.Call("/QSO", Service + ".IQSO.SaveQSO");
    EXPECT_EQ(saved.ExitCode, 0) << saved.Output.toStdString();
    EXPECT_EQ(rows(), 1);
    // Nothing left to save is no success either.
    EXPECT_NE(bus_.Call("/QSO", Service + ".IQSO.SaveQSO").ExitCode, 0);
    EXPECT_EQ(rows(), 1);
}
