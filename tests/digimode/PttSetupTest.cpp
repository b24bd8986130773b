/*
 * Drives the digital-mode PTT setup dialog from code and checks what it leaves in the settings
 * store, in the engine and on the printer-port lines. A fake host takes the operator's place:
 * instead of showing the dialog it hands it to a function that sets the controls and returns the
 * dialog's result. The remaining tests cover the list of ports offered there, its marks for free
 * ports, and that building it opens no tty. That last check needs a second process: the test
 * program runs itself under strace, with an environment variable switching on a test that is
 * otherwise skipped.
 */
#include "../station/FakeLines.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/transmit/PttPortList.h"
#include "digimode/transmit/TfmMMvariPTTSetup.h"
#include "station/lines/PttSwitch.h"
#include "station/ptt/TfmPTTsetup.h"
#include "widgets/FormStorage.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Records the calls the dialog makes on its host in Actions, in order, so a test can compare the
// whole sequence. User must be set before the dialog runs, because ExecModal calls it
// unconditionally and an empty std::function throws.
class FakeSetupHost : public PttSetupHost {
public:
    std::function<int(TfmMMvariPTTSetup&)> User;
    QStringList Actions;

    void PrepareForSetup() override { Actions << "prepare"; }
    bool IfCwType() const override { return CwType; }
    QString RxWindowFontName() const override { return "Courier New"; }
    int RxWindowFontSize() const override { return 10; }
    QColor TxWindowColor() const override { return Qt::white; }
    void ResetView() override { Actions << "ResetView"; }
    void ClearRXwindow() override { Actions << "ClearRXwindow"; }
    void ApplyWindowFont(const QString& name, int size) override {
        Actions << QStringLiteral("font %1 %2").arg(name).arg(size);
    }
    void HideAllChannels() override { Actions << "HideAllChannels"; }
    // The cast is unchecked and holds only as long as this host is given to TfmMMvariPTTSetup
    // alone.
    int ExecModal(QDialog& dialog) override { return User(static_cast<TfmMMvariPTTSetup&>(dialog)); }

    bool CwType = false;
};

// The order of the members matters: storage_ needs the path from folder_, lpt_ comes from fake_,
// and lines_ uses *lpt_ and serial_. Members are built from top to bottom and destroyed in
// reverse, so none of these may move below its user.
class PttSetupTest : public ::testing::Test {
protected:
    // Gives true when the user function accepts the dialog and false when it rejects it; an
    // exception thrown by that function comes out to the caller.
    bool Run(std::function<int(TfmMMvariPTTSetup&)> user) {
        host_.User = std::move(user);
        return TfmMMvariPTTSetup::Run(engine_, storage_, lines_, ports_, host_, nullptr);
    }
    // A key that was never written reads as "-", which keeps it apart from one stored as an empty
    // string.
    QString Stored(const QString& key, const char* window = "MMvari1") {
        return storage_.ReadValue(window, key, QString("-")).toString();
    }

    QTemporaryDir folder_;
    FormStorage storage_{folder_.filePath("registry.ini")};
    ScriptedEngine engine_;
    FakeLptPorts fake_;
    std::unique_ptr<TLptPortConnection> lpt_ = fake_.Connect();
    FakeSerialLog serial_;
    PttSwitch lines_{*lpt_, [this](const QString& device, QString*) -> std::unique_ptr<SerialLines> {
                         return std::make_unique<FakeSerialLines>(device, serial_);
                     }};
    QStringList ports_{"NONE", "Omni-rig Rig1", "/dev/ttyS0*", "/dev/ttyS2*", "/dev/ttyUSB0", "LPT1"};
    FakeSetupHost host_;
};

TEST_F(PttSetupTest, OkStoresAndHandsThePortToTheEngine) {
    struct Case {
        const char* what;
        QString chosen;
        bool fsk;
        int pins;
        QString stored;
        QString engine;
        QString rts, dtr;
        bool pinsEnabled;
    };
    // The pins column is the index chosen in cbPTT: 0 keys neither line, 1 keys RTS and 2 keys
    // DTR. The port is stored without its star in each case, while the engine gets a port name
    // only for a serial port without FSK; Omni-rig and LPT1 reach it as NONE.
    const Case cases[] = {
        {"a free serial port loses its mark", "/dev/ttyS2*", false, 2, "/dev/ttyS2", "/dev/ttyS2", "0", "1", true},
        {"FSK: the outside library keys", "/dev/ttyS2*", true, 1, "/dev/ttyS2", "EXTFSK", "1", "0", true},
        {"typed Rig2", "Omni-rig Rig2", false, 0, "Omni-rig Rig2", "NONE", "0", "0", true},
        {"a printer port", "LPT1", false, 1, "LPT1", "NONE", "1", "0", false},
    };
    // The rounds share one store and one engine, each overwriting the last. The printer port has
    // to stay the final case, because the KEY checks after the loop work on the settings it
    // leaves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool pinsEnabled = false;
        ASSERT_TRUE(Run([&](TfmMMvariPTTSetup& dialog) {
            dialog.PTTport.setCurrentText(c.chosen);
            // Read right after the port is chosen, since that choice is what enables or disables
            // cbPTT. For LPT1 it is disabled, yet setting its index from code still works, so
            // index 1 is stored there too.
            pinsEnabled = dialog.cbPTT.isEnabled();
            dialog.cbFSK.setChecked(c.fsk);
            dialog.cbPTT.setCurrentIndex(c.pins);
            dialog.LPT_KEY.setCurrentIndex(3);
            dialog.AUTOCQTime.setValue(7);
            return QDialog::Accepted;
        }));
        EXPECT_EQ(pinsEnabled, c.pinsEnabled);
        EXPECT_EQ(Stored("MMVARIstrPTTPort"), c.stored);
        EXPECT_EQ(engine_.strPTTPort(), c.engine);
        EXPECT_EQ(Stored("MMVARIbPTTLinesRTS"), c.rts);
        EXPECT_EQ(Stored("MMVARIbPTTLinesDTR"), c.dtr);
        EXPECT_EQ(Stored("CWPTTLines", "TfmEditNewQso"), QString::number(c.pins));
        EXPECT_EQ(engine_.PTTLine(0), c.rts.toInt());
        EXPECT_EQ(engine_.PTTLine(1), c.dtr.toInt());
        EXPECT_EQ(Stored("COMFSK"), c.fsk ? "True" : "False");
        EXPECT_EQ(Stored("AUTOCQTime"), "7");
        EXPECT_TRUE(engine_.bActive());
    }
    // On the printer port, "KEY:" D2 (pin 4) is stored as 3 and keys data bit value 4.
    EXPECT_EQ(Stored("LPT_KEY", "TfmEditNewQso"), "3");
    // No Apply is called here: accepting the dialog must itself have put the new settings into
    // lines_.
    lines_.SetKey(true);
    EXPECT_EQ(fake_.Ports[0].Value[0], 4);
    lines_.SetKey(false);
    EXPECT_EQ(fake_.Ports[0].Value[0], 0);
}

// Cancel stores nothing; Cancel and a failure while storing alike leave the
// engine running, the PTT port closed and the printer-port PTT released.
TEST_F(PttSetupTest, CancelOrAFailureStillRestartsAndReleases) {
    storage_.SaveValue("MMvari1", "MMVARIstrPTTPort", "LPT1");
    storage_.SaveValue("TfmEditNewQso", "LPT_PTT", 1);
    // Puts the stored settings into force before the dialog opens; with LPT_PTT at 1, raising PTT
    // sets the port's value to 1.
    lines_.Apply(PttSettings::Read(storage_));
    host_.CwType = true;
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failure" : "cancel");
        // Each round starts with PTT raised and the engine stopped, so the released port and the
        // running engine found afterwards must be the work of Run.
        lines_.SetPtt(true);
        ASSERT_EQ(fake_.Ports[0].Value[0], 1);
        engine_.SetbActive(false);
        host_.Actions.clear();
        auto user = [&](TfmMMvariPTTSetup& dialog) -> int {
            EXPECT_FALSE(dialog.cbKey.isEnabled()) << "the outside keyer owns the key";
            EXPECT_TRUE(dialog.GroupBox3.isEnabled());
            // A changed port makes the later look at the store meaningful: had anything been
            // saved, it would no longer read LPT1.
            dialog.PTTport.setCurrentText("/dev/ttyS0*");
            // The exception passes through ExecModal into Run, so the engine must be restarted and
            // PTT released while the stack unwinds as well.
            if (fail)
                throw std::runtime_error("settings store failed");
            return QDialog::Rejected;
        };
        if (fail)
            EXPECT_THROW(Run(user), std::runtime_error);
        else
            EXPECT_FALSE(Run(user));
        EXPECT_EQ(Stored("MMVARIstrPTTPort"), "LPT1");
        EXPECT_TRUE(engine_.bActive());
        EXPECT_EQ(fake_.Ports[0].Value[0], 0) << "the printer port's PTT is released";
        EXPECT_EQ(host_.Actions, (QStringList{"prepare", "HideAllChannels"}));
    }
}

TEST(PttPortList, MarksFreePortsAndListsPresentPrinterPorts) {
    QTemporaryDir locks;
    // A port counts as taken when a file named LCK.. plus the device name lies in the lock folder.
    // The file here is empty, so its presence is enough: ttyUSB0 gets no star and ttyS0 does.
    QFile lock(locks.filePath("LCK..ttyUSB0"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    const QStringList items =
        PttPortList::Items({"/dev/ttyS0", "/dev/ttyUSB0"}, locks.path(), [](int n) { return n == 2; });
    EXPECT_EQ(items, (QStringList{"NONE", "Omni-rig Rig1", "/dev/ttyS0*", "/dev/ttyUSB0", "LPT2"}));
    EXPECT_EQ(PttPortList::StoredPort("/dev/ttyS0*"), "/dev/ttyS0");
}

// Run by the next test under strace only: lists the system's ports.
TEST(PttPortList, ListOnlyUnderStrace) {
    if (qEnvironmentVariableIsEmpty("VORNIK_LIST_PORTS_ONLY"))
        GTEST_SKIP() << "run under strace by NeverOpensATty";
    const QStringList items = PttPortList::Items(TfmPTTsetup::SerialDevices(), PttPortList::LockDir(), {});
    // The parent process looks for this "ports:" text to know that the list was really built.
    std::printf("ports: %s\n", qPrintable(items.join(' ')));
}

// Opening a tty raises DTR and RTS, which may key a transmitter: building
// the list must never open one.
TEST(PttPortList, NeverOpensATty) {
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    QTemporaryDir folder;
    const QString trace = folder.filePath("trace");
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VORNIK_LIST_PORTS_ONLY", "1");
    run.setProcessEnvironment(environment);
    // -f follows the threads and children too, and -o keeps the trace out of the program's own
    // output. The filter makes the child run just the listing test; without it the child would
    // start strace again.
    run.start(strace, {"-f", "-e", "trace=open,openat,openat2", "-o", trace, QCoreApplication::applicationFilePath(),
                       "--gtest_filter=PttPortList.ListOnlyUnderStrace"});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    // A failure without the listing means that strace itself could not work, for instance where
    // tracing is forbidden, and says nothing about the port list.
    if (run.exitCode() != 0 && !out.contains("ports:"))
        GTEST_SKIP() << "strace cannot trace here: " << qPrintable(QString::fromLocal8Bit(run.readAllStandardError()));
    // Without this check a child that built no list would leave a trace free of ttys and the test
    // would pass for nothing.
    ASSERT_TRUE(out.contains("ports: NONE Omni-rig Rig1")) << out.toStdString();
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
    QStringList opened;
    for (const QString& line : lines)
        if (line.contains("\"/dev/tty"))
            opened << line;
    EXPECT_TRUE(opened.isEmpty()) << opened.join('\n').toStdString();
}

} // namespace
