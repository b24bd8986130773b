#include "logbook/formats/adif/LogAdifExport.h"
#include "TestEnvironment.h"
#include "core/AdifItems.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "platform/DataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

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

class AdifExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        ASSERT_TRUE(DataFolder::EnsureSeeded());
        SetAdm(&adm_);
        ASSERT_TRUE(adm_.OpenDatabases(QStringLiteral("admin"), QString()));
        LogConfig config;
        config.LogName = "Home";
        config.CallSign = "DL1AAA";
        config.LogSet = "1";
        log_ = LogList(adm_.LogWorkQuery()).Add(config);
        adm_.CreateLogTable(log_.LogFileName, log_.LogSet);
    }
    void TearDown() override { SetAdm(nullptr); }

    TestEnvironment env_;
    TAdm adm_{QStringList{QStringLiteral("vornik")}};
    LogConfig log_;
};

} // namespace

TEST(LogAdifExport, AutoFileNameCarriesTimeAndLog) {
    EXPECT_EQ(LogAdifExport::AutoFileName(QDateTime(QDate(2024, 5, 7), QTime(9, 3, 59)), "Home"),
              "all_auto_20240507_0903_Home.adi");
}

TEST(LogAdifExport, RecordHoldsTheContactsFields) {
    QsoRecord qso;
    qso.CallSign = "DL1ABC";
    qso.QSODate = QDate(2024, 5, 7);
    qso.QSOTime = "09:03";
    qso.QSOBand = "14.074";
    qso.DigiBand = 14;
    qso.QSOMode = "FT8";
    qso.QSOReportSent = "-10";
    qso.QSOReportRecived = "-12";
    qso.OMName = "O'Brien";
    qso.QSLSentAdv = "Q";
    qso.LoTWRec = true;
    const QString record = LogAdifExport::AdifRecord(qso);
    EXPECT_TRUE(record.endsWith("<EOR>"));
    const QStringList fields = ParseAdifRecord(record);
    for (const char* field :
         {"CALL=DL1ABC", "QSO_DATE=20240507", "TIME_ON=0903", "BAND=20m", "MODE=FT8", "RST_SENT=-10",
          "RST_RCVD=-12", "NAME=O'Brien", "QSL_SENT=Q", "LOTW_QSL_RCVD=Y"})
        EXPECT_TRUE(fields.contains(QLatin1String(field))) << field << " in " << record.toStdString();
    EXPECT_TRUE(LogAdifExport::AdifRecord(QsoRecord()).isEmpty());
}

TEST_F(AdifExportTest, WritesEveryContactInDateOrder) {
    LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
    const int count = 2500;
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
    EXPECT_GE(progress.calls, 3);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const int header = text.indexOf("<EOH>");
    ASSERT_GT(header, 0);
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
