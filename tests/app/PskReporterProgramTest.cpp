// PSK Reporter in the running program: the Tools menu's switch, the calls the
// digital window hands to the main window's ReportToPskReporter, and the
// datagrams a collector of the test's own on 127.0.0.1 receives.
#include "ProgramFixture.h"
#include "app/PskReporterCommands.h"
#include "logbook/services/pskreporter/PskReporterPacket.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtEndian>

namespace {

// The sender records of a datagram: call signs in order.
QStringList SenderCalls(const QByteArray& datagram) {
    QStringList calls;
    qsizetype at = 16;
    while (at + 4 <= datagram.size()) {
        const quint16 id = qFromBigEndian<quint16>(datagram.constData() + at);
        const quint16 length = qFromBigEndian<quint16>(datagram.constData() + at + 2);
        if (id == PskReporterPacket::SenderTemplateId) {
            qsizetype p = at + 4;
            while (p < at + length && datagram[p] != '\0') {
                const int callLength = quint8(datagram[p]);
                calls << QString::fromUtf8(datagram.mid(p + 1, callLength));
                p += 1 + callLength + 4;
                p += 1 + quint8(datagram[p]) + 1 + 4;
            }
        }
        if (length == 0)
            break;
        at += length;
    }
    return calls;
}

class PskReporterProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(collector_.bind(QHostAddress::LocalHost, 0));
        FormStorage storage;
        storage.SaveValue("TfmEditNewQso", "PskReporterCollector", "127.0.0.1");
        storage.SaveValue("TfmEditNewQso", "PskReporterPort", int(collector_.localPort()));
        StartProgram();
        Reporter().SetOnlineCheck([] { return true; });
    }

    PskReporter& Reporter() { return program_->PskReporting()->Reporter(); }

    // Flushes the gathered reports and reads the datagrams until `count` calls came.
    QStringList Received(int count) {
        Reporter().Flush();
        QStringList calls;
        while (calls.size() < count) {
            if (!collector_.hasPendingDatagrams() && !collector_.waitForReadyRead(30000))
                break;
            while (collector_.hasPendingDatagrams()) {
                const QByteArray datagram = collector_.receiveDatagram().data();
                EXPECT_EQ(qFromBigEndian<quint16>(datagram.constData()), 10) << "IPFIX version 10";
                calls << SenderCalls(datagram);
            }
        }
        return calls;
    }

    QUdpSocket collector_;
};

} // namespace

TEST_F(PskReporterProgramTest, TheSwitchIsStoredAndACallHeardThreeTimesIsReportedTwice) {
    QAction* item = MenuItem("PSKAutomaticPropagationReporter2");
    ASSERT_NE(item, nullptr);
    window_->ReportToPskReporter("DL1ABC", "FT8", "14074000", 64);
    EXPECT_TRUE(Reporter().History().Entries().isEmpty()) << "nothing while the switch is off";
    item->trigger();
    ASSERT_TRUE(item->isChecked());
    EXPECT_TRUE(FormStorage().ReadValue("TfmEditNewQso", "PSKAutomaticPropagationReporter2_Checked", false).toBool());

    for (int i = 0; i < 3; ++i)
        window_->ReportToPskReporter("DL1ABC", "FT8", "14074000", 64);
    window_->ReportToPskReporter(" ", "FT8", "14074000", 64);
    // One batch: a third report would be in the same datagram.
    EXPECT_EQ(Received(2), (QStringList{"DL1ABC", "DL1ABC"}));

    // 100 newer entries push the call's out; then it is reported again.
    for (int i = 0; i < 100; ++i)
        window_->ReportToPskReporter(QStringLiteral("K%1AA").arg(i), "FT8", "14074000", 64);
    EXPECT_EQ(Received(100).size(), 100);
    window_->ReportToPskReporter("DL1ABC", "FT8", "14074000", 64);
    EXPECT_EQ(Received(1), QStringList{"DL1ABC"});
}

TEST_F(PskReporterProgramTest, TheMapPageNamesTheOwnCallEncoded) {
    QAction* map = MenuItem("OpenPskReporterMap");
    ASSERT_NE(map, nullptr);
    QUrl opened;
    program_->PskReporting()->OpenUrl = [&opened](const QUrl& url) { opened = url; };
    map->trigger();
    EXPECT_EQ(opened.path(), "/pskmap.html");
    EXPECT_EQ(opened.query(QUrl::FullyEncoded), "UA3AAA");
    EXPECT_EQ(PskReporter::MapPage("UA3AAA/P").query(QUrl::FullyEncoded), "UA3AAA%2FP");
}
