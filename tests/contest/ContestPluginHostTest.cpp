#include "contest/ContestPluginHost.h"
#include "contest/DigitalContestRepeats.h"
#include "core/QsoRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A data folder's Plugins with the test plug-in, a library without
// _GetInfo, and a record file the plug-in writes its calls into.
class PluginFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("Plugins")));
        plugins_ = root_.filePath(QStringLiteral("Plugins"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORNIK_TEST_PLUGIN), Plugin(QStringLiteral("Test.so"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORNIK_NOINFO_PLUGIN), Plugin(QStringLiteral("NoInfo.so"))));
        record_ = root_.filePath(QStringLiteral("record.txt"));
        qputenv("CONTEST_PLUGIN_RECORD", record_.toUtf8());
    }
    void TearDown() override { qunsetenv("CONTEST_PLUGIN_RECORD"); }
    QString Plugin(const QString& name) const { return QDir(plugins_).filePath(name); }
    QStringList Recorded() const {
        QFile file(record_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    static ContestPluginDatabases Databases() {
        return {QStringLiteral("/data/db/logs.mdb"), QStringLiteral("/data/db/awards.mdb"),
                QStringLiteral("/data/db/DB.mdb"), QStringLiteral("Log_1")};
    }

    QTemporaryDir root_;
    QString plugins_;
    QString record_;
};

TEST_F(PluginFolder, LoadedOnlyFromThePluginFolderWithALogOpen) {
    ContestPluginHost host(plugins_);
    EXPECT_FALSE(host.LoadContestPlugin(QStringLiteral("Test.so"), Databases(), false));
    EXPECT_TRUE(Recorded().isEmpty());
    ASSERT_TRUE(host.LoadContestPlugin(QStringLiteral("Test.so"), Databases(), true));
    EXPECT_EQ(host.Name(), QStringLiteral("Test contest plug-in"));
    EXPECT_EQ(host.RunResult(), 7);
    EXPECT_TRUE(host.ScoreChecksDupes());
    EXPECT_STREQ(host.Context().LogFileName, "Log_1");
    EXPECT_STREQ(host.Context().LogDatabase, "/data/db/logs.mdb");
    EXPECT_EQ(Recorded(), QStringList{QStringLiteral("_Run    Log_1")});
    host.UnloadContestPlugin();
    EXPECT_FALSE(host.IsLoaded());
    EXPECT_FALSE(host.ScoreChecksDupes());
    EXPECT_EQ(Recorded().last(), QStringLiteral("_Release"));
}

TEST_F(PluginFolder, PathsLeadingOutOfTheFolderAreRefused) {
    QTemporaryDir outside;
    const QString elsewhere = QDir(outside.path()).filePath(QStringLiteral("x.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORNIK_TEST_PLUGIN), elsewhere));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORNIK_TEST_PLUGIN), root_.filePath(QStringLiteral("x.so"))));
    ASSERT_TRUE(QFile::link(elsewhere, Plugin(QStringLiteral("link.so"))));
    ContestPluginHost host(plugins_);
    for (const QString& name : {QStringLiteral("../x.so"), elsewhere, QStringLiteral("link.so"), QString(),
                                QStringLiteral("."), QStringLiteral("missing.so")}) {
        EXPECT_TRUE(host.PluginPath(name).isEmpty()) << name.toStdString();
        EXPECT_FALSE(host.LoadContestPlugin(name, Databases(), true)) << name.toStdString();
    }
    EXPECT_TRUE(Recorded().isEmpty());
    EXPECT_FALSE(host.LoadContestPlugin(QStringLiteral("NoInfo.so"), Databases(), true));
    EXPECT_EQ(host.PluginGetScore(), 0);
    EXPECT_EQ(host.PluginGrabNumber(), QString());
    EXPECT_EQ(host.PluginAddQSO(), 0);
}

TEST_F(PluginFolder, TheContextCarriesTheAnalysedAndTheSavedContact) {
    ContestPluginHost host(plugins_);
    ASSERT_TRUE(host.LoadContestPlugin(QStringLiteral("Test.so"), Databases(), true));
    ContestCallContext call;
    call.Call = QStringLiteral("K1ABC");
    call.Band = QStringLiteral("14");
    call.Mode = QStringLiteral("CW");
    call.QsoDate = QDate(2009, 3, 25);
    call.QsoTime = QDateTime(call.QsoDate, QTime(12, 0));
    host.FillAnalysedCall(call);
    EXPECT_DOUBLE_EQ(host.Context().QSODate, 39897.0);
    EXPECT_DOUBLE_EQ(host.Context().QSOTime, 0.5);
    EXPECT_EQ(host.PluginGrabNumber(), QStringLiteral("MA"));
    EXPECT_EQ(host.PluginGetScore(), 3);
    call.Call = QStringLiteral("DL1DUP");
    host.FillAnalysedCall(call);
    EXPECT_EQ(host.PluginGetScore(), -1);
    EXPECT_EQ(host.PluginGrabNumber(), QString());

    QsoRecord saved;
    saved.CallSign = QStringLiteral("JA1XYZ");
    saved.DigiBand = 3.5;
    saved.QSOMode = QStringLiteral("SSB");
    saved.QSOTime = QStringLiteral("13:45");
    saved.QSODate = QDate(2009, 3, 25);
    host.FillSavedQso(saved);
    host.PluginAddQSO();
    EXPECT_EQ(Recorded().last(), QStringLiteral("_AddQSO JA1XYZ 3.5 SSB Log_1"));
    EXPECT_NEAR(host.Context().QSOTime, (13 * 60 + 45) / 1440.0, 1e-12);
}

TEST_F(PluginFolder, ChoosingAnotherContestReleasesTheFirstPlugin) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORNIK_TEST_PLUGIN), Plugin(QStringLiteral("Other.so"))));
    ContestPluginHost host(plugins_);
    ASSERT_TRUE(host.LoadContestPlugin(QStringLiteral("Test.so"), Databases(), true));
    EXPECT_TRUE(host.LoadContestPlugin(QStringLiteral("Other.so"), Databases(), true)); // loaded: nothing
    EXPECT_EQ(host.FileName(), QFileInfo(Plugin(QStringLiteral("Test.so"))).canonicalFilePath());
    host.UnloadContestPlugin();
    ASSERT_TRUE(host.LoadContestPlugin(QStringLiteral("Other.so"), Databases(), true));
    EXPECT_EQ(Recorded(), (QStringList{QStringLiteral("_Run    Log_1"), QStringLiteral("_Release"),
                                       QStringLiteral("_Run    Log_1")}));
}

TEST_F(PluginFolder, TheChooserListsPluginsWithGetInfoOnly) {
    const QList<ContestPluginListing> listed = ContestPluginHost::ListPlugins(plugins_);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].Name, QStringLiteral("Test contest plug-in"));
    EXPECT_EQ(listed[0].FileName, QStringLiteral("Test.so"));
    EXPECT_TRUE(Recorded().isEmpty()); // listing does not run a plug-in
    QTemporaryDir empty;
    EXPECT_TRUE(ContestPluginHost::ListPlugins(empty.path()).isEmpty());
}

TEST(ContestPluginText, LongTextsAreCutAtACharacterBoundary) {
    char field[CONTEST_PLUGIN_TEXT];
    ContestPluginHost::CopyText(field, QString(300, QLatin1Char('A')));
    EXPECT_EQ(std::strlen(field), 255u);
    // 127 two-byte letters are 254 bytes; the 128th would end past 255.
    ContestPluginHost::CopyText(field, QString(200, QChar(0x0416)));
    EXPECT_EQ(std::strlen(field), 254u);
    EXPECT_EQ(QString::fromUtf8(field), QString(127, QChar(0x0416)));
}

// The digital window's call check in contest mode with the test plug-in,
// which scores contacts itself: its -1 alone makes a repeat, the log unread.
class UnreadLog : public CallCheckSources {
public:
    bool FindTerritory(const QString&, const QDate&, TFindTerritory& t) const override {
        t.Country = QStringLiteral("Germany");
        t.Continent = QStringLiteral("eu");
        t.Latitude = 51.0;
        t.Longitude = 10.0;
        return true;
    }
    int GetDxccWorkedStatus(const QString&, const QString&, int& worked, const QString&) override {
        worked = 1;
        return 5;
    }
    std::vector<ContestCallRow> LoggedContacts(const QString&) override {
        ++reads;
        return {};
    }
    int reads = 0;
};

TEST_F(PluginFolder, AScoringPluginAloneMarksDigitalRepeats) {
    ContestPluginHost host(plugins_);
    ASSERT_TRUE(host.LoadContestPlugin(QStringLiteral("Test.so"), Databases(), true));
    DigitalContestRepeats judge(&host);
    UnreadLog log;
    QStringList cache;
    CallCheck check(log, cache);
    check.SetContestJudge(&judge);
    CallCheckRequest request;
    request.BandText = QStringLiteral("14.070");
    request.Mode = QStringLiteral("BPSK");
    request.ContestMode = true;
    CallCheckColors colors;
    colors.Worked = 77;
    request.Call = QStringLiteral("DL1DUP");
    const CallCheckResult repeat = check.Check(request, colors);
    EXPECT_TRUE(repeat.Found);
    EXPECT_EQ(repeat.Color, 77);
    EXPECT_TRUE(repeat.Caption.startsWith(QStringLiteral(" DL1DUP !^    ^! Germany, eu")));
    EXPECT_EQ(QString::fromUtf8(host.Context().Continent), QStringLiteral("EU"));
    EXPECT_EQ(QString::fromUtf8(host.Context().Grid), QStringLiteral("JO51AA"));
    request.Call = QStringLiteral("DL1NEW");
    EXPECT_FALSE(check.Check(request, colors).Found);
    EXPECT_EQ(log.reads, 0);
}

} // namespace
