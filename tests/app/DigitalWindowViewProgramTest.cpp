// The digital-mode window's View items and what a transmission quiets, in the
// running program: the world map moves into the window's map panel and back,
// and the spot voice alerts go off when the window transmits.
#include "ProgramFixture.h"
#include "app/DigitalModeCommands.h"
#include "app/MainWindowArranger.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/transmit/DigitalTransmitter.h"
#include "digimode/window/DigitalMapPanel.h"
#include "digimode/window/TfmMMvari.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace {

class DigitalWindowViewProgramTest : public ProgramFixture {
protected:
    DigitalModeCommands& Commands() { return *window_->findChild<DigitalModeCommands*>(); }
    TfmMMvari* OpenDigitalWindow() {
        Commands().CreateEngine = [] { return std::make_unique<ScriptedEngine>(); };
        MenuItem("MMVari1")->trigger();
        TfmMMvari* digital = Commands().Window();
        if (digital) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(digital, kEventWaitMs));
        }
        return digital;
    }
};

// "Show the map of the world" takes the main window's globe into a square
// panel of the window and gives it back; closing the window gives it back
// whole, and the next window shows the map again from the stored check.
TEST_F(DigitalWindowViewProgramTest, TheWorldMapMovesIntoTheWindowAndBack) {
    StartProgram();
    QPointer<QWidget> globe = window_->Arranger().Map().Panel1;
    ASSERT_TRUE(globe);
    TfmMMvari* digital = OpenDigitalWindow();
    ASSERT_NE(digital, nullptr);
    auto* map = digital->findChild<DigitalMapPanel*>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Showmap1.text(), QStringLiteral("Show the map of the world"));
    EXPECT_TRUE(digital->View1.actions().contains(&map->Showmap1));
    EXPECT_FALSE(map->MapPnel->isVisible());

    map->Showmap1.trigger();
    QTRY_VERIFY(globe->parentWidget() == map->MapPnel);
    EXPECT_TRUE(window_->Arranger().MMvariVisible);
    EXPECT_TRUE(map->MapPnel->isVisible());
    QTRY_COMPARE(map->MapPnel->width(), map->MapPnel->height());
    EXPECT_EQ(window_->Arranger().Map().Globe->ScaleFactor(), 0.0) << "the square panel shows the whole map";

    map->Showmap1.trigger();
    QTRY_VERIFY(globe->parentWidget() != map->MapPnel);
    EXPECT_FALSE(window_->Arranger().MMvariVisible);
    EXPECT_FALSE(map->MapPnel->isVisible());

    map->Showmap1.trigger();
    QTRY_VERIFY(globe->parentWidget() == map->MapPnel);
    digital->close();
    QTRY_VERIFY(Commands().Window() == nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(globe) << "the globe went with the window";
    EXPECT_FALSE(window_->Arranger().MMvariVisible);

    digital = OpenDigitalWindow();
    ASSERT_NE(digital, nullptr);
    map = digital->findChild<DigitalMapPanel*>();
    EXPECT_TRUE(map->Showmap1.isChecked());
    QTRY_VERIFY(globe->parentWidget() == map->MapPnel);
    digital->close();
    QTRY_VERIFY(Commands().Window() == nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(globe);
}

// A transmission turns the cluster's voice and Morse spot alerts off: they would go out on the air.
TEST_F(DigitalWindowViewProgramTest, TransmittingTurnsTheSpotAlertsOff) {
    StartProgram();
    auto* cluster = window_->findChild<TelnetPanel2*>();
    ASSERT_NE(cluster, nullptr);
    cluster->cbTelnet_Voice_info.setChecked(true);
    cluster->cbTelnet_CWVoice_info.setChecked(true);
    TfmMMvari* digital = OpenDigitalWindow();
    ASSERT_NE(digital, nullptr);
    EXPECT_TRUE(cluster->cbTelnet_Voice_info.isChecked()) << "receiving leaves them on";
    QTest::mouseClick(Commands().Transmitter()->BtnTX, Qt::LeftButton);
    QTRY_VERIFY(!cluster->cbTelnet_Voice_info.isChecked());
    EXPECT_FALSE(cluster->cbTelnet_CWVoice_info.isChecked());
    digital->close();
}

} // namespace
