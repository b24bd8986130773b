// The propagation forecast: the nomogram's table, the bulletins read from
// their published layouts, and downloads over HTTP and FTP from servers on
// 127.0.0.1 that keep the earlier file when they fail.
#include "FileBytes.h"
#include "LocalFtpServer.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "cluster/forecast/PrognozBulletins.h"
#include "cluster/forecast/PrognozNomogram.h"
#include "cluster/forecast/TfmPrognoz.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

unsigned PermissionsOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0;
}

const QByteArray kDailyReport =
    ":Product: Geophysical Alert Message wwv.txt\r\n"
    ":Issued: 2024 Mar 05 0305 UTC\r\n"
    "# Prepared by the US Dept. of Commerce, NOAA, Space Weather Prediction Center\r\n"
    "#\r\n"
    "#          Geophysical Alert Message\r\n"
    "#\r\n"
    "Solar-terrestrial indices for 04 March follow.\r\n"
    "Solar flux 145 and estimated planetary A-index 7.\r\n"
    "The estimated planetary K-index at 0300 UTC on 05 March was 2.\r\n"
    "\r\n"
    "No space weather storms were observed for the past 24 hours.\r\n";

// A 45-day block: its header and 9 rows of 5 date and value pairs; rows
// named in `comments` are comment lines instead.
QByteArray ForecastBlock(const QByteArray& header, int value, const QList<int>& comments = {}) {
    QByteArray text = header + "\n";
    int day = 1;
    for (int row = 0; row < 9; ++row) {
        if (comments.contains(row)) {
            text += "# a remark in the block\n";
            day += 5;
            continue;
        }
        for (int pair = 0; pair < 5; ++pair, ++day)
            text += QByteArray::number(day).rightJustified(2, '0') + "Apr24 " +
                    QByteArray::number(value + day).rightJustified(3, '0') + (pair < 4 ? " " : "\n");
    }
    return text;
}

QByteArray ForecastText(const QList<int>& apComments = {}) {
    return ":Product: 45 Day AP Forecast  45DF.txt\n"
           ":Issued: 2024 Mar 31 2117 UTC\n"
           "# Prepared by the U.S. Air Force.\n"
           "#            45-Day AP and F10.7cm Flux Forecast\n"
           "#-------------------------------------------------------------\n" +
           ForecastBlock("45-DAY AP FORECAST", 5, apComments) +
           ForecastBlock("45-DAY F10.7 CM FLUX FORECAST", 140) + "FORECASTER:  FORECASTER\n99999\nNNNN\n";
}

// Ten months observed; the last six are not final and are not drawn.
const QByteArray kRecentIndices = ":Product: Monthly Observed Solar Cycle Indices     RecentIndices.txt\n"
                                  ":Issued: 2024 Mar 04 0220 UTC\n"
                                  "#  YR MO    SWO     RI    RI/SW    SWO    RI    10.7  10.7   AP   AP\n"
                                  "2023 05   137.9   111.9   0.81    82.7   124.1  155.6  146.1   10   11\n"
                                  "2023 06   163.4   123.0   0.75    83.9   125.1  163.4  147.6   12   10\n"
                                  "2023 07   159.1   159.1   0.76    85.1   125.6  176.4  149.4   11   10\n"
                                  "2023 08   114.8   115.1   0.77    86.3   126.4  153.6  150.4   13   10\n"
                                  "2023 09   133.6   133.6   0.77    86.6  -1.0    154.4  -1.0     9   -1\n"
                                  "2023 10    99.4    99.4   0.76    -1.0  -1.0    144.8  -1.0    10   -1\n"
                                  "2023 11   105.4   105.4   0.70    -1.0  -1.0    153.6  -1.0     9   -1\n"
                                  "2023 12   114.2   114.2   0.70    -1.0  -1.0    148.2  -1.0     8   -1\n"
                                  "2024 01   123.0   123.0   0.70    -1.0  -1.0    166.6  -1.0     7   -1\n"
                                  "2024 02   124.7   124.7   0.70    -1.0  -1.0    172.6  -1.0     8   -1\n";

const QByteArray kPredict = ":Predicted Sunspot Number And Radio Flux:  Predict.txt\n"
                            ":Created: 2024 Mar 04 0230 UTC\n"
                            "#  YR MO   PREDICTED    HIGH    LOW   PREDICTED    HIGH    LOW\n"
                            "2024 03    123.5   124.5   122.5   155.2   156.2   154.2\n"
                            "2024 04    123.8   125.8   121.8   155.4   157.4   153.4\n"
                            "2024 05    124.0   127.0   121.0   155.6   158.6   152.6\n"
                            "2024 06    124.1   128.1   120.1   155.6   159.6   151.6\n"
                            "2024 07    124.1   129.1   119.1   155.5   160.5   150.5\n"
                            "2024 08    123.9   129.9   117.9   155.3   161.3   149.3\n"
                            "2024 09    123.6   130.6   116.6   155.0   162.0   148.0\n"
                            "2024 10    123.1   131.1   115.1   154.5   162.5   146.5\n";

TEST(PrognozNomogram, MarkersFollowTheTableInTenthsTruncatedTowardZero) {
    struct Case {
        int value;
        int expected;
    };
    for (const Case& c : {Case{88, 257}, {150, 46}, {70, 305}, {75, 295}, {69, 314}, {100, 212}, {149, 51}})
        EXPECT_EQ(PrognozNomogram::FluxCentreY(c.value), c.expected) << "flux " << c.value;
    for (const Case& c : {Case{10, 126}, {75, 438}, {0, 57}, {15, 156}, {60, 438}, {100, 438}})
        EXPECT_EQ(PrognozNomogram::AIndexCentreX(c.value), c.expected) << "A index " << c.value;
    for (const Case& c : {Case{5, 400}, {0, 57}, {3, 157}, {9, 455}})
        EXPECT_EQ(PrognozNomogram::KIndexCentreX(c.value), c.expected) << "K index " << c.value;
}

TEST(PrognozBulletins, DailyReportGivesItsLinesAndNumbers) {
    const PrognozBulletins::DailyReport report = PrognozBulletins::ReadDailyReport(kDailyReport);
    EXPECT_EQ(report.Issued, " 2024 Mar 05 0305 UTC");
    EXPECT_EQ(report.SolarFluxLine, "Solar flux 145 and estimated planetary A-index 7");
    EXPECT_EQ(report.SolarFlux, 145);
    EXPECT_EQ(report.AIndex, 7);
    EXPECT_EQ(report.KIndexLine, "The estimated planetary K-index at 0300 UTC on 05 March was 2");
    EXPECT_EQ(report.KIndex, 2);

    // Word 8 is missing: the flux is taken, the A index left alone.
    const auto shortLine = PrognozBulletins::ReadDailyReport("Solar flux 88 and mid-latitude A-index 10.\n");
    EXPECT_EQ(shortLine.SolarFlux, 88);
    EXPECT_FALSE(shortLine.AIndex);
    // A flux that is no integer skips the A index too; the line is still shown.
    const auto noFlux =
        PrognozBulletins::ReadDailyReport("Solar flux n/a and estimated planetary A-index 7.\n"
                                          "The estimated planetary K-index at 0300 UTC was 2\n");
    EXPECT_EQ(noFlux.SolarFluxLine, "Solar flux n/a and estimated planetary A-index 7");
    EXPECT_FALSE(noFlux.SolarFlux);
    EXPECT_FALSE(noFlux.AIndex);
    EXPECT_FALSE(noFlux.KIndex) << "word 12 is missing";
}

TEST(PrognozBulletins, ForecastBlocksGivePointsAndNameABadNumbersLine) {
    const PrognozBulletins::Forecast full = PrognozBulletins::ReadForecast(ForecastText(), "45DF.txt");
    ASSERT_EQ(full.AIndex.size(), 45);
    ASSERT_EQ(full.Flux.size(), 45);
    EXPECT_TRUE(full.Error.isEmpty());
    EXPECT_EQ(full.AIndex[0].X, 1);
    EXPECT_EQ(full.AIndex[0].Y, 6);
    EXPECT_EQ(full.AIndex[0].Label, "01Apr24 ");
    EXPECT_EQ(full.Flux[44].X, 45);
    EXPECT_EQ(full.Flux[44].Y, 185);
    EXPECT_EQ(full.Flux[44].Label, "45Apr24 ");

    // Comment lines count among the block's 9 lines.
    const PrognozBulletins::Forecast remarks =
        PrognozBulletins::ReadForecast(ForecastText({2, 5}), "45DF.txt");
    EXPECT_EQ(remarks.AIndex.size(), 35);
    EXPECT_EQ(remarks.Flux.size(), 45);

    QByteArray bad = ForecastText();
    bad.replace("03Apr24 008", "03Apr24 0O8");
    const PrognozBulletins::Forecast stopped = PrognozBulletins::ReadForecast(bad, "45DF.txt");
    EXPECT_EQ(stopped.Error, "45DF.txt, line 7: \"0O8\" is not a number");
    EXPECT_EQ(stopped.AIndex.size(), 2) << "the values before it are kept";
    EXPECT_TRUE(stopped.Flux.isEmpty()) << "reading the file stopped";

    EXPECT_TRUE(PrognozBulletins::ReadForecast("no blocks here\n", "45DF.txt").AIndex.isEmpty());
}

TEST(PrognozBulletins, SolarCycleContinuesThePredictionAfterTheObservedMonths) {
    const PrognozBulletins::SolarCycle cycle =
        PrognozBulletins::ReadSolarCycle(kRecentIndices, "RecentIndices.txt", kPredict, "Predict.txt");
    EXPECT_TRUE(cycle.Errors.isEmpty());
    ASSERT_EQ(cycle.Series1.size(), 4 + 8);
    EXPECT_EQ(cycle.Series1[0].X, 2);
    EXPECT_EQ(cycle.Series1[0].Y, 124.1);
    EXPECT_EQ(cycle.Series1[0].Label, "05.2023 ");
    EXPECT_EQ(cycle.Series1[4].X, 6) << "the prediction follows the last observed point";
    EXPECT_EQ(cycle.Series1[4].Y, 123.5);
    EXPECT_EQ(cycle.Series1[4].Label, "03.2024 ");
    EXPECT_EQ(cycle.Series1[9].Color, QColor(Qt::red)) << "the sixth predicted month";
    EXPECT_EQ(cycle.Series1[10].Color, QColor(Qt::blue));
    ASSERT_EQ(cycle.Series2.size(), 8);
    EXPECT_EQ(cycle.Series2[0].Y, 124.5);
    EXPECT_EQ(cycle.Series3[7].Y, 115.1);
    EXPECT_EQ(cycle.Series3[7].X, 13);

    QByteArray bad = kPredict;
    bad.replace("129.1", "high");
    const PrognozBulletins::SolarCycle stopped =
        PrognozBulletins::ReadSolarCycle(std::nullopt, "RecentIndices.txt", bad, "Predict.txt");
    EXPECT_EQ(stopped.Errors, QStringList{"Predict.txt, line 8: \"high\" is not a number"});
    EXPECT_EQ(stopped.Series1.size(), 4);
    EXPECT_EQ(stopped.Series1[0].X, 2);
}

class PrognozWindowTest : public ::testing::Test {
protected:
    QString FilePath(const char* name) const { return env.Home() + QString::fromLatin1(name); }
    void Write(const char* name, const QByteArray& bytes) const {
        QFile file(FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void SetAddresses(const QStringList& addresses) {
        for (int at = 0; at < 4; ++at)
            storage.SaveValue("TfmPrognoz", TfmPrognoz::Bulletins[at].AddressKey, addresses[at]);
    }
    static void Download(TfmPrognoz& window) {
        QSignalSpy finished(&window, &TfmPrognoz::DownloadsFinished);
        window.FinfButton.click();
        EXPECT_FALSE(window.FinfButton.isEnabled()) << "one download at a time";
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_TRUE(window.FinfButton.isEnabled());
    }

    TestEnvironment env;
    FormStorage storage;
};

TEST_F(PrognozWindowTest, BulletinsComeOverHttpAndFtpWithoutBlockingTheWindow) {
    if (!LocalFtpServer::ModuleInstalled())
        GTEST_SKIP() << "python3-pyftpdlib is not installed: the FTP bulletins are not tested";
    LocalFtpServer ftp;
    ASSERT_GT(ftp.Port(), 0);
    ASSERT_TRUE(QDir().mkpath(ftp.Path("pub/latest")) && QDir().mkpath(ftp.Path("pub/weekly")));
    for (const auto& [path, bytes] : {std::pair{"pub/latest/45DF.txt", ForecastText({4})},
                                      {"pub/latest/Predict.txt", kPredict},
                                      {"pub/weekly/RecentIndices.txt", kRecentIndices}}) {
        QFile file(ftp.Path(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    LoopbackHttpServer http;
    http.Put("/text/wwv.txt", {.Body = kDailyReport});
    const QString ftpRoot = QStringLiteral("ftp://127.0.0.1:%1").arg(ftp.Port());
    SetAddresses({http.Url("/text/wwv.txt"), ftpRoot + "/pub/latest/45DF.txt",
                  ftpRoot + "/pub/latest/Predict.txt", ftpRoot + "/pub/weekly/RecentIndices.txt"});

    TfmPrognoz window(storage, env.Home());
    EXPECT_EQ(window._Findex.value(), 88) << "nothing is fetched before the operator asks";
    EXPECT_EQ(window.Series4->count(), 0);
    window.show();
    Download(window);
    EXPECT_TRUE(window.Label4.text().isEmpty()) << window.Label4.text().toStdString();
    EXPECT_EQ(ReadAll(FilePath("wwv.txt")), kDailyReport);
    EXPECT_EQ(ReadAll(FilePath("RecentIndices.txt")), kRecentIndices);
    EXPECT_EQ(window.InfoLabel.text(), " 2024 Mar 05 0305 UTC");
    EXPECT_EQ(window.SolarfluxLabel.text(), "Solar flux 145 and estimated planetary A-index 7");
    EXPECT_EQ(window._Findex.value(), 145);
    EXPECT_EQ(window._Aindex.value(), 7);
    EXPECT_EQ(window.Kindex.value(), 2);
    EXPECT_EQ(window.Image1.ShapeF.toolTip(), "Solar flux = 145");
    EXPECT_EQ(window.Image1.ShapeAR.toolTip(), "K-index = 2");
    EXPECT_EQ(window.Image1.ShapeF.y() + window.Image1.ShapeF.height() / 2,
              PrognozNomogram::FluxCentreY(145));
    EXPECT_EQ(window.Image1.ShapeAR.x() + window.Image1.ShapeAR.width() / 2, 101);
    EXPECT_EQ(window.Series4->count(), 40) << "a comment line among the AP rows";
    EXPECT_EQ(window.LineSeries1->count(), 45);
    EXPECT_EQ(window.Series1->count(), 12);
    EXPECT_EQ(window.Series3->count(), 8);
    EXPECT_TRUE(window.RichEdit3.toPlainText().startsWith(":Predicted Sunspot Number"));

    // The values and labels come back with the next window, before any file is read.
    window.close();
    QFile::remove(FilePath("wwv.txt"));
    TfmPrognoz again(storage, env.Home());
    EXPECT_EQ(again._Findex.value(), 145);
    EXPECT_EQ(again.Kindex.value(), 2);
    EXPECT_EQ(again.KindexLabel.text(), window.KindexLabel.text());
    EXPECT_EQ(again.LineSeries1->count(), 45) << "read from the file fetched before";
}

TEST_F(PrognozWindowTest, AFailedDownloadKeepsTheEarlierFileAndItsValues) {
    Write("wwv.txt", kDailyReport);
    Write("45DF.txt", ForecastText());
    Write("Predict.txt", kPredict);
    Write("RecentIndices.txt", kRecentIndices);
    LoopbackHttpServer http;
    QByteArray changed = kDailyReport;
    changed.replace("Solar flux 145", "Solar flux 99");
    http.Put("/text/wwv.txt", {.Body = changed, .CutHalf = true});
    http.Put("/pub/latest/45DF.txt", {.Body = "Service unavailable", .Status = 503});
    http.Put("/pub/latest/Predict.txt", {.Body = ""});
    SetAddresses({http.Url("/text/wwv.txt"), http.Url("/pub/latest/45DF.txt"),
                  http.Url("/pub/latest/Predict.txt"), "ftp://127.0.0.1:1/pub/weekly/RecentIndices.txt"});

    TfmPrognoz window(storage, env.Home());
    EXPECT_EQ(window._Findex.value(), 145);
    Download(window);
    EXPECT_EQ(ReadAll(FilePath("wwv.txt")), kDailyReport) << "a cut reply is no bulletin";
    EXPECT_EQ(ReadAll(FilePath("45DF.txt")), ForecastText()) << "an error status is no bulletin";
    EXPECT_EQ(ReadAll(FilePath("Predict.txt")), kPredict) << "an empty reply is no bulletin";
    EXPECT_EQ(ReadAll(FilePath("RecentIndices.txt")), kRecentIndices) << "a refused FTP connection";
    EXPECT_EQ(window._Findex.value(), 145);
    EXPECT_EQ(window.Series4->count(), 45);
    EXPECT_EQ(window.Series1->count(), 12);
    const QStringList problems = window.Label4.text().split('\n');
    EXPECT_EQ(problems.size(), 4) << window.Label4.text().toStdString();
    EXPECT_TRUE(window.Label4.text().contains("127.0.0.1:1/pub/weekly/RecentIndices.txt"));
    EXPECT_EQ(QDir(env.Home()).entryList({"*.part", "*.txt.*"}, QDir::Files), QStringList())
        << "no staged file is left behind";
}

TEST_F(PrognozWindowTest, OnlyAFileThatIsItsBulletinReplacesTheKeptOneAndItIsTheUsersAlone) {
    if (!LocalFtpServer::ModuleInstalled())
        GTEST_SKIP() << "python3-pyftpdlib is not installed: the FTP bulletins are not tested";
    Write("wwv.txt", kDailyReport);
    Write("45DF.txt", ForecastText());
    Write("RecentIndices.txt", kRecentIndices);
    LocalFtpServer ftp;
    ASSERT_GT(ftp.Port(), 0);
    ASSERT_TRUE(QDir().mkpath(ftp.Path("pub/latest")) && QDir().mkpath(ftp.Path("pub/weekly")));
    QByteArray malformed = ForecastText();
    malformed.replace("03Apr24 008", "03Apr24 0O8");
    QByteArray noBlocks = ":Product: 45 Day AP Forecast  45DF.txt\n:Issued: 2024 Mar 31 2117 UTC\n";
    for (const auto& [path, bytes] : {std::pair{"pub/latest/45DF.txt", malformed},
                                      {"pub/latest/Predict.txt", kPredict},
                                      {"pub/weekly/RecentIndices.txt", QByteArray("<html><body>Not found</body></html>")}}) {
        QFile file(ftp.Path(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    LoopbackHttpServer http;
    http.Put("/text/wwv.txt", {.Body = "<!DOCTYPE html>\n<html><head><title>Maintenance</title></head></html>\n"});
    const QString ftpRoot = QStringLiteral("ftp://127.0.0.1:%1").arg(ftp.Port());
    SetAddresses({http.Url("/text/wwv.txt"), ftpRoot + "/pub/latest/45DF.txt", ftpRoot + "/pub/latest/Predict.txt",
                  ftpRoot + "/pub/weekly/RecentIndices.txt"});
    TfmPrognoz window(storage, env.Home());
    Download(window);
    EXPECT_EQ(ReadAll(FilePath("wwv.txt")), kDailyReport) << "a web page with status 200";
    EXPECT_EQ(ReadAll(FilePath("45DF.txt")), ForecastText()) << "a forecast with a value that is no number";
    EXPECT_EQ(ReadAll(FilePath("RecentIndices.txt")), kRecentIndices) << "a web page over FTP";
    EXPECT_EQ(ReadAll(FilePath("Predict.txt")), kPredict);
    EXPECT_EQ(window.Label4.text().split('\n').size(), 3) << window.Label4.text().toStdString();
    EXPECT_EQ(PermissionsOf(FilePath("Predict.txt")), 0600);

    // A forecast without its two blocks is no forecast either.
    QFile forecast(ftp.Path("pub/latest/45DF.txt"));
    ASSERT_TRUE(forecast.open(QIODevice::WriteOnly));
    forecast.write(noBlocks);
    forecast.close();
    http.Put("/text/wwv.txt", {.Body = kDailyReport});
    Download(window);
    EXPECT_EQ(ReadAll(FilePath("45DF.txt")), ForecastText());
    EXPECT_EQ(PermissionsOf(FilePath("wwv.txt")), 0600);
}

TEST_F(PrognozWindowTest, ABadNumberInABlockIsNamedByFileAndLine) {
    QByteArray bad = ForecastText();
    bad.replace("03Apr24 008", "03Apr24 0O8");
    Write("45DF.txt", bad);
    TfmPrognoz window(storage, env.Home());
    EXPECT_EQ(window.Label4.text(), "45DF.txt, line 7: \"0O8\" is not a number");
    EXPECT_EQ(window.Series4->count(), 2);
    EXPECT_EQ(window.LineSeries1->count(), 0);
    EXPECT_EQ(window._Findex.value(), 88) << "without wwv.txt the stored values stay";
}

TEST_F(PrognozWindowTest, OnlyFullHttpHttpsOrFtpAddressesAreFollowed) {
    SetAddresses({"file:///etc/passwd", "services.example/text/wwv.txt", "ftp:///no-host", "http://"});
    TfmPrognoz window(storage, env.Home());
    Download(window);
    EXPECT_EQ(window.Label4.text().split('\n').size(), 4) << window.Label4.text().toStdString();
    EXPECT_FALSE(QFile::exists(FilePath("wwv.txt")));
}

} // namespace
