// The export of a whole log or a range split over threads writes the very
// bytes of the export on one thread.
#include "AdifLogFixture.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogReadSnapshot.h"
#include "data/log/LogTableWriter.h"
#include "logbook/formats/adif/LogAdifExport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class AdifParallelExportTest : public AdifLogFixture {
protected:
    // Contacts in runs of equal dates and times, entered out of order, with
    // odd ones among them: no date, no time, nothing but a flag, Cyrillic
    // text, a note of two lines.
    void Fill(int count) {
        LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
        for (int i = 0; i < count; ++i) {
            QsoRecord qso;
            qso.CallSign = QStringLiteral("K%1A").arg(i);
            qso.QSODate = QDate(2024, 1, 1).addDays((i * 7) % 5);
            qso.QSOTime = i % 3 == 0 ? "10:00" : "10:01";
            qso.QSOBand = i % 2 ? "14.074" : "7";
            qso.QSOMode = i % 2 ? "FT8" : "CW";
            switch (i % 11) {
            case 1:
                qso.QSODate = QDate();
                break;
            case 2:
                qso.QSOTime.clear();
                break;
            case 3:
                qso = QsoRecord();
                qso.ValidDX = false; // gives no record
                break;
            case 4:
                qso.OMName = QString::fromUtf8("Пётр");
                qso.OMQTH = QString::fromUtf8("Москва");
                break;
            case 5:
                qso.QSOAddInfo = "line one\r\nline two";
                qso.QSLSentAdv = "Q";
                break;
            }
            writer.Insert(qso);
        }
    }

    AdifExportRequest Request(int threads, int partRows) const {
        AdifExportRequest request;
        request.Table = log_.LogFileName;
        request.Style.Operator = QStringLiteral("DL1AAA");
        request.Created = QDateTime(QDate(2024, 6, 1), QTime(12, 0));
        request.Threads = threads;
        request.PartRows = partRows;
        return request;
    }

    QByteArray Export(const AdifExportRequest& request, const QString& name) {
        const QString path = env_.Home() + name;
        NullProgress progress;
        QString error;
        EXPECT_EQ(LogAdifExport::Export(adm_.LogWorkQuery(), request, path, progress, nullptr, &error),
                  LogAdifExport::Outcome::Written)
            << error.toStdString();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(AdifParallelExportTest, ThreadsWriteTheBytesOfOneThread) {
    Fill(101);
    // The threads read on connections of their own: this log allows them.
    ASSERT_TRUE(LogReadSnapshot::Open(adm_.LogWorkQuery(), log_.LogFileName, {}, 2));
    const struct {
        int threads;
        int partRows;
    } cases[] = {{2, 1}, {2, 10}, {3, 7}, {4, 33}, {8, 2}, {3, 100}};
    for (const LogCondition& where :
         {LogCondition(), LogAdifExport::DateRange(QDate(2024, 1, 2), QDate(2024, 1, 4))}) {
        SCOPED_TRACE(where.Sql.toStdString());
        AdifExportRequest one = Request(1, 4096);
        one.Where = where;
        const QByteArray expected = Export(one, "one.adi");
        ASSERT_GT(expected.count("<EOR>"), 40);
        ASSERT_TRUE(expected.contains(QString::fromUtf8("<QTH:12>Москва").toUtf8()));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.threads << " threads, parts of " << c.partRows);
            AdifExportRequest request = Request(c.threads, c.partRows);
            request.Where = where;
            EXPECT_EQ(Export(request, "parts.adi"), expected);
        }
    }
}

} // namespace
