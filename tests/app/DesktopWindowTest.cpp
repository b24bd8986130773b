// The main window on the desktop: the interface modes and their stored
// positions, the map area, the hot-key window, the outside-program socket and
// the tray, on a window without data module (nothing here needs a log).

#include "app/CwTypeMessage.h"
#include "app/GlobalHotKeys.h"
#include "app/HotKeyRules.h"
#include "app/LayoutMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/MainWindowDesktop.h"
#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmGridPanelForm.h"
#include "app/TfmSetHotKey.h"
#include "app/TfmSyncNetTime.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "core/MapProjection.h"
#include "core/StepRegistry.h"
#include "logbook/grid/LogGridView.h"
#include "platform/OutsideMessageServer.h"
#include "widgets/FormStorage.h"

#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLocalSocket>
#include <QNetworkDatagram>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QUdpSocket>
#include <QtEndian>

using PanelPlacement::InterfaceMode;

namespace {

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowServices services;
        services.Dialogs = &dialogs_;
        window_ = std::make_unique<TfmEditNewQso>(services);
        // A screen with room for every window, whatever screen the test runs on.
        window_->Arranger().AvailableArea = [] { return QRect(0, 0, 1920, 1200); };
    }
    void TearDown() override { window_.reset(); }

    // Shown without the deferred start-up, which needs a data module.
    void Show() {
        window_->show();
        window_->StartTimer.stop();
    }

    void Choose(InterfaceMode mode) {
        LayoutMenuItems& items = window_->Arranger().Items();
        items.Action(PanelPlacement::ManyWindows).setChecked(mode == InterfaceMode::ManyWindows);
        items.Action(PanelPlacement::Standard).setChecked(mode == InterfaceMode::Standard);
        window_->ArrangeLayout();
    }

    // Moves made by the operator, once the layout's own have settled: the
    // settling time is over, and its end is taken before the moves, however
    // late the loop came round.
    void OperatorMoves(const QPoint& where, const QSize& size) {
        QTest::qWait(600);
        QCoreApplication::processEvents();
        window_->move(where);
        window_->resize(size);
        QCoreApplication::processEvents();
    }

    int Stored(const char* name) const {
        return window_->FormStorage1().ReadValue("TfmEditNewQso", QLatin1String(name), 0).toInt();
    }

    TestEnvironment env_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TfmEditNewQso> window_;
};

} // namespace

TEST_F(DesktopWindowTest, EachInterfacePutsTheLogAreaItsOwnWay) {
    Show();
    MainWindowArranger& arranger = window_->Arranger();
    Choose(InterfaceMode::Standard);
    EXPECT_EQ(arranger.GridPanel->parentWidget(), arranger.Panel3);
    EXPECT_EQ(window_->minimumWidth(), window_->maximumWidth()) << "the width is fixed";
    EXPECT_FALSE(window_->PageControl1->isTabVisible(1)) << "previous contacts under the log, not in a tab";
    EXPECT_EQ(arranger.PreviouscontactPanel->parentWidget(), arranger.LogDopPanel);

    Choose(InterfaceMode::NonStandard);
    EXPECT_EQ(arranger.GridPanel->parentWidget(), arranger.LogPanelNew);
    EXPECT_TRUE(arranger.LogPanelNew->isVisible());
    EXPECT_LT(window_->minimumWidth(), window_->maximumWidth());

    Choose(InterfaceMode::ManyWindows);
    ASSERT_NE(arranger.GridPanelForm(), nullptr);
    EXPECT_EQ(arranger.GridPanel->parentWidget(), arranger.GridPanelForm()->GridPanel2);
    EXPECT_TRUE(arranger.GridPanelForm()->isVisible());
    EXPECT_FALSE(arranger.Items().Action(PanelPlacement::Standard).isEnabled());

    // Back to the standard interface: the "Log" window closes and every panel is home.
    Choose(InterfaceMode::Standard);
    QCoreApplication::processEvents();
    EXPECT_EQ(arranger.GridPanelForm(), nullptr);
    EXPECT_EQ(arranger.GridPanel->parentWidget(), arranger.Panel3);
    EXPECT_TRUE(window_->DBGrid1->isVisibleTo(window_.get()));
}

TEST_F(DesktopWindowTest, PositionsAreStoredPerInterfaceAndComeBack) {
    Show();
    Choose(InterfaceMode::NonStandard);
    EXPECT_EQ(window_->pos(), QPoint(0, 0)) << "never stored: the screen's top-left corner";
    EXPECT_EQ(Stored("ConstraintsLeftNoStOld"), 0) << "the layout's own moves are not stored";
    OperatorMoves(QPoint(120, 80), QSize(1600, 700));
    EXPECT_EQ(Stored("ConstraintsLeftNoStOld"), 120);
    EXPECT_EQ(Stored("ConstraintsTopNoStOld"), 80);
    EXPECT_EQ(Stored("ConstraintsWidthNoStOld"), 1600);

    Choose(InterfaceMode::ManyWindows);
    OperatorMoves(QPoint(40, 30), window_->size());
    EXPECT_EQ(Stored("ConstraintsLeftNoSt2"), 40);
    EXPECT_EQ(Stored("ConstraintsLeftNoStOld"), 120) << "the other interface keeps its own";
    TfmGridPanelForm* log = window_->Arranger().GridPanelForm();
    ASSERT_NE(log, nullptr);
    log->move(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(Stored("LogFormLeftNoSt2"), 300);

    Choose(InterfaceMode::NonStandard);
    EXPECT_EQ(window_->pos(), QPoint(120, 80));
    EXPECT_EQ(window_->width(), 1600);
    Choose(InterfaceMode::ManyWindows);
    EXPECT_EQ(window_->pos(), QPoint(40, 30));
    EXPECT_EQ(window_->Arranger().GridPanelForm()->pos(), QPoint(300, 200));
}

TEST_F(DesktopWindowTest, AFailedLayoutStillReleasesTheWindow) {
    Show();
    window_->Arranger().PlaceBandMaster = [] { throw std::runtime_error("band map failed"); };
    EXPECT_THROW(window_->ArrangeLayout(), std::runtime_error);
    EXPECT_FALSE(window_->FLayoutBusy) << "positions are stored again after the error";
    EXPECT_TRUE(window_->PageControl1->isVisible());
    window_->ArrangeLayoutReported();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_EQ(dialogs_.errors.first(), "band map failed");
}

TEST_F(DesktopWindowTest, ClosingTheLogWindowKeepsTheLog) {
    Show();
    Choose(InterfaceMode::ManyWindows);
    QPointer<LogGridView> grid = window_->DBGrid1;
    window_->Arranger().GridPanelForm()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(grid.isNull()) << "the grid is the main window's, not the Log window's";
    EXPECT_EQ(window_->Arranger().GridPanel->parentWidget(), window_->Arranger().Panel3);
}

TEST_F(DesktopWindowTest, MapBarZoomsAndStoresTheGlobe) {
    Show();
    MainWindowArranger& arranger = window_->Arranger();
    arranger.Items().Action(PanelPlacement::ShowWorldMap).setChecked(true);
    Choose(InterfaceMode::NonStandard);
    EXPECT_EQ(arranger.Map().Panel1->parentWidget(), arranger.FinToMapPanel);
    EXPECT_TRUE(arranger.FinToMapPanel->isVisible());
    arranger.GlobeProjectionType->setChecked(true);
    arranger.MapPanelHeight->setChecked(false);
    arranger.GlobeProjectionTypeClick();
    const double start = arranger.Map().Globe->ScaleFactor();
    EXPECT_DOUBLE_EQ(start, MapProjection::DefaultZoom);
    arranger.SpinButton1Up->click();
    EXPECT_DOUBLE_EQ(arranger.Map().Globe->ScaleFactor(), start / 10 * 11);
    EXPECT_DOUBLE_EQ(arranger.Map().StoredScaleFactor(), start / 10 * 11) << "kept for the next run";
    arranger.SpinButton1Down->click();
    EXPECT_NEAR(arranger.Map().Globe->ScaleFactor(), start, 1e-18);

    // The map in its own window: bar and area go, "Find on Map" is disabled.
    arranger.Items().Action(PanelPlacement::Map1).trigger();
    EXPECT_TRUE(arranger.Map().isVisible());
    EXPECT_EQ(arranger.Map().Panel1->parentWidget(), &arranger.Map());
    EXPECT_FALSE(arranger.MapPanel->isVisible());
    EXPECT_FALSE(arranger.FindonMap->isEnabled());
}

TEST_F(DesktopWindowTest, LayoutItemsPersist) {
    window_->Arranger().Items().Action(PanelPlacement::ManyWindows).trigger();
    window_->Arranger().Items().Action(PanelPlacement::InLogNone).trigger();
    window_.reset();
    MainWindowServices services;
    services.Dialogs = &dialogs_;
    window_ = std::make_unique<TfmEditNewQso>(services);
    EXPECT_TRUE(window_->Arranger().Items().Action(PanelPlacement::ManyWindows).isChecked());
    EXPECT_TRUE(window_->Arranger().Items().Action(PanelPlacement::InLogNone).isChecked());
    EXPECT_FALSE(window_->Arranger().Items().Action(PanelPlacement::InLogPrevious).isChecked());
}

TEST(HotKeyRules, RefusedModifierSets) {
    using HotKeyRules::Row;
    struct Case {
        Row row;
        QKeyCombination key;
        bool refused;
    };
    const Case cases[] = {
        {Row::SaveQso, QKeyCombination(Qt::Key_F5), true},
        {Row::SaveQso, QKeyCombination(Qt::AltModifier, Qt::Key_S), false},
        {Row::SaveQso, QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_S), true},
        {Row::EmptyQso, QKeyCombination(Qt::Key_NumLock), false},
        {Row::EmptyQso, QKeyCombination(Qt::ControlModifier, Qt::Key_F12), false},
        {Row::EmptyQso, QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_E), true},
        {Row::ChangeRig, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_1), true},
        {Row::ChangeRig,
         QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::Key_1), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotKeyRules::Refused(c.row, c.key), c.refused)
            << QKeySequence(c.key).toString().toStdString();
        const QKeyCombination kept = HotKeyRules::Accepted(c.row, c.key);
        EXPECT_EQ(kept, c.refused ? QKeyCombination(Qt::AltModifier, c.key.key()) : c.key);
    }
    EXPECT_EQ(HotKeyRules::SingleModifier(QKeySequence(Qt::CTRL | Qt::Key_F12)), Qt::ControlModifier);
    EXPECT_FALSE(HotKeyRules::SingleModifier(QKeySequence(Qt::Key_NumLock)));
    EXPECT_FALSE(HotKeyRules::SingleModifier(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)));
}

TEST_F(DesktopWindowTest, HotKeyWindowEditsAndRefuses) {
    StepRegistry steps;
    MainWindowDesktop desktop(*window_, *window_, *window_, steps);
    desktop.SetHotKey1Click();
    TfmSetHotKey* dialog = desktop.HotKeyWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->HotKeys[1]->keySequence(), window_->NewQSOPanel->EmptyQSO.shortcut());
    EXPECT_FALSE(dialog->HotKeys[1]->isEnabled()) << "disabled until Edit";
    dialog->ButtonClick(2);
    EXPECT_EQ(dialog->Buttons[1]->text(), "Save");
    dialog->HotKeys[1]->setKeySequence(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EXPECT_EQ(dialog->HotKeys[1]->keySequence(), QKeySequence(Qt::ALT | Qt::Key_E))
        << "a refused set becomes Alt";
    dialog->HotKeys[1]->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_F12));
    dialog->ButtonClick(2);
    EXPECT_EQ(dialog->Buttons[1]->text(), "Edit");
    EXPECT_EQ(window_->NewQSOPanel->EmptyQSO.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", "EmptyQSO.ShortCut", QString()).toString(),
              "Ctrl+F12");
    // The offscreen display has no key grabs: the shortcut stays the window's own, without error.
    EXPECT_FALSE(desktop.HotKeys().IsRegistered(QKeySequence(Qt::CTRL | Qt::Key_F12)[0].toCombined()));
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A second "Set HotKey" is a fresh window with the current shortcuts.
    desktop.SetHotKey1Click();
    ASSERT_NE(desktop.HotKeyWindow(), nullptr);
    EXPECT_EQ(desktop.HotKeyWindow()->HotKeys[1]->keySequence(), QKeySequence(Qt::CTRL | Qt::Key_F12));
    desktop.HotKeyWindow()->close();
}

TEST_F(DesktopWindowTest, CwKeyboardMessagesFillTheEntry) {
    StepRegistry steps;
    MainWindowDesktop desktop(*window_, *window_, *window_, steps);
    QFile loginput(env_.Home() + "loginput.ini");
    ASSERT_TRUE(loginput.open(QIODevice::WriteOnly));
    loginput.write("[QSO]\nCall=DL 1ABC\nName=Hans Peter\nGrid=JO 31\n");
    loginput.close();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.mGrid.setText("KO85");

    // Over the socket, as the outside program sends it.
    QLocalSocket socket;
    socket.connectToServer(desktop.Messages().ServerName());
    ASSERT_TRUE(socket.waitForConnected(kEventWaitMs));
    socket.write("CwType_Message 0 12\n");
    socket.waitForBytesWritten(kEventWaitMs);
    QTRY_COMPARE(panel.Calling.text(), QString("DL1ABC"));
    EXPECT_EQ(panel.mGrid.text(), "KO85") << "12 keeps the grid";
    desktop.HandleCwTypeMessage(0, 4);
    EXPECT_TRUE(panel.mGrid.text().isEmpty()) << "4 clears it";
    desktop.HandleCwTypeMessage(0, 128);
    EXPECT_EQ(panel.Name.text(), "Hans Peter") << "free text keeps its blanks";
    desktop.HandleCwTypeMessage(0, 2048);
    EXPECT_EQ(panel.mGrid.text(), "JO31");
    desktop.HandleCwTypeMessage(0, 3); // no field
    EXPECT_EQ(panel.Calling.text(), "DL1ABC");

    // While a save runs nothing changes and nothing is saved.
    panel.Calling.setText("X");
    panel.EntryState().FSavingQso = true;
    desktop.HandleCwTypeMessage(128, 4);
    EXPECT_EQ(panel.Calling.text(), "X");
    panel.EntryState().FSavingQso = false;

    QSignalSpy saved(&panel.SaveQso, &QAction::triggered);
    desktop.HandleCwTypeMessage(0x180, 4); // low byte 128: save
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(CwTypeMessage::SaveRequested(130));
    EXPECT_FALSE(CwTypeMessage::SaveRequested(131));

    // The box comes up once the caller has returned to the event loop.
    desktop.ShowPluginText("Plug-in says hello");
    QTRY_VERIFY(dialogs_.shown.contains("Plug-in says hello"));
}

TEST_F(DesktopWindowTest, WithoutATrayMinimisingJustMinimises) {
    StepRegistry steps;
    MainWindowDesktop desktop(*window_, *window_, *window_, steps);
    Show();
    window_->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(desktop.InTray()) << "the offscreen desktop has no tray";
    EXPECT_TRUE(window_->isVisible());
    desktop.RestoreFromTray();
    EXPECT_FALSE(window_->isMinimized());
    // The clear-entry hot key runs the entry's action.
    QSignalSpy emptied(&window_->NewQSOPanel->EmptyQSO, &QAction::triggered);
    desktop.HotKeyActivated(MainWindowDesktop::PauseHotKeyId);
    desktop.HotKeyActivated(12345);
    EXPECT_EQ(emptied.count(), 1);
}

namespace {

// A small SNTP server on 127.0.0.1, answering from its own thread with a clock
// that runs the given seconds ahead of this computer's.
class LocalSntpServer {
public:
    explicit LocalSntpServer(qint64 aheadMs) {
        socket_.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this, aheadMs] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram request = socket_.receiveDatagram();
                QByteArray answer(48, '\0');
                answer[0] = 0x1C; // version 3, server mode
                const qint64 ms = QDateTime::currentMSecsSinceEpoch() + aheadMs;
                qToBigEndian<quint32>(quint32(ms / 1000 + 2208988800LL), answer.data() + 40);
                qToBigEndian<quint32>(quint32((ms % 1000) * 4294967296LL / 1000), answer.data() + 44);
                socket_.writeDatagram(request.makeReply(answer));
            }
        });
        socket_.moveToThread(&thread_);
        thread_.start();
    }
    ~LocalSntpServer() {
        thread_.quit();
        thread_.wait();
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(socket_.localPort()); }

private:
    QUdpSocket socket_;
    QThread thread_;
};

} // namespace

TEST_F(DesktopWindowTest, TimeDialogMeasuresTheOffsetAndStoresTheChoice) {
    LocalSntpServer server(5000);
    const std::optional<qint64> offset = TfmSyncNetTime::MeasureOffset(server.Address(), 2000);
    ASSERT_TRUE(offset.has_value());
    EXPECT_NEAR(double(*offset), 5000.0, 300.0) << "the server's clock is 5 s ahead";
    EXPECT_FALSE(TfmSyncNetTime::MeasureOffset("127.0.0.1:0", 200).has_value());
    EXPECT_FALSE(TfmSyncNetTime::MeasureOffset("127.0.0.1:99999", 200).has_value());

    TfmSyncNetTime dialog(window_->FormStorage1());
    EXPECT_EQ(dialog.TimeServer->currentText(), "pool.ntp.org");
    EXPECT_FALSE(dialog.cbSynchronization->isChecked());
    dialog.TimeServer->setCurrentText(server.Address());
    QSignalSpy finished(&dialog, &TfmSyncNetTime::TestFinished);
    dialog.Button1Click();
    ASSERT_TRUE(finished.wait(kEventWaitMs));
    EXPECT_TRUE(finished[0][0].toBool());
    EXPECT_TRUE(dialog.cbSynchronization->isChecked());
    EXPECT_FALSE(dialog.ImageYes->isHidden());
    EXPECT_TRUE(dialog.OffsetLabel->text().contains("behind")) << dialog.OffsetLabel->text().toStdString();
    dialog.BitBtn2Click();
    EXPECT_TRUE(window_->FormStorage1().ReadValue("TfmEditNewQso", "NetTime", false).toBool());
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", "SyncNetTime", QString()).toString(),
              server.Address())
        << "a server not in the list is stored as typed";

    // A server that does not answer: the switch goes off, and closing stores that.
    QUdpSocket silent;
    ASSERT_TRUE(silent.bind(QHostAddress::LocalHost, 0));
    dialog.TimeServer->setCurrentText(QStringLiteral("127.0.0.1:%1").arg(silent.localPort()));
    dialog.Button1Click();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished[1][0].toBool());
    EXPECT_FALSE(dialog.cbSynchronization->isChecked());
    EXPECT_FALSE(dialog.ImageNo->isHidden());
    dialog.show();
    dialog.close();
    EXPECT_FALSE(window_->FormStorage1().ReadValue("TfmEditNewQso", "NetTime", true).toBool());
}

TEST_F(DesktopWindowTest, MapFollowsTheInfoPanel) {
    NewQsoPanel& panel = *window_->NewQSOPanel;
    WorldMapWidget& globe = *window_->Arranger().Map().Globe;
    window_->FHomeLatitude = 52.5;
    window_->FHomeLongitude = 13.4;
    panel.Calling.setText("vk2abc");
    panel.Latitude.setText("33.92`S");
    ASSERT_TRUE(globe.Dx().has_value()) << "the analysed position is on the map";
    EXPECT_EQ(globe.DxLabel(), "VK2ABC");
    EXPECT_EQ(globe.Home(), (GeoPosition{52.5, 13.4}));
    panel.Latitude.clear();
    EXPECT_FALSE(globe.Dx().has_value()) << "a cleared entry leaves the map";
}

TEST_F(DesktopWindowTest, TheZoomedGlobeTurnsToTheAnalysedDxAndBackHome) {
    NewQsoPanel& panel = *window_->NewQSOPanel;
    TfmMap& map = window_->Arranger().Map();
    window_->FHomeLatitude = 52.5;
    window_->FHomeLongitude = 13.4;
    map.SetGlobeView(true);
    map.Globe->SetScaleFactor(2e-6);
    panel.Calling.setText("vk2abc");
    panel.Latitude.setText("33.92`S");
    ASSERT_TRUE(map.Globe->Dx().has_value());
    EXPECT_EQ(map.Globe->Centre(), *map.Globe->Dx());
    panel.Latitude.clear();
    EXPECT_EQ(map.Globe->Centre(), (GeoPosition{52.5, 13.4})) << "a cleared entry turns the globe home";
    map.Globe->SetScaleFactor(0.0);
    panel.Latitude.setText("33.92`S");
    EXPECT_EQ(map.Globe->Centre(), (GeoPosition{0, 0})) << "a globe that fits the panel shows all of it";
}
