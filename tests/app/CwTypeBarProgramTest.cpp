// The CwType bar's commands reach a program connected to the outside-program socket.
#include "ProgramFixture.h"
#include "app/CwTypeBarCommands.h"
#include "app/MainWindowDesktop.h"
#include "platform/OutsideMessageServer.h"
#include "station/automation/TfmDigiBarForm.h"

#include <QApplication>
#include <QLocalSocket>
#include <QTest>

namespace {

class CwTypeBarProgramTest : public ProgramFixture {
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

    QLocalSocket client_;
    QList<QByteArray> lines_;
};

} // namespace

TEST_F(CwTypeBarProgramTest, KeysAndTogglesOfTheShownBarGoOutAsNumberedLines) {
    // The connection is admitted in the program's event loop.
    ASSERT_TRUE(QTest::qWaitFor([this] {
        program_->Desktop()->Messages().Broadcast("VAZ_CW 999");
        return !lines_.isEmpty();
    }, 15000));
    lines_.clear();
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
    EXPECT_TRUE(QTest::qWaitFor([this, &expected] {
        lines_.removeAll("VAZ_CW 999"); // the probes of the connection
        return lines_.size() >= expected.size();
    }, 15000));
    EXPECT_EQ(lines_, expected);
}
