// Texts that outside programs send over the local socket, shown to the
// operator in message boxes that run their own event loop, as the program's do.
#include "app/MainWindowDesktop.h"
#include "app/TfmEditNewQso.h"
#include "core/StepRegistry.h"
#include "platform/OutsideMessageServer.h"

#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Each box stays up, its loop running, until the operator presses OK.
class ModalMessageBoxes : public ScriptedDialogs {
public:
    void ShowMessage(const QString& text) override {
        shown << text;
        mostOpen = std::max(mostOpen, ++open);
        EXPECT_TRUE(QTest::qWaitFor(operatorPressesOk, 20000));
        --open;
    }

    std::function<bool()> operatorPressesOk = [] { return true; };
    int open = 0;
    int mostOpen = 0;
};

class OutsideProgramTexts : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowServices services;
        services.Dialogs = &dialogs_;
        window_ = std::make_unique<TfmEditNewQso>(services);
        desktop_ = std::make_unique<MainWindowDesktop>(*window_, *window_, *window_, steps_);
        // OK once the program that sent the text has gone and its connection was dropped.
        dialogs_.operatorPressesOk = [this] { return Connections().isEmpty(); };
    }
    void TearDown() override {
        desktop_.reset();
        window_.reset();
    }

    QList<QLocalSocket*> Connections() const { return desktop_->Messages().findChildren<QLocalSocket*>(); }

    // A program that writes its lines and disconnects at once.
    void SendAndLeave(const QByteArray& lines) {
        QLocalSocket peer;
        peer.connectToServer(desktop_->Messages().ServerName());
        ASSERT_TRUE(peer.waitForConnected(kEventWaitMs));
        peer.write(lines);
        peer.disconnectFromServer(); // the rest is written before the connection ends
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 20000));
    }

    bool AllBoxesClosed() {
        return QTest::qWaitFor([&] { return !dialogs_.shown.isEmpty() && dialogs_.open == 0; }, 20000);
    }

    TestEnvironment env_;
    ModalMessageBoxes dialogs_;
    StepRegistry steps_;
    std::unique_ptr<TfmEditNewQso> window_;
    std::unique_ptr<MainWindowDesktop> desktop_;
};

} // namespace

TEST_F(OutsideProgramTexts, ThePeerMayLeaveWhileItsBoxIsUp) {
    SendAndLeave("ShowPluginText hi\n");
    ASSERT_TRUE(AllBoxesClosed());
    EXPECT_EQ(dialogs_.shown, QStringList{"hi"});
    EXPECT_TRUE(Connections().isEmpty());
}

TEST_F(OutsideProgramTexts, AFloodGivesOneBoxAndTheNextTextItsOwn) {
    QByteArray flood;
    for (int i = 0; i < 3000; ++i)
        flood += "ShowPluginText line " + QByteArray::number(i) + '\n';
    SendAndLeave(flood);
    ASSERT_TRUE(AllBoxesClosed());
    EXPECT_EQ(dialogs_.mostOpen, 1) << "never a box over a box";
    EXPECT_EQ(dialogs_.shown, QStringList{"line 0"}) << "the texts that came meanwhile are dropped";

    // Once the box is closed, the next text is shown again.
    SendAndLeave("ShowPluginText later\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs_.shown.size() == 2 && dialogs_.open == 0; }, 20000));
    EXPECT_EQ(dialogs_.shown.last(), "later");
}
