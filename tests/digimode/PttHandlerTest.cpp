#include "../station/FakeLines.h"
#include "RigctldServer.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/transmit/PttHandler.h"
#include "station/lines/PttSwitch.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigX.h"
#include "widgets/FormStorage.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr int kPttWaitMs = 10000;

// The digital window's PTT handler over the station-lines test double and a
// rig served by rigctld, as the rig panel's chosen rig.
class PttHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Start());
        rig_.Start(RigSettings{.Model = NetRigctlModel(), .Port = server_.Address(), .SerialSpeed = 0,
                               .PollIntervalMs = 200, .PttType = {}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig_.Status() == int(RigStatus::Online); }, kPttWaitMs));
        handler_.CatActive = [&] { return cat_; };
        handler_.RigModeActive = [&] { return rigMode_; };
        handler_.SetIcomPower = [&](int power) {
            powers_ << power;
            if (failPower_)
                throw std::runtime_error("rig refused the power");
        };
        handler_.SetRigParam = [&](int param) { rig_.SetTx(param); };
        handler_.AppendPendingRx = [&](const QString& text) { rxText_ += text; };
        handler_.NowUtc = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0, 5), Qt::UTC); };
        storage_.SaveValue("MMvari1", "RFPower", 200);
        storage_.SaveValue("TfmEditNewQso", "RFPowerCW_SSB", 100);
    }
    void TearDown() override { rig_.Stop(); }

    void Store(const QString& port) {
        storage_.SaveValue("MMvari1", "MMVARIstrPTTPort", port);
        PttSettings settings = PttSettings::Read(storage_);
        settings.CwPttLines = PttSettings::RtsLine;
        settings.Lpt.Ptt = 3;
        lines_.Apply(settings);
    }

    RigctldServer server_{{"-P", "RIG"}};
    RigX rig_{1};
    QTemporaryDir folder_;
    FormStorage storage_{folder_.filePath("registry.ini")};
    ScriptedEngine engine_;
    FakeLptPorts fake_;
    std::unique_ptr<TLptPortConnection> lpt_ = fake_.Connect();
    FakeSerialLog serial_;
    PttSwitch lines_{*lpt_, [this](const QString& device, QString*) -> std::unique_ptr<SerialLines> {
                         return std::make_unique<FakeSerialLines>(device, serial_);
                     }};
    PttHandler handler_{engine_, storage_, lines_};
    bool cat_ = true;
    bool rigMode_ = false;
    bool failPower_ = false;
    QList<int> powers_;
    QString rxText_;
};

TEST_F(PttHandlerTest, RoutesByTheStoredPort) {
    struct Case {
        const char* what;
        QString port;
        QString enginePort;
        bool fsk;
        bool cat;
        bool rigKeyed;
        QStringList serial;
        quint8 lptData;
    };
    const Case cases[] = {
        {"Rig2 keys the panel's chosen rig", "Omni-rig Rig2", "NONE", false, true, true, {}, 0},
        {"Rig1 with CAT off keys nothing", "Omni-rig Rig1", "NONE", false, false, false, {}, 0},
        {"a serial port in FSK", "/dev/ttyUSB0", "EXTFSK", true, true, false, {"open /dev/ttyUSB0", "RTS on"}, 0},
        {"a serial port the engine keys itself", "/dev/ttyUSB0", "/dev/ttyUSB0", false, true, false, {}, 0},
        {"a printer port: D2 (pin 4)", "LPT1", "NONE", false, true, false, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serial_.Events.clear();
        Store(c.port);
        engine_.SetstrPTTPort(c.enginePort);
        storage_.SaveValue("MMvari1", "COMFSK", c.fsk);
        storage_.SaveValue("MMvari1", "UsePttPortInFsk", c.fsk);
        cat_ = c.cat;
        handler_.MMVARIPTT(1);
        if (c.rigKeyed) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return rig_.Tx() == OmniRigParam::TX; }, kPttWaitMs));
        }
        EXPECT_EQ(serial_.Events, c.serial);
        EXPECT_EQ(fake_.Ports[0].Value[0], c.lptData);
        handler_.MMVARIPTT(0);
        EXPECT_EQ(fake_.Ports[0].Value[0], 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rig_.Tx() == OmniRigParam::RX; }, kPttWaitMs));
    }
    // The power goes with every switch while CAT is on, never without.
    EXPECT_EQ(powers_, (QList<int>{200, 200, 200, 200, 200, 200, 200, 200}));
}

TEST_F(PttHandlerTest, PowerByModeStampsAndShieldedSteps) {
    Store("LPT1");
    storage_.SaveValue("MMvari1", "SaveToRxLog", true);
    rigMode_ = true;
    failPower_ = true;
    handler_.MMVARIPTT(1);
    EXPECT_EQ(powers_, QList<int>{100}) << "SSB, CW and FM take the rig modes' power";
    EXPECT_EQ(fake_.Ports[0].Value[0], 4) << "a failing power step does not stop the printer port";
    handler_.MMVARIPTT(0);
    EXPECT_EQ(rxText_, "\r\n[TX 15.12.2026 10:00:05]\r\n[RX 15.12.2026 10:00:05]\r\n");

    storage_.SaveValue("MMvari1", "SaveToRxLog", false);
    cat_ = false;
    handler_.MMVARIPTT(1);
    EXPECT_EQ(powers_.size(), 2) << "without CAT no power is sent";
    EXPECT_EQ(fake_.Ports[0].Value[0], 0) << "nor printer-port lines switched";
    EXPECT_EQ(rxText_.count("[TX"), 1);
}

} // namespace
