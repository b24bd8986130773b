// The CwType bar's and the audio recorder remote's commands reach a program
// connected to the outside-program socket, and the recorder's answers come back.
#include "ProgramFixture.h"
#include "app/AudioRecorderCommands.h"
#include "app/CwTypeBarCommands.h"
#include "app/MainWindowDesktop.h"
#include "platform/OutsideMessageServer.h"
#include "station/automation/TfmDigiBarForm.h"

#include <QApplication>
#include <QLocalSocket>
#include <QTest>

namespace {

class RemoteLinesProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        client_.connectToServer(program_->Desktop()->Messages().ServerName());
        ASSERT_TRUE(client_.waitForConnected(15000));
        // The server has taken the connection once a line of ours arrives.
        QObject::connect(&client_, &QLocalSocket::readyRead, [this] {
            while (client_.canReadLine())
                lines_ << client_.readLine().trimmed();
        });
    }

    // The connection is admitted in the program's event loop.
    bool Admitted() {
        const bool admitted = QTest::qWaitFor([this] {
            program_->Desktop()->Messages().Broadcast("VAZ_CW 999");
            return !lines_.isEmpty();
        }, 15000);
        QTest::qWait(0);
        return admitted;
    }
    QList<QByteArray> Lines() {
        lines_.removeAll("VAZ_CW 999"); // the probes of the connection
        return lines_;
    }

    QLocalSocket client_;
    QList<QByteArray> lines_;
};

} // namespace

TEST_F(RemoteLinesProgramTest, KeysAndTogglesOfTheShownBarGoOutAsNumberedLines) {
    ASSERT_TRUE(Admitted());
    QAction* item = MenuItem("CwTypebar1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    TfmDigiBarForm* bar = program_->CwTypeBar()->Bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->windowTitle(), "CwType");
    EXPECT_EQ(bar->Button(13).text(), "F13"); // no CWTYPE.INI: the default captions

    QApplication::setActiveWindow(window_.get());
    QTest::keyClick(window_->windowHandle(), Qt::Key_F3, Qt::ControlModifier);
    bar->TX.click();
    bar->TX.click();
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    const QList<QByteArray> expected = {"VAZ_CW 3", "VAZ_CW 15", "VAZ_CW 111", "VAZ_CW 110", "VAZ_CW 0"};
    EXPECT_TRUE(QTest::qWaitFor([this, &expected] { return Lines().size() >= expected.size(); }, 15000));
    EXPECT_EQ(Lines(), expected);
}

// Play keys the transmitter until the recorder says its Play button is
// enabled again; its other answers enable and disable the buttons.
TEST_F(RemoteLinesProgramTest, PlayKeysUntilTheRecorderEnablesPlayAgain) {
    ASSERT_TRUE(Admitted());
    AudioRecorderCommands& recorder = *program_->Recorder();
    QList<bool> ptt;
    recorder.SetPtt = [&ptt](bool on) { ptt << on; };
    client_.write("AllAudioRecorder__Message 3 0\nAllAudioRecorder__Message 1 0\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.RecToolButton.isEnabled(); }, 15000));
    EXPECT_FALSE(recorder.PlayToolButton.isEnabled());
    recorder.PlayToolButton.setEnabled(true); // pressed while it still showed enabled
    recorder.PlayToolButton.trigger();
    recorder.PlayToolButton.setEnabled(false); // the recorder plays
    EXPECT_EQ(ptt, QList<bool>({true}));
    EXPECT_TRUE(recorder.OmniTimer.isActive());
    client_.write("AllAudioRecorder__Message 3 1\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ptt.size() == 2; }, 15000));
    EXPECT_EQ(ptt, QList<bool>({true, false}));
    EXPECT_FALSE(recorder.OmniTimer.isActive());
    recorder.Play[1].trigger();
    recorder.PlayStopToolButton.trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Lines().size() >= 3; }, 15000));
    EXPECT_EQ(Lines(), QList<QByteArray>({"AudioRecorder__Message 3", "AudioRecorder__Message 50",
                                          "AudioRecorder__Message 4"}));
    EXPECT_EQ(ptt.last(), false);
}
