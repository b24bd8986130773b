/*
 * Checks both directions of the web cluster: SpotLines picks the spots out of a downloaded HTML
 * page, and SpotUrl builds the request that sends one. Two tests drive TSearchThread against a
 * local server, with the spies connected before the start and a wait that runs the event loop
 * until the thread has finished. A cut page or a refused spot must not pass for a success.
 */
#include "lookup/web/WebClusterPage.h"
#include "ReplayHttpServer.h"
#include "TestEnvironment.h"
#include "lookup/web/TSearchThread.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Reply = ReplayHttpServer::Reply;

// Spot lines in the page's fixed columns: spotter 1-12, frequency 14-22
// ('.' at 21), DX call 24-35, comment 37-69, time, date.
QByteArray SpotLine(const QByteArray& spotter, const QByteArray& freq, const QByteArray& dx,
                    const QByteArray& comment) {
    // Widths of 12, 9, 12 and 33 with a blank between them start the fields at 0, 13, 23 and 36
    // counted from zero. leftJustified pads but does not cut, so a call inside a link makes the
    // raw line longer than these columns.
    return spotter.leftJustified(12, ' ') + " " + freq.rightJustified(9, ' ') + " " +
           dx.leftJustified(12, ' ') + " " + comment.leftJustified(33, ' ') + " 1234Z 14 Dec 2026";
}

const QByteArray kPage = "<html><body>\n<h2>Spots</h2>\n<PRE>heading rest\n"
                         "Spotter      Freq      DX           Comment\n" +
                         SpotLine("DL1ABC", "14025.0", "<a href='x'>K1ABC</a>", "cq &lt;up&gt;") + "\n" +
                         SpotLine("OH2XYZ", "7003.5", "JA1QQQ", "") + "\n" +
                         "-----\n</PRE>\n</body></html>\n";

} // namespace

TEST(WebClusterPage, KeepsTheSpotLinesOfThePreBlock) {
    const std::optional<QStringList> lines = WebClusterPage::SpotLines(QString::fromLatin1(kPage));
    ASSERT_TRUE(lines);
    // The text behind the opening tag on the same line is kept as the first entry; the column
    // heading and the dashes are dropped.
    ASSERT_EQ(lines->size(), 3);
    EXPECT_EQ((*lines)[0], "heading rest");
    EXPECT_EQ((*lines)[1].mid(23, 5), "K1ABC") << "tags are removed before the column test";
    EXPECT_TRUE((*lines)[1].contains("cq <up>"));
    EXPECT_EQ((*lines)[2].left(6), "OH2XYZ");
    // Without the closing tag there is no list at all, not even the lines read so far, as the page
    // may have been cut.
    EXPECT_FALSE(WebClusterPage::SpotLines("<PRE>\n" + QString::fromLatin1(SpotLine("A", "1.0", "B", ""))));
}

TEST(WebClusterPage, TheWorkerReplacesTheSpotFileOnlyFromAWholePage) {
    TestEnvironment env;
    bool cut = false;
    // The reply reads the flag by reference, so the same server can send whole pages first and cut
    // ones later.
    ReplayHttpServer server([&](const QByteArray&) { return Reply{200, kPage, "text/html", false, cut}; });
    QTemporaryDir dir;
    const QString file = dir.filePath("DxClaster.dat");
    const auto download = [&] {
        QObject owner;
        TSearchThread* thread =
            TSearchThread::DownloadWebCluster(server.Url() + "/DxSpots.aspx?count=25&range=1", file, &owner);
        QSignalSpy written(thread, &TSearchThread::WebSpotsDownloaded);
        QSignalSpy finished(thread, &QThread::finished);
        thread->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000));
        return written.size() == 1;
    };
    ASSERT_TRUE(download());
    QFile spots(file);
    ASSERT_TRUE(spots.open(QIODevice::ReadOnly));
    const QByteArray first = spots.readAll();
    spots.close();
    // One line end for each of the three lines that SpotLines keeps.
    EXPECT_EQ(first.count("\r\n"), 3);
    EXPECT_EQ(server.Targets.value(0), "/DxSpots.aspx?count=25&range=1");

    cut = true;
    EXPECT_FALSE(download());
    // The file is opened again, so the bytes are those now under this name and not those of an
    // earlier handle.
    ASSERT_TRUE(spots.open(QIODevice::ReadOnly));
    EXPECT_EQ(spots.readAll(), first) << "a cut page leaves the file as it was";
}

TEST(WebClusterPage, ASpotIsSentCleanAndReportedSentOnlyWhenAccepted) {
    TestEnvironment env;
    int status = 200;
    ReplayHttpServer server([&](const QByteArray&) { return Reply{status, "OK", "text/plain"}; });
    WebClusterPage::Spot spot{" DL1ABC ", "K1ABC\r\n", "14025.0", "tnx\x01 & 73\n"};
    // Control characters and outer blanks are dropped, the inner blanks become %20 and the &
    // becomes %26. The slash at the end of the host is not doubled.
    EXPECT_EQ(
        WebClusterPage::SpotUrl("http://h/", spot),
        "http://h/SendSpot.aspx?callSign=DL1ABC&dxCallSign=K1ABC&frequency=14025.0&info=tnx%20%26%2073");
    // Without a DX call there is no address, so there is nothing to send.
    EXPECT_TRUE(WebClusterPage::SpotUrl("http://h", {"DL1ABC", "", "14025.0", ""}).isEmpty());

    const auto send = [&] {
        QObject owner;
        TSearchThread* thread = TSearchThread::SendWebSpot(server.Url(), spot, &owner);
        QSignalSpy sent(thread, &TSearchThread::SpotSent);
        QSignalSpy finished(thread, &QThread::finished);
        thread->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000));
        // Without a signal this is an empty list, whose value(0) is an invalid QVariant and reads
        // as false.
        return sent.value(0);
    };
    EXPECT_TRUE(send().value(0).toBool());
    status = 500;
    const QList<QVariant> refused = send();
    EXPECT_FALSE(refused.value(0).toBool());
    EXPECT_TRUE(refused.value(1).toString().startsWith("The web cluster did not take the spot"));
}
