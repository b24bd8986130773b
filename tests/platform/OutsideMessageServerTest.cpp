#include "platform/OutsideMessageServer.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class OutsideMessageServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Listen(dir_.filePath(QStringLiteral("messages")))); }

    // Sends the bytes and waits until the server has handed on every line of
    // them: a line of another kind follows them, and lines go in order.
    void Send(const QByteArray& bytes) {
        QSignalSpy last(&server_, &OutsideMessageServer::AudioRecorderState);
        QLocalSocket socket;
        socket.connectToServer(server_.ServerName());
        ASSERT_TRUE(socket.waitForConnected(kEventWaitMs));
        socket.write(bytes + "AllAudioRecorder__Message 9 1\n");
        ASSERT_TRUE(socket.waitForBytesWritten(kEventWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return last.count() == 1; }, kEventWaitMs));
        socket.disconnectFromServer();
    }

    QTemporaryDir dir_;
    OutsideMessageServer server_;
};

} // namespace

TEST_F(OutsideMessageServerTest, MessagesOfTheUserArrive) {
    QSignalSpy cw(&server_, &OutsideMessageServer::CwTypeMessage);
    QSignalSpy text(&server_, &OutsideMessageServer::PluginText);
    Send("CwType_Message 128 4\nShowPluginText Hello, world\nCwType_Message  0   12 \n");
    ASSERT_EQ(cw.count(), 2);
    EXPECT_EQ(cw[0][0].toUInt(), 128u);
    EXPECT_EQ(cw[0][1].toLongLong(), 4);
    EXPECT_EQ(cw[1][1].toLongLong(), 12);
    ASSERT_EQ(text.count(), 1);
    EXPECT_EQ(text[0][0].toString(), "Hello, world");
}

TEST_F(OutsideMessageServerTest, GarbageIsIgnored) {
    QSignalSpy cw(&server_, &OutsideMessageServer::CwTypeMessage);
    QSignalSpy text(&server_, &OutsideMessageServer::PluginText);
    QByteArray garbage("\x00\xff\xfe binary\n", 12);
    garbage += "CwType_Message x 4\nCwType_Message 1\nCwType_Message 1 2 3\nVORNIK_LOG\n";
    garbage += QByteArray(3 * OutsideMessageServer::MaxLineBytes, 'A') + " CwType_Message 1 4\n";
    garbage += "CwType_Message 1 8\n"; // still read after all that
    Send(garbage);
    ASSERT_EQ(cw.count(), 1);
    EXPECT_EQ(cw[0][1].toLongLong(), 8);
    EXPECT_EQ(text.count(), 0);
}

TEST_F(OutsideMessageServerTest, AnotherUserIsRefused) {
    // The peer's user comes from the socket itself; here the server expects someone else.
    server_.SetAllowedUid(::getuid() + 1);
    QSignalSpy cw(&server_, &OutsideMessageServer::CwTypeMessage);
    QLocalSocket socket;
    socket.connectToServer(server_.ServerName());
    ASSERT_TRUE(socket.waitForConnected(kEventWaitMs));
    socket.write("CwType_Message 128 4\n");
    socket.waitForBytesWritten(kEventWaitMs);
    // The server runs on this thread: it sees the connection while the test waits here.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, kEventWaitMs))
        << "the server closes the connection";
    EXPECT_EQ(cw.count(), 0);
}

TEST(OutsideMessageServer, DefaultSocketIsInAPrivateFolder) {
    // Without a runtime folder the socket goes into <temp>/vornik-<uid>.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "");
    const QString name = OutsideMessageServer::DefaultName();
    qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_FALSE(name.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(name).absolutePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u) << "nobody else may enter the folder";
    EXPECT_EQ(info.st_uid, ::getuid());
}

TEST_F(OutsideMessageServerTest, AReceiverMayRunADialogWhileThePeerGoesAway) {
    QSignalSpy cw(&server_, &OutsideMessageServer::CwTypeMessage);
    QStringList texts;
    // As a message box does: an event loop runs until the peer's connection is gone.
    QObject::connect(&server_, &OutsideMessageServer::PluginText, &server_, [&](const QString& text) {
        texts << text;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return server_.findChildren<QLocalSocket*>().isEmpty(); }, kEventWaitMs));
    });
    QLocalSocket socket;
    socket.connectToServer(server_.ServerName());
    ASSERT_TRUE(socket.waitForConnected(kEventWaitMs));
    socket.write("ShowPluginText hi\nCwType_Message 1 4\n");
    ASSERT_TRUE(socket.waitForBytesWritten(kEventWaitMs));
    socket.disconnectFromServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cw.count() == 1; }, kEventWaitMs));
    EXPECT_EQ(texts, QStringList{"hi"});
    EXPECT_TRUE(server_.findChildren<QLocalSocket*>().isEmpty());
}

TEST_F(OutsideMessageServerTest, AFloodIsHandedOnInOrderWithTheWindowTurningBetween) {
    // Lines a receiver needs a millisecond for, all in one read of the socket.
    constexpr int kLines = 200;
    QList<quint32> received;
    int receivedWhenTheLoopRan = -1;
    QObject::connect(&server_, &OutsideMessageServer::CwTypeMessage, &server_, [&](quint32 wParam, qint64) {
        if (received.isEmpty())
            QTimer::singleShot(0, &server_, [&] { receivedWhenTheLoopRan = int(received.size()); });
        received << wParam;
        QThread::msleep(1);
    });
    QByteArray flood;
    for (int i = 0; i < kLines; ++i)
        flood += "CwType_Message " + QByteArray::number(i) + " 4\n";
    ASSERT_LT(flood.size(), OutsideMessageServer::MaxLineBytes * 4);
    QLocalSocket socket;
    socket.connectToServer(server_.ServerName());
    ASSERT_TRUE(socket.waitForConnected(kEventWaitMs));
    socket.write(flood);
    ASSERT_TRUE(socket.waitForBytesWritten(kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == kLines; }, kEventWaitMs));
    for (int i = 0; i < kLines; ++i)
        ASSERT_EQ(received[i], quint32(i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedWhenTheLoopRan >= 0; }, kEventWaitMs));
    EXPECT_GT(receivedWhenTheLoopRan, 0);
    EXPECT_LT(receivedWhenTheLoopRan, kLines) << "the window waited for the whole flood";
}
