#include "TestEnvironment.h"
#include "station/outside/jt65/Jt65CallTables.h"
#include "station/outside/jt65/Jt65hfLogRules.h"
#include "station/outside/jt65/Jt65hfSettings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(Jt65CallTables, PrefixAndSuffixNumbersInRangeOnly) {
    ASSERT_EQ(Jt65Prefixes().size(), 339);
    ASSERT_EQ(Jt65Suffixes().size(), 12);
    EXPECT_EQ(Jt65Prefixes().indexOf("DL"), 93);
    EXPECT_EQ(Jt65Prefixes().indexOf("PT0S"), 217);
    const struct {
        QString Pfx, Sfx, Expected;
    } cases[] = {
        {"0", "0", "K1ABC"},  {"1", "0", "1A/K1ABC"}, {"339", "", "E5/K1ABC"},   {"340", "13", "K1ABC"},
        {"", "1", "K1ABC/P"}, {"x", "12", "K1ABC/A"}, {"94", "2", "DL/K1ABC/0"}, {"-1", "-1", "K1ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Jt65StationCall("K1ABC", c.Pfx, c.Sfx), c.Expected)
            << c.Pfx.toStdString() << " " << c.Sfx.toStdString();
}

class Jt65hfSettingsTest : public ::testing::Test {
protected:
    // A program file and its settings file in the program's settings folder.
    QString Program(const QString& name) {
        const QString path = env_.Home() + "program/" + name;
        QDir().mkpath(env_.Home() + "program");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    void Settings(const QString& folder, const QString& attributes) {
        QDir().mkpath(AppData() + "/" + folder);
        QFile file(AppData() + "/" + folder + "/station1.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            ("<?xml version=\"1.0\"?>\n<TApplication>\n <Form1 " + attributes + "/>\n</TApplication>\n")
                .toUtf8());
    }
    QString AppData() const { return env_.Home() + "local"; }

    TestEnvironment env_;
};

TEST_F(Jt65hfSettingsTest, PresentSettingsGiveLogsAndCall) {
    Settings("JT65-HF", "csvPath=\"C:\\JT65\" adiPath=\"C:\\JT65\\adi\" call=\"K1ABC\" pfx=\"1\" sfx=\"1\"");
    const Jt65hfSettingsRead plain = ReadJt65hfSettings(Program("JT65-HF.exe"), AppData(), 0);
    EXPECT_EQ(plain.Error, "");
    EXPECT_EQ(plain.Settings.LogPath, "C:\\JT65\\JT65hf-log.csv");
    EXPECT_EQ(plain.Settings.LogAdifPath, "C:\\JT65\\adi\\jt65hf_log.adi");
    EXPECT_EQ(plain.Settings.Call, "1A/K1ABC/P");

    Settings("JT65-HF-Comfort-3", "csvPath=\"/home/op/jt\" logPath=\"/home/op/jt/log.ADI\" call=\"K1ABC\" "
                                  "pfx=\"0\" sfx=\"13\"");
    const Jt65hfSettingsRead comfort = ReadJt65hfSettings(Program("jt65-hf-comfort-3.exe"), AppData(), 0);
    EXPECT_EQ(comfort.Error, "");
    EXPECT_EQ(comfort.Settings.LogPath, "/home/op/jt/JT65hf-log.csv");
    EXPECT_EQ(comfort.Settings.LogAdifPath, "/home/op/jt/log.ADI");
    EXPECT_EQ(comfort.Settings.Call, "K1ABC");
}

TEST_F(Jt65hfSettingsTest, TextLogPathIsRefusedForTheAdifLog) {
    Settings("JT65-HF-Comfort-MORVAX", "csvPath=\"C:\\jt\" logPath=\"C:\\jt\\log.txt\" call=\"K1ABC\"");
    for (int language : {0, 1}) {
        const Jt65hfSettingsRead read =
            ReadJt65hfSettings(Program("JT65-HF-Comfort.exe"), AppData(), language);
        EXPECT_EQ(read.Settings.LogAdifPath, "");
        EXPECT_EQ(read.Settings.Call, "K1ABC");
        EXPECT_TRUE(
            read.Error.endsWith("\"JT65-HF-Comfort-3\",\nSetup ->LogSetup -> Logfile (Path and Filename + "
                                "extension)"));
        EXPECT_TRUE(read.Error.startsWith(language == 1
                                              ? "Файл должен иметь расширение   \".adi\",\n"
                                              : "The file must have the extension of the file name to "
                                                "the  \".adi\",\nfor example: "));
    }
}

TEST_F(Jt65hfSettingsTest, MissingFilesAreReported) {
    const Jt65hfSettingsRead noProgram = ReadJt65hfSettings(env_.Home() + "none/JT65-HF.exe", AppData(), 0);
    EXPECT_EQ(noProgram.Error, "I can not find the file: " + env_.Home() + "none/JT65-HF.exe");
    const Jt65hfSettingsRead noSettings = ReadJt65hfSettings(Program("sg-jt65-hf.exe"), AppData(), 1);
    EXPECT_EQ(noSettings.Error,
              "Не могу  найти файл конфигурации программы JT65-HF: \n" + AppData() + "/JT65-HF/station1.xml");
    EXPECT_EQ(noSettings.Settings.LogPath, "");
    const Jt65hfSettingsRead otherProgram = ReadJt65hfSettings(Program("wsjtx"), AppData(), 0);
    EXPECT_EQ(otherProgram.Error, "I can not find the configuration file of the program JT65-HF: \n");
}

TEST(Jt65hfSettings, ProgramInsideAWinePrefixReadsThatPrefix) {
    TestEnvironment env;
    const QString local =
        env.Home() + "wine/drive_c/users/" + qEnvironmentVariable("USER") + "/AppData/Local";
    ASSERT_TRUE(QDir().mkpath(local));
    EXPECT_EQ(Jt65hfAppDataFolder(env.Home() + "wine/drive_c/Program Files/JT65-HF/JT65-HF.exe"), local);
}

namespace {

// A line of the text log: field 6 is "T" for a sent line, whose message is
// field 7; a received line carries its message in field 8.
QString Received(const QString& message) {
    return "2026-01-05,1230,-12,0.3,1270,3,R,B,\"" + message + "\"";
}
QString Sent(const QString& message) {
    return "2026-01-05,1231,0,0,1270,3,T,\"" + message + "\"";
}

} // namespace

TEST(Jt65hfLogRules, ReceivedLinesGiveGridOrReport) {
    using Kind = Jt65LogFinding::Kind;
    const struct {
        QString Message;
        std::optional<Kind> What;
        QString Value;
    } cases[] = {
        {"K1ABC DL1XY JO62", Kind::Grid, "JO62"},
        {"CQ DL1XY FN42", Kind::Grid, "FN42"},
        {"K1ABC DL1XY R-15", Kind::ReportReceived, "-15"},
        {"K1ABC DL1XY R+05", Kind::ReportReceived, "05"},
        {"K1ABC DL1XY R15", Kind::ReportReceived, "15"},
        {"K1ABC DL1XY -08", Kind::ReportReceived, "-08"},
        {"K1ABC DL1XY +12", Kind::ReportReceived, "12"},
        {"K1ABC DL1XY 73", std::nullopt, ""},
        {"K1ABC DL1XY RRR", std::nullopt, ""},
        {"K1ABC W2ZZ R-15", std::nullopt, ""},
        {"CQ DL1XY R-15", std::nullopt, ""},
        {"K1ABC DL1XY JO62 X", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto found = ScanJt65ReceivedLines({Received(c.Message)}, "K1ABC", "DL1XY");
        ASSERT_EQ(found.has_value(), c.What.has_value()) << c.Message.toStdString();
        if (found) {
            EXPECT_EQ(found->What, *c.What) << c.Message.toStdString();
            EXPECT_EQ(found->Value, c.Value) << c.Message.toStdString();
        }
    }
    // The newest telling line acts; sent lines and other stations are passed over.
    const auto newest = ScanJt65ReceivedLines({Sent("DL1XY K1ABC R-03"), Received("K1ABC W2ZZ -01"),
                                               Received("K1ABC DL1XY R-07"), Received("K1ABC DL1XY JO62")},
                                              "K1ABC", "DL1XY");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->Value, "-07");
    // A received line without its message ends the scan.
    EXPECT_FALSE(ScanJt65ReceivedLines({"2026-01-05,1230,-12,0.3,1270,3,R,B", Received("K1ABC DL1XY R-07")},
                                       "K1ABC", "DL1XY"));
}

TEST(Jt65hfLogRules, SentLinesGiveTheReportSent) {
    const struct {
        QString Message;
        QString Value;
    } cases[] = {
        {"DL1XY K1ABC R-15", "-15"}, {"DL1XY K1ABC R+05", "05"}, {"DL1XY K1ABC R15", "15"},
        {"DL1XY K1ABC -21", "-21"},  {"DL1XY K1ABC 73", ""},     {"K1ABC DL1XY -21", ""},
    };
    for (const auto& c : cases) {
        const auto found =
            ScanJt65SentLines({Received("DL1XY K1ABC -11"), Sent(c.Message)}, "K1ABC", "DL1XY");
        EXPECT_EQ(found ? found->Value : QString(), c.Value) << c.Message.toStdString();
        if (found) {
            EXPECT_EQ(found->What, Jt65LogFinding::Kind::ReportSent);
        }
    }
}

TEST(Jt65hfLogRules, AdifLogSavesOnlyTheEntrysCall) {
    const QString line =
        "<call:5>DL1XY <gridsquare:4>JO62 <mode:4>JT65 <rst_sent:3>-15 <rst_rcvd:3>-07 <eor>";
    const auto contact = Jt65AdifContactToSave(line, "", "DL1XY");
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->Call, "DL1XY");
    EXPECT_EQ(contact->Grid, "JO62");
    EXPECT_EQ(contact->ReportSent, "-15");
    EXPECT_EQ(contact->ReportReceived, "-07");
    EXPECT_FALSE(Jt65AdifContactToSave(line, line, "DL1XY")) << "a line acted on is not saved twice";
    EXPECT_FALSE(Jt65AdifContactToSave(line, "", "dl1xy"));
    EXPECT_FALSE(Jt65AdifContactToSave(line, "", "W2ZZ"));
    EXPECT_FALSE(Jt65AdifContactToSave("", "", ""));
}
