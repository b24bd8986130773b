/*
 * Exports contacts as ADIF, first one record at a time into a memory buffer and then a whole log
 * table into a file, and checks the bytes that come out. The table tests fill the fixture's log
 * through LogTableWriter, run LogAdifExport::ExportLog on it and read the file back. A failed
 * export has to return false, leave a reason in the error string and leave the target path as it
 * was.
 */
#include "logbook/formats/adif/LogAdifExport.h"
#include "AdifLogFixture.h"
#include "FileSizeLimit.h"
#include "TestEnvironment.h"
#include "core/AdifItems.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "logbook/formats/adif/AdifWriter.h"
#include "platform/DataFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Keeps the last reported pair as {max, position}, so a test can see both where the export stopped
// counting and how often it reported.
class CountingProgress : public ProgressSink {
public:
    bool Progress(int max, int position) override {
        last = {max, position};
        ++calls;
        return true;
    }
    void SetCaption(const QString&) override {}
    std::pair<int, int> last{0, 0};
    int calls = 0;
};

using AdifExportTest = AdifLogFixture;

} // namespace

TEST(LogAdifExport, AutoFileNameCarriesTimeAndLog) {
    // The 59 seconds are cut off, not rounded up: 09:03:59 becomes 0903.
    EXPECT_EQ(LogAdifExport::AutoFileName(QDateTime(QDate(2024, 5, 7), QTime(9, 3, 59)), "Home"),
              "all_auto_20240507_0903_Home.adi");
}

TEST(LogAdifExport, RecordHoldsTheContactsFields) {
    QsoRecord qso;
    qso.CallSign = "DL1ABC";
    qso.QSODate = QDate(2024, 5, 7);
    qso.QSOTime = "09:03";
    // The contact holds the frequency as text here and the band as the number 14 below; the record
    // must name that band by wavelength, BAND=20m.
    qso.QSOBand = "14.074";
    qso.DigiBand = 14;
    qso.QSOMode = "FT8";
    qso.QSOReportSent = "-10";
    qso.QSOReportRecived = "-12";
    qso.OMName = "O'Brien";
    qso.QSLSentAdv = "Q";
    qso.LoTWRec = true;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AdifWriter writer(buffer);
    ASSERT_TRUE(writer.Record(qso));
    // An empty contact still returns true, so it does not count as a write error; RecordCount
    // shows that it was passed over.
    ASSERT_TRUE(writer.Record(QsoRecord()));
    ASSERT_TRUE(writer.End());
    EXPECT_EQ(writer.RecordCount(), 1) << "an empty contact gives no record";
    const QString record = QString::fromUtf8(buffer.data());
    // The check runs on the whole buffer, so text left after the last end mark would fail it.
    EXPECT_TRUE(record.endsWith("<EOR>\r\n"));
    const QStringList fields = ParseAdifRecord(record);
    for (const char* field :
         {"CALL=DL1ABC", "QSO_DATE=20240507", "TIME_ON=0903", "BAND=20m", "MODE=FT8", "RST_SENT=-10",
          "RST_RCVD=-12", "NAME=O'Brien", "QSL_SENT=Q", "LOTW_QSL_RCVD=Y"})
        EXPECT_TRUE(fields.contains(QLatin1String(field))) << field << " in " << record.toStdString();
}

TEST_F(AdifExportTest, WritesEveryContactInDateOrder) {
    LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
    const int count = 2500;
    // Inserted from the latest date to the earliest: K2499A goes in first and K0A last. Rows
    // written in insertion order would therefore come out exactly reversed and fail the checks on
    // the first and last record.
    for (int i = count - 1; i >= 0; --i) {
        QsoRecord qso;
        qso.CallSign = QStringLiteral("K%1A").arg(i);
        qso.QSODate = QDate(2020, 1, 1).addDays(i);
        qso.QSOTime = "10:00";
        qso.QSOBand = "7";
        qso.QSOMode = "CW";
        writer.Insert(qso);
    }
    const QString path = env_.Home() + "export.adi";
    CountingProgress progress;
    QString error;
    ASSERT_TRUE(LogAdifExport::ExportLog(adm_.LogWorkQuery(), log_.LogFileName, path, progress, &error))
        << error.toStdString();
    EXPECT_EQ(progress.last, (std::pair<int, int>{count, count}));
    // Three calls or more show that progress is reported along the way and not just once at the
    // end.
    EXPECT_GE(progress.calls, 3);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const int header = text.indexOf("<EOH>");
    ASSERT_GT(header, 0);
    // The 5 is the length of "<EOH>". The line end after the final "<EOR>" is not an empty part,
    // so it survives the split as one extra entry: 2500 contacts give 2501 parts, and the last
    // contact sits at index 2499.
    const QStringList records = text.mid(header + 5).split("<EOR>", Qt::SkipEmptyParts);
    ASSERT_EQ(records.size(), count + 1); // the line end after the last record
    EXPECT_TRUE(ParseAdifRecord(records.first()).contains("CALL=K0A"));
    EXPECT_TRUE(ParseAdifRecord(records.at(count - 1)).contains(QStringLiteral("CALL=K%1A").arg(count - 1)));
}

TEST_F(AdifExportTest, AFileThatCannotBeWrittenIsReported) {
    CountingProgress progress;
    QString error;
    EXPECT_FALSE(LogAdifExport::ExportLog(adm_.LogWorkQuery(), log_.LogFileName,
                                          env_.Home() + "missing/folder/x.adi", progress, &error));
    EXPECT_FALSE(error.isEmpty());
    // A table outside the log list is refused before any file is made.
    EXPECT_FALSE(
        LogAdifExport::ExportLog(adm_.LogWorkQuery(), "Aconfig", env_.Home() + "x.adi", progress, &error));
    EXPECT_FALSE(QFile::exists(env_.Home() + "x.adi"));
}

TEST_F(AdifExportTest, TheExitFileCarriesEachContactsFrequency) {
    LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
    // DigiBand is not set on this contact, yet the file must still name the 20m band.
    QsoRecord qso;
    qso.CallSign = "UA3ABC";
    qso.QSODate = QDate(2024, 5, 7);
    qso.QSOTime = "10:00";
    qso.QSOBand = "14.074";
    qso.QSOMode = "FT8";
    qso.OMQTH = QString::fromUtf8("Москва");
    writer.Insert(qso);
    const QString path = env_.Home() + "exit.adi";
    CountingProgress progress;
    QString error;
    ASSERT_TRUE(LogAdifExport::ExportLog(adm_.LogWorkQuery(), log_.LogFileName, path, progress, &error))
        << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<FREQ:6>14.074")) << text.constData();
    EXPECT_TRUE(text.contains("<BAND:3>20m")) << text.constData();
    // The length in an ADIF tag counts UTF-8 bytes here, not letters: the six Cyrillic letters
    // take two bytes each, hence 12.
    EXPECT_TRUE(text.contains(QString::fromUtf8("<QTH:12>Москва").toUtf8())) << text.constData();
}

TEST_F(AdifExportTest, AFullDiskKeepsTheEarlierFileAndSaysWhy) {
    LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
    for (int i = 0; i < 1000; ++i) {
        QsoRecord qso;
        qso.CallSign = QStringLiteral("K%1A").arg(i);
        qso.QSODate = QDate(2020, 1, 1).addDays(i);
        qso.QSOTime = "10:00";
        qso.QSOBand = "7.01";
        writer.Insert(qso);
    }
    CountingProgress progress;
    QString error;
    ASSERT_TRUE(LogAdifExport::ExportLog(adm_.LogWorkQuery(), log_.LogFileName, env_.Home() + "whole.adi",
                                         progress, &error));
    // The size of a complete export serves to work out a limit that is reached just before the
    // end.
    const qint64 whole = QFileInfo(env_.Home() + "whole.adi").size();

    const QString path = env_.Home() + "all.adi";
    {
        // The inner scope closes this file before the export tries to replace it.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier export");
    }
    // No room at all, and room for all but the last bytes.
    for (const qint64 room : {qint64(0), whole - 100}) {
        SCOPED_TRACE(room);
        // Starts as true so that the check below can pass only on a false returned by the export.
        bool exported = true;
        {
            // The limit object lives just for the export; the checks after its scope open and read
            // files without it.
            FileSizeLimit full{rlim_t(room)};
            exported =
                LogAdifExport::ExportLog(adm_.LogWorkQuery(), log_.LogFileName, path, progress, &error);
        }
        EXPECT_FALSE(exported);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "earlier export");
    }
    // The pattern also matches longer names that begin with "all.adi", so a half-written copy left
    // beside the target would show up.
    EXPECT_EQ(QDir(env_.Home()).entryList({"all.adi*"}, QDir::Files), QStringList{"all.adi"})
        << "no stray copy";
}
