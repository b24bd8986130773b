#include "FakeModemInputLines.h"
#include "ProgramFixture.h"
#include "RigctldServer.h"
#include "core/BandTable.h"
#include "core/BandTableFile.h"
#include "app/NewQsoPanel.h"
#include "app/TerminationClose.h"
#include "platform/TerminationSignals.h"
#include "station/StationModule.h"
#include "station/lines/PttSwitch.h"
#include "station/rig/RigX.h"
#include "station/rig/TOmniRigX.h"
#include "station/rig/TfmOmniRig.h"
#include "station/ptt/TfmPTTsetup.h"
#include "station/rotator/TfmSoftwareforAntennaRotators.h"
#include "widgets/FormStorage.h"

#include <QApplication>
#include <QNetworkDatagram>
#include <QStatusBar>
#include <QTest>
#include <QUdpSocket>

#include <csignal>
#include <functional>

namespace {

class StationLinesProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        BeforeStart();
        StartProgram();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kEventWaitMs));
        pst_.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&pst_, &QUdpSocket::readyRead, [this] {
            while (pst_.hasPendingDatagrams())
                received_ << pst_.receiveDatagram().data();
        });
    }

    // What the data folder and the settings hold before the program starts.
    virtual void BeforeStart() {}

    // The rotator settings window answered with this address and PstRotator's port.
    void SetRotatorAddress(const QString& address) {
        dialogs_.modal = [this, address](QDialog& dialog) {
            auto& settings = dynamic_cast<TfmSoftwareforAntennaRotators&>(dialog);
            settings.eIP.setText(address);
            settings.ePort.setText(QString::number(pst_.localPort()));
            return int(QDialog::Accepted);
        };
        QAction* item = MenuItem("SoftwareforAntennaRotators1");
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // The call typed into the emptied call field, as the operator does.
    void EnterCall(const QString& call) {
        NewQsoPanel& panel = *window_->NewQSOPanel;
        panel.Calling.clear();
        QTest::mouseClick(&panel.Calling, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(QApplication::focusWidget(), &panel.Calling);
        for (const QChar c : call)
            QTest::keyClick(window_->windowHandle(), c.toLatin1());
    }

    QUdpSocket pst_;
    QList<QByteArray> received_;
};

} // namespace

// With the rotator link ticked, an entered call turns PstRotator: bearing,
// call, frequency and path, in that order, to the address set.
TEST_F(StationLinesProgramTest, AnalysedCallTurnsPstRotator) {
    SetRotatorAddress("127.0.0.1");
    QAction* use = MenuItem("USEAntennaRotators1");
    ASSERT_NE(use, nullptr);
    use->trigger();
    ASSERT_TRUE(use->isChecked());
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Band.setCurrentText("14");
    EXPECT_TRUE(program_->Station()->Rotator().Use());
    received_.clear();
    EnterCall("JA1ABC");
    // On a loaded machine a part of the call may be analysed while it is typed; the whole one follows.
    const QByteArray call("<PST><CALL>JA1ABC</CALL></PST>");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return received_.contains(call) && received_.size() >= received_.indexOf(call) + 3; }, 10000))
        << received_.size();
    const qsizetype at = received_.indexOf(call);
    ASSERT_GE(at, 1);
    EXPECT_TRUE(received_[at - 1].startsWith("<PST><AZIMUTH>")) << received_[at - 1].toStdString();
    EXPECT_TRUE(received_[at - 1].endsWith("</AZIMUTH></PST> "));
    EXPECT_EQ(received_[at + 1], QByteArray("<PST><FREQUENCY>1400000</FREQUENCY><RADIO>1</RADIO></PST>"));
    EXPECT_EQ(received_[at + 2], QByteArray("<PST><LP>0</LP></PST>"));
    EXPECT_TRUE(dialogs_.errors.isEmpty());
}

// An address that is no dotted IPv4 address is refused with a message, and
// nothing is broadcast.
TEST_F(StationLinesProgramTest, ANameForTheRotatorIsRefused) {
    SetRotatorAddress("rotator.local");
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains("rotator.local"));
    MenuItem("USEAntennaRotators1")->trigger();
    EnterCall("JA1ABC");
    QTRY_VERIFY(!window_->NewQSOPanel->FindPrefixTimer.isActive());
    SetRotatorAddress("127.0.0.1");
    EnterCall("VK2ABC");
    // On a loaded machine a part of the call may be analysed while it is typed; the whole one follows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return received_.contains(QByteArray("<PST><CALL>VK2ABC</CALL></PST>")); }, 10000));
    for (const QByteArray& message : received_)
        EXPECT_FALSE(message.contains("JA1ABC")) << "sent while the address was refused: " << message.toStdString();
}

// "PTT Setup" lists the ports without opening them, and what OK takes is
// stored where every keying window reads it and used by the PTT switch at once.
TEST_F(StationLinesProgramTest, PttSetupStoresAndApplies) {
    dialogs_.modal = [](QDialog& dialog) {
        auto& setup = dynamic_cast<TfmPTTsetup&>(dialog);
        EXPECT_EQ(setup.PTTport.currentText(), QString("NONE"));
        setup.PTTport.setCurrentText("Omni-rig Rig1");
        setup.cbPTT.setCurrentIndex(1);
        return int(QDialog::Accepted);
    };
    QAction* item = MenuItem("PTTSetup1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    FormStorage& storage = window_->FormStorage1();
    EXPECT_EQ(storage.ReadValue("MMvari1", "MMVARIstrPTTPort", "").toString(), QString("Omni-rig Rig1"));
    EXPECT_EQ(storage.ReadValue("TfmEditNewQso", "CWPTTLines", 0).toInt(), 1);
    EXPECT_EQ(storage.ReadValue("MMvari1", "MMVARIbPTTLinesRTS", 0).toInt(), 1);
    EXPECT_EQ(program_->Station()->Ptt().Settings().Port, QString("Omni-rig Rig1"));
}

// Without a printer port "PTT Setup" says why none is offered.
TEST_F(StationLinesProgramTest, PttSetupSaysWhyNoPrinterPortIsOffered) {
    for (const char* device : {"/dev/parport0", "/dev/parport1", "/dev/parport2"})
        if (QFile::exists(device))
            GTEST_SKIP() << "this computer has " << device;
    QString note;
    QStringList offered;
    dialogs_.modal = [&](QDialog& dialog) {
        auto& setup = dynamic_cast<TfmPTTsetup&>(dialog);
        note = setup.lbNoPrinterPort.isVisibleTo(&setup) ? setup.lbNoPrinterPort.text() : QString();
        for (int i = 0; i < setup.PTTport.count(); ++i)
            offered << setup.PTTport.itemText(i);
        return int(QDialog::Rejected);
    };
    MenuItem("PTTSetup1")->trigger();
    EXPECT_TRUE(offered.filter("LPT").isEmpty());
    EXPECT_TRUE(note.startsWith("No printer port is offered")) << note.toStdString();
    EXPECT_TRUE(note.contains("There is no printer port /dev/parport0")) << note.toStdString();
}

namespace {

// A band table whose 20 m row names an antenna the switch does not have.
class DamagedAntennaProgramTest : public StationLinesProgramTest {
protected:
    void BeforeStart() override {
        TBandTable bands;
        for (int row = 1; row <= TBandTable::RowCount; ++row)
            if (bands.Row(row).MhzText == QLatin1String("14")) {
                bands.Row(row).Telnet = 1;
                bands.Row(row).Antenna = 37;
            }
        WriteDataFile("BandsMapN.dat", BandTableFile::Encode(bands));
        FormStorage storage;
        storage.SaveValue("TfmEditNewQso", "UseAntenaSwitch", true);
    }
};

} // namespace

// An antenna outside the switch's eight lines is refused with a message when
// the band is selected, said once however often the band comes back.
TEST_F(DamagedAntennaProgramTest, ABandsDamagedAntennaIsRefusedWithAMessage) {
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Band.setCurrentText("7");
    panel.Band.setCurrentText("14");
    panel.Band.setCurrentText("7");
    panel.Band.setCurrentText("14");
    ASSERT_EQ(dialogs_.errors.size(), 1) << dialogs_.errors.join("\n").toStdString();
    EXPECT_TRUE(dialogs_.errors[0].contains("Antenna 37")) << dialogs_.errors[0].toStdString();
}

namespace {

class RigLinkProgramTest : public ProgramFixture {};

} // namespace

// A band picked while the rig hangs does nothing: the main window says so,
// not only the rig panel the operator may not be looking at.
TEST_F(RigLinkProgramTest, ACommandDroppedForAHungRigIsShownInTheMainWindow) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    StoreRigctldAsRig1(server.Address());
    StartProgram();
    TfmOmniRig& panel = program_->Station()->Panel();
    RigX& rig = program_->Station()->OmniRig().Rig1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, 10000));
    server.Freeze();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() != int(RigStatus::Online); }, 60000));
    panel.BandButtonClick(5);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window_->statusBar()->currentMessage().startsWith("Rig command dropped: "); }, 120000))
        << window_->statusBar()->currentMessage().toStdString();
    server.Thaw();
}

namespace {

// A way the operator or the session takes while an outside program keys the
// rig through the virtual port; endsProgram: main() ends after it.
struct KeyingWayOut {
    const char* what;
    std::function<void(FakeModemInputLines&)> out;
    bool endsProgram = false;
};

class VirtualPortWayOutTest : public RigLinkProgramTest {
protected:
    // Ends the program by a termination signal, handled as main() handles it.
    void Terminate(int signal) {
        TerminationSignals termination;
        TerminationClose close(termination, *window_, *window_);
        ASSERT_EQ(std::raise(signal), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }, 10000));
    }
    void Trigger(const char* item) {
        QAction* action = MenuItem(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }

    QStringList portLog_;
};

} // namespace

// However the program stops the virtual port keying Rig 1 (it ends by any way
// out, control is switched off, the other rig is chosen), Rig 1 goes back to
// receive: a transmitter left keyed is the worst fault a station program can have.
TEST_F(VirtualPortWayOutTest, TheRigThePortKeyedGoesBackToReceive) {
    const KeyingWayOut ways[] = {
        {"Exit", [this](FakeModemInputLines&) { Trigger("Close1"); }, true},
        {"SIGTERM", [this](FakeModemInputLines&) { Terminate(SIGTERM); }, true},
        {"SIGINT", [this](FakeModemInputLines&) { Terminate(SIGINT); }, true},
        {"SIGHUP", [this](FakeModemInputLines&) { Terminate(SIGHUP); }, true},
        {"Settings > Use transceiver control > None",
         [this](FakeModemInputLines& port) {
             Trigger("NoneCAT");
             emit port.CtsChanged(false);
         }},
        {"None, the line falls, Omni-Rig again",
         [this](FakeModemInputLines& port) {
             Trigger("NoneCAT");
             emit port.CtsChanged(false);
             Trigger("OmniRigCAT");
         }},
        {"Alt+1, then the line falls",
         [this](FakeModemInputLines& port) {
             QTest::keyClick(window_.get(), Qt::Key_1, Qt::AltModifier);
             EXPECT_FALSE(program_->Station()->Panel().cbRig.isChecked()) << "Rig 2 is not chosen";
             emit port.CtsChanged(false);
         }},
    };
    for (const KeyingWayOut& way : ways) {
        SCOPED_TRACE(way.what);
        RigctldServer server({"-P", "RIG"});
        ASSERT_TRUE(server.Start());
        // Control on, as a round before may have left it off.
        FormStorage().SaveValue("TfmEditNewQso", "OmniRigCAT_Checked", true);
        StartProgramWithRigOnline(server.Address());
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kEventWaitMs));
        TfmOmniRig& panel = program_->Station()->Panel();
        panel.cbRig.setChecked(true);
        auto lines = std::make_unique<FakeModemInputLines>(portLog_);
        FakeModemInputLines& port = *lines;
        panel.UseVirtualPortLines(std::move(lines));
        panel.cbPort.setEditText("/dev/ttyUSB1");
        panel.RSTCheckBox.setChecked(true);
        // Kept checked from the round before, it is chosen anew for this port.
        panel.USEVirtualport.setChecked(false);
        panel.USEVirtualport.setChecked(true);
        ASSERT_TRUE(port.IsOpen());
        emit port.CtsChanged(true);
        ASSERT_TRUE(server.WaitPtt("1"));

        way.out(port);
        if (way.endsProgram)
            StopProgram();
        EXPECT_TRUE(server.WaitPtt("0"));
        StopProgram();
    }
}
