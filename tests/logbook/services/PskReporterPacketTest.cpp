// The reception-report datagram against a fixture written byte by byte to
// the collector's published IPFIX layout, and the history's limits.
#include "logbook/services/pskreporter/PskReportHistory.h"
#include "logbook/services/pskreporter/PskReporter.h"
#include "logbook/services/pskreporter/PskReporterPacket.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

QByteArray HexFixture(const QString& name) {
    QFile file(QStringLiteral(VORNIK_TEST_DATA "/pskreporter/") + name);
    return file.open(QIODevice::ReadOnly) ? QByteArray::fromHex(file.readAll().replace(' ', "").replace('\n', ""))
                                          : QByteArray();
}

} // namespace

TEST(PskReporterPacket, TwoReportsWithTemplatesEqualTheFixture) {
    const PskReceiverInfo receiver{"UA3AAA", "KO85", "VORNIK log 1.0", " "};
    const QList<PskSenderRecord> senders{{"DL1ABC", 14074000, "FT8", 1, 1700000000},
                                         {"OK1XYZ", 7074000, "FT8", 1, 1700000060}};
    const QByteArray packet = PskReporterPacket::Encode(1700000100, 42, 0x12345678, true, receiver, senders);
    const QByteArray fixture = HexFixture("two-reports.hex");
    ASSERT_FALSE(fixture.isEmpty());
    EXPECT_EQ(packet.toHex(' ').toStdString(), fixture.toHex(' ').toStdString());
    // Without templates the data sets follow the header directly.
    const QByteArray bare = PskReporterPacket::Encode(1700000100, 42, 0x12345678, false, receiver, senders);
    EXPECT_EQ(bare.mid(16), fixture.mid(16 + 88));
    EXPECT_EQ(bare.size() % 4, 0);
}

TEST(PskReportHistory, ACallGoesOutTwiceUntilAHundredNewerEntriesPushedItOut) {
    PskReportHistory history;
    EXPECT_TRUE(history.Take("DL1ABC"));
    EXPECT_TRUE(history.Take("DL1ABC"));
    EXPECT_FALSE(history.Take("DL1ABC"));
    EXPECT_EQ(history.Entries(), (QStringList{"DL1ABC-1", "DL1ABC-2"}));
    for (int i = 0; i < 99; ++i)
        ASSERT_TRUE(history.Take(QStringLiteral("K%1AA").arg(i)));
    ASSERT_EQ(history.Entries().size(), 100);
    EXPECT_EQ(history.Entries().constFirst(), "DL1ABC-2") << "the 101st entry pushed out the first";
    EXPECT_TRUE(history.Take("DL1ABC")) << "its first report is forgotten";
    EXPECT_EQ(history.Entries().constLast(), "DL1ABC-1");
    EXPECT_EQ(history.Entries().size(), 100);
}

TEST(PskReporterBatch, ReportsLeaveWhenTheBatchIntervalEndsWithoutAFlush) {
    QUdpSocket collector;
    ASSERT_TRUE(collector.bind(QHostAddress::LocalHost, 0));
    PskReporter reporter({.Online = [] { return true; },
                          .Receiver = [] { return PskReceiverInfo{"UA3AAA", "KO85", "VORNIK log", " "}; }});
    reporter.SetCollector(QStringLiteral("127.0.0.1"), collector.localPort());
    reporter.SetBatchIntervalMs(300);
    reporter.SetEnabled(true);
    reporter.ReportToPskReporter("DL1ABC", "FT8", "14074000", 64);
    ASSERT_TRUE(QTest::qWaitFor([&collector] { return collector.hasPendingDatagrams(); }, 10000))
        << "the batch timer sent nothing";
    QByteArray datagram(int(collector.pendingDatagramSize()), '\0');
    collector.readDatagram(datagram.data(), datagram.size());
    EXPECT_TRUE(datagram.contains("DL1ABC"));
}
