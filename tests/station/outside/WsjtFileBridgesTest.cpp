#include "WsjtxDatagrams.h"
#include "station/outside/LoggedContactKeys.h"
#include "station/outside/Wsjt6FileBridge.h"
#include "station/outside/WsjtFileRules.h"
#include "station/outside/WsjtxFileBridge.h"
#include "station/outside/WsjtxMessage.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

using EntryField = OutsideEntry::Field;
using HeardKind = WsjtHeard::Kind;

// The entry as a file bridge leaves it, and what it asked the analysis to save.
class FileBridgeEntry : public OutsideEntry {
public:
    bool LogOpen() const override { return true; }
    QString Text(EntryField field) const override { return fields.value(int(field)); }
    void SetText(EntryField field, const QString& text) override { fields[int(field)] = text; }
    void SetMode(const QString& mode) override { fields[int(EntryField::Mode)] = mode; }
    // The analysis applies the reports handed to it and saves with SAVE=Y.
    void AnalyseWith(const QString& call, const QStringList& values) override {
        fields[int(EntryField::Calling)] = call;
        for (const QString& value : values) {
            if (value.startsWith("RST_SENT="))
                fields[int(EntryField::Reportsent)] = value.section('=', 1);
            else if (value.startsWith("RST_RCVD="))
                fields[int(EntryField::Reportrcvd)] = value.section('=', 1);
        }
        if (values.contains("SAVE=Y"))
            saved << QStringList{call} + values;
    }
    void SaveQso() override {}

    // The first contact saved: its call, and these values among those handed to the analysis.
    void ExpectFirstSaved(const QString& call, std::initializer_list<const char*> values) const {
        const QStringList& asked = saved.first();
        EXPECT_EQ(asked.value(0), call);
        for (const char* value : values)
            EXPECT_TRUE(asked.contains(value)) << value << " in " << asked.join(' ').toStdString();
    }

    QHash<int, QString> fields;
    QList<QStringList> saved;
};

// The program's folder, its files and whether it runs.
class BridgeFolder {
public:
    BridgeFolder() {
        window.SetConnectButton = [this](bool down) { buttonDown = down; };
        window.RefreshFromRig = [this] { ++rigRefreshes; };
        window.IsRunning = [this](const QString& name) { return running && name == program; };
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    void Write(const QString& name, const QStringList& lines) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    // The program ends: the button goes up and the rig fills the entry again.
    void ExpectProgramEnd(const std::function<void()>& poll) {
        running = false;
        poll();
        EXPECT_FALSE(buttonDown);
        EXPECT_EQ(rigRefreshes, 1);
    }

    QTemporaryDir dir;
    QString program;
    bool running = true;
    bool buttonDown = false;
    int rigRefreshes = 0;
    BridgeWindow window;
};

const QString kOldRx = QStringLiteral("1830  -12  0.2 1234 # ");
const QString kOldTx = QStringLiteral("1830  Transmitting 14.076 MHz  JT9:  ");
const QString kNewRx = QStringLiteral("240504_183015    14.074 Rx FT8    -12  0.2 1234 ");
const QString kNewTx = QStringLiteral("240504_183030    14.074 Tx FT8      0  0.0 1500 ");
const QString kWsjt6Rx = QStringLiteral("183000  1  -12  0.1  -3  2  *  ");

} // namespace

TEST(WsjtFileRules, WsjtxStatusLines) {
    const struct {
        QString Line, Call, Mode;
    } cases[] = {
        {"14.074;FT8;DL1ABC;-12;FT8;JO62", "DL1ABC", "FT8"},
        {"14.074;FT8;DL1ABC;-12;;JO62", "DL1ABC", "JT9"},
        {"14.074;FT8;DL1ABC", "DL1ABC", "JT9"},
        {"14.074;FT8", "", "JT9"},
        {"", "", "JT9"},
    };
    for (const auto& c : cases) {
        const WsjtxStatus status = ParseWsjtxStatus(c.Line);
        EXPECT_EQ(status.DxCall, c.Call) << c.Line.toStdString();
        EXPECT_EQ(status.Mode, c.Mode) << c.Line.toStdString();
    }
}

TEST(WsjtFileRules, WsjtxReceivedAndSentLines) {
    const struct {
        QStringList NewestFirst;
        HeardKind Received;
        QString Value;
    } received[] = {
        {{kOldRx + "UA3AAA DL1ABC -15"}, HeardKind::Report, "-15"},
        {{kOldRx + "UA3AAA DL1ABC +05"}, HeardKind::Report, "+05"},
        {{kOldRx + "UA3AAA DL1ABC R-15"}, HeardKind::Report, "-15"},
        {{kOldRx + "UA3AAA DL1ABC R+05"}, HeardKind::Report, "+05"},
        {{"1830  -12  0.2 1234 @ UA3AAA DL1ABC -07"}, HeardKind::Report, "-07"},
        {{kOldRx + "UA3AAA DL1ABC 73"}, HeardKind::Nothing, ""},
        {{kOldRx + "UA3AAA DL1ABC RR73"}, HeardKind::Nothing, ""},
        {{kOldRx + "CQ DL1ABC JO62"}, HeardKind::Grid, "JO62"},
        {{kOldRx + "UA3AAA DL1ABC JO62"}, HeardKind::Grid, "JO62"},
        {{kOldRx + "UA9XXX DL1ABC -15"}, HeardKind::Nothing, ""},
        {{kOldRx + "UA3AAA OK1XYZ -15"}, HeardKind::Nothing, ""},
        {{kOldRx + "CQ OK1XYZ JO70"}, HeardKind::Nothing, ""},
        {{"183015  -12  0.2 1234 # UA3AAA DL1ABC -15"}, HeardKind::Nothing, ""},
        {{kOldTx + "UA3AAA DL1ABC -15"}, HeardKind::Nothing, ""},
        // The newest telling line acts; lines of other stations are passed over.
        {{kOldRx + "CQ OK1XYZ JO70", kOldRx + "UA3AAA DL1ABC R-09", kOldRx + "UA3AAA DL1ABC -20"}, HeardKind::Report, "-09"},
        {{kNewRx + "UA3AAA DL1ABC R-15"}, HeardKind::Report, "-15"},
        {{kNewRx + "CQ DL1ABC JO62"}, HeardKind::Grid, "JO62"},
        {{kNewTx + "UA3AAA DL1ABC R-15"}, HeardKind::Nothing, ""},
    };
    for (const auto& c : received) {
        const WsjtHeard heard = ScanWsjtxReceived(c.NewestFirst, "UA3AAA", "DL1ABC");
        EXPECT_EQ(heard.What, c.Received) << c.NewestFirst.first().toStdString();
        EXPECT_EQ(heard.Value, c.Value) << c.NewestFirst.first().toStdString();
    }

    const struct {
        QStringList NewestFirst;
        QString Report; // empty: nothing
    } sent[] = {
        {{kOldTx + "DL1ABC UA3AAA -12"}, "-12"},
        {{kOldTx + "DL1ABC UA3AAA R+05"}, "+05"},
        {{kOldTx + "DL1ABC UA3AAA R-15"}, "-15"},
        {{kOldTx + "DL1ABC UA3AAA 73"}, ""},
        {{kOldTx + "DL1ABC UA3AAA RR73"}, ""},
        {{kOldTx + "OK1XYZ UA3AAA -12"}, ""},
        {{kNewTx + "DL1ABC UA3AAA R-07"}, "-07"},
        // Only the newest sent message counts.
        {{kOldRx + "UA3AAA DL1ABC -15", kOldTx + "CQ UA3AAA KO85", kOldTx + "DL1ABC UA3AAA -12"}, ""},
    };
    for (const auto& c : sent) {
        const WsjtHeard heard = ScanWsjtxSent(c.NewestFirst, "UA3AAA", "DL1ABC");
        EXPECT_EQ(heard.Value, c.Report) << c.NewestFirst.last().toStdString();
        EXPECT_EQ(heard.What, c.Report.isEmpty() ? HeardKind::Nothing : HeardKind::Report);
    }
}

TEST(WsjtFileRules, Wsjt6Lines) {
    const struct {
        QString Line;
        HeardKind Received;
        QString Value;
    } received[] = {
        {kWsjt6Rx + "CQ DL1ABC JO62", HeardKind::Grid, "JO62"},
        {kWsjt6Rx + "UA3AAA DL1ABC -15", HeardKind::Report, "-15"},
        {kWsjt6Rx + "UA3AAA DL1ABC R-15", HeardKind::Report, "-15"},
        {kWsjt6Rx + "UA3AAA DL1ABC R+05", HeardKind::Report, "+05"},
        {kWsjt6Rx + "UA3AAA DL1ABC 73", HeardKind::Nothing, ""},
        {kWsjt6Rx + "UA3AAA DL1ABC JO62", HeardKind::Grid, "JO62"},
        {kWsjt6Rx + "UA9XXX DL1ABC -15", HeardKind::Nothing, ""},
        {"183000  1  -12  0.1  -3  2  #  UA3AAA DL1ABC -15", HeardKind::Nothing, ""},
        {"1830  1  -12  0.1  -3  2  *  UA3AAA DL1ABC -15", HeardKind::Nothing, ""},
    };
    for (const auto& c : received) {
        const WsjtHeard heard = ScanWsjt6Received({c.Line}, "UA3AAA", "DL1ABC");
        EXPECT_EQ(heard.What, c.Received) << c.Line.toStdString();
        EXPECT_EQ(heard.Value, c.Value) << c.Line.toStdString();
    }

    using Sent = Wsjt6Sent::Kind;
    const struct {
        QString Line;
        Sent What;
        QString Mode, MyCall, DxCall, Report;
    } sent[] = {
        {"183030 Transmitting JT65A DL1ABC UA3AAA KO85", Sent::CallWithLocator, "JT65A", "UA3AAA", "DL1ABC", ""},
        {"183030 Transmitting JT65A CQ UA3AAA KO85", Sent::OwnCq, "JT65A", "UA3AAA", "", ""},
        {"183030 Transmitting JT65A DL1ABC UA3AAA -15", Sent::Report, "JT65A", "UA3AAA", "DL1ABC", "-15"},
        {"183030 Transmitting JT65A DL1ABC UA3AAA R-15", Sent::Report, "JT65A", "UA3AAA", "DL1ABC", "-15"},
        {"183030 Transmitting JT65A DL1ABC UA3AAA R+05", Sent::Report, "JT65A", "UA3AAA", "DL1ABC", "+05"},
        {"183030 Transmitting JT65A DL1ABC UA3AAA 73", Sent::Nothing, "", "", "", ""},
        {"183030 Transmitting JT65A DL1ABC UA3AAA RRR", Sent::Nothing, "", "", "", ""},
    };
    for (const auto& c : sent) {
        const Wsjt6Sent found = ScanWsjt6Sent({c.Line});
        EXPECT_EQ(found.What, c.What) << c.Line.toStdString();
        EXPECT_EQ(found.Mode, c.Mode) << c.Line.toStdString();
        EXPECT_EQ(found.MyCall, c.MyCall) << c.Line.toStdString();
        EXPECT_EQ(found.DxCall, c.DxCall) << c.Line.toStdString();
        EXPECT_EQ(found.Report, c.Report) << c.Line.toStdString();
    }

    const Wsjt6LogLine logged = ParseWsjt6LogLine("2006-Jan-01,18:34,DL1ABC,JO62,144,JT65B");
    EXPECT_EQ(logged.Call, "DL1ABC");
    EXPECT_EQ(logged.Grid, "JO62");
    EXPECT_EQ(logged.Mode, "JT65B");
    EXPECT_TRUE(ParseWsjt6LogLine("2006-Jan-01,18:34").Call.isEmpty());
}

TEST(WsjtxFileBridge, FollowsTheFilesAndSavesEachLoggedContactOnce) {
    BridgeFolder folder;
    folder.program = "wsjtx";
    FileBridgeEntry entry;
    entry.fields[int(EntryField::Mode)] = "SSB";
    QString modeBefore;
    LoggedContactKeys saved;
    WsjtxFileBridge bridge(entry, modeBefore, saved, folder.window);
    WsjtxFileBridge::Files files{"/usr/bin/wsjtx", folder.Path("WSJT-X.ini"), folder.Path("wsjtx_status.txt"),
                                 folder.Path("ALL.TXT"), folder.Path("wsjtx_log.adi")};
    folder.Write("WSJT-X.ini", {"[Configuration]", "MyCall=UA3AAA"});
    // A contact logged before the link started: never saved.
    folder.Write("wsjtx_log.adi", {"<call:6>OK1XYZ <qso_date:8>20240504 <time_on:6>170000 <eor>"});
    folder.Write("wsjtx_status.txt", {"14.074;FT8;OK1XYZ;-12;FT8;JO70"});
    bridge.PollWsjtx(files);
    EXPECT_TRUE(folder.buttonDown);
    EXPECT_EQ(entry.Text(EntryField::Calling), "OK1XYZ");
    EXPECT_EQ(entry.Text(EntryField::Mode), "FT8");
    EXPECT_EQ(modeBefore, "SSB");
    bridge.PollWsjtx(files);
    EXPECT_TRUE(entry.saved.isEmpty());

    // A new DX: "-10" both ways at once, then what ALL.TXT tells.
    folder.Write("wsjtx_status.txt", {"14.074;FT8;DL1ABC;-12;FT8;JO62"});
    entry.fields[int(EntryField::mGrid)].clear();
    bridge.PollWsjtx(files);
    EXPECT_EQ(entry.Text(EntryField::Calling), "DL1ABC");
    EXPECT_EQ(entry.Text(EntryField::Reportrcvd), "-10");
    EXPECT_EQ(entry.Text(EntryField::Reportsent), "-10");
    folder.Write("ALL.TXT", {kNewRx + "CQ DL1ABC JO62", kNewTx + "DL1ABC UA3AAA -12"});
    bridge.PollWsjtx(files);
    EXPECT_EQ(entry.Text(EntryField::mGrid), "JO62");
    EXPECT_EQ(entry.Text(EntryField::Reportsent), "-12");
    folder.Write("ALL.TXT", {kNewRx + "CQ DL1ABC JO62", kNewTx + "DL1ABC UA3AAA -12", kNewRx + "UA3AAA DL1ABC R-07"});
    bridge.PollWsjtx(files);
    EXPECT_EQ(entry.Text(EntryField::Reportrcvd), "-07");

    // Logged without locator and reports: the exchange completes it; later polls save nothing more.
    folder.Write("wsjtx_log.adi", {"<call:6>OK1XYZ <qso_date:8>20240504 <time_on:6>170000 <eor>",
                                   "<call:6>DL1ABC <qso_date:8>20240504 <time_on:6>183015 <mode:3>FT8 <eor>"});
    bridge.PollWsjtx(files);
    ASSERT_EQ(entry.saved.size(), 1);
    entry.ExpectFirstSaved("DL1ABC", {"GRIDSQUARE=JO62", "RST_RCVD=-07", "RST_SENT=-12", "SAVE=Y"});
    EXPECT_EQ(bridge.Exchange().Call, "");
    bridge.PollWsjtx(files);
    EXPECT_EQ(entry.saved.size(), 1);

    // A contact the datagrams saved already is not saved from the log again.
    folder.Write("wsjtx_status.txt", {"14.074;FT8;OK1XYZ;-12;FT8;JO70"});
    bridge.PollWsjtx(files);
    saved.Add(LoggedContactKeys::Key("OK1XYZ", "20240504", "1850"));
    folder.Write("wsjtx_log.adi", {"<call:6>OK1XYZ <qso_date:8>20240504 <time_on:6>185000 <eor>"});
    bridge.PollWsjtx(files);
    EXPECT_EQ(entry.saved.size(), 1);

    folder.ExpectProgramEnd([&] { bridge.PollWsjtx(files); });
}

TEST(WsjtxFileBridge, ALogLineOfAnotherCallWaitsAndWithoutStatusTheModeIsJt9) {
    BridgeFolder folder;
    folder.program = "wsjtx";
    FileBridgeEntry entry;
    QString modeBefore;
    LoggedContactKeys saved;
    WsjtxFileBridge bridge(entry, modeBefore, saved, folder.window);
    WsjtxFileBridge::Files files{"/opt/wsjtx/bin/wsjtx", folder.Path("wsjtx.ini"), folder.Path("wsjtx_status.txt"),
                                 folder.Path("ALL.TXT"), folder.Path("wsjtx_log.adi")};
    bridge.PollWsjtx(files);
    EXPECT_EQ(entry.Text(EntryField::Mode), "JT9");
    folder.Write("wsjtx_status.txt", {"14.074;FT8;DL1ABC;-12;FT8;JO62"});
    bridge.PollWsjtx(files);
    folder.Write("wsjtx_log.adi", {"<call:6>OK1XYZ <qso_date:8>20240504 <time_on:6>183015 <eor>"});
    bridge.PollWsjtx(files);
    EXPECT_TRUE(entry.saved.isEmpty());
    // The log record's own values win over the exchange.
    folder.Write("wsjtx_log.adi", {"<call:6>DL1ABC <gridsquare:4>JO61 <rst_rcvd:3>-03 <rst_sent:4>R+05 "
                                   "<qso_date:8>20240504 <time_on:6>183015 <eor>"});
    bridge.PollWsjtx(files);
    ASSERT_EQ(entry.saved.size(), 1);
    for (const char* value : {"GRIDSQUARE=JO61", "RST_RCVD=-03", "RST_SENT=+05"})
        EXPECT_TRUE(entry.saved.first().contains(value)) << value;
}

TEST(Wsjt6FileBridge, TheSentMessagesNameTheContactAndTheLogSavesItOnce) {
    BridgeFolder folder;
    folder.program = "WSJT6.EXE";
    FileBridgeEntry entry;
    entry.fields[int(EntryField::Mode)] = "CW";
    QString modeBefore;
    Wsjt6FileBridge bridge(entry, modeBefore, folder.window);
    const QString program = folder.Path("WSJT6.EXE");
    folder.Write("WSJT.LOG", {"2006-Jan-01,17:00,OK1XYZ,JO70,144,JT65B"});
    folder.Write("ALL.TXT", {"183030 Transmitting JT65A CQ UA3AAA KO85"});
    bridge.PollWsjt6(program);
    EXPECT_TRUE(folder.buttonDown);
    EXPECT_EQ(entry.Text(EntryField::Calling), "");
    bridge.PollWsjt6(program);
    EXPECT_EQ(entry.Text(EntryField::Mode), "JT65A");
    EXPECT_EQ(modeBefore, "CW");

    folder.Write("ALL.TXT", {"183030 Transmitting JT65A CQ UA3AAA KO85", kWsjt6Rx + "UA3AAA DL1ABC JO62",
                             "183130 Transmitting JT65A DL1ABC UA3AAA KO85"});
    bridge.PollWsjt6(program);
    EXPECT_EQ(entry.Text(EntryField::Calling), "DL1ABC");
    EXPECT_EQ(bridge.PendingCall(), "DL1ABC");
    bridge.PollWsjt6(program);
    EXPECT_EQ(entry.Text(EntryField::mGrid), "JO62");
    folder.Write("ALL.TXT", {"183130 Transmitting JT65A DL1ABC UA3AAA KO85", kWsjt6Rx + "UA3AAA DL1ABC R-15",
                             "183230 Transmitting JT65A DL1ABC UA3AAA R+05"});
    bridge.PollWsjt6(program);
    bridge.PollWsjt6(program);
    EXPECT_EQ(entry.Text(EntryField::Reportrcvd), "-15");
    EXPECT_EQ(entry.Text(EntryField::Reportsent), "+05");

    folder.Write("WSJT.LOG", {"2006-Jan-01,17:00,OK1XYZ,JO70,144,JT65B", "2006-Jan-01,18:34,DL1ABC,JO62,144,JT65B"});
    bridge.PollWsjt6(program);
    EXPECT_EQ(bridge.PendingCall(), "");
    bridge.PollWsjt6(program);
    ASSERT_EQ(entry.saved.size(), 1);
    entry.ExpectFirstSaved("DL1ABC", {"RST_RCVD=-15", "RST_SENT=+05", "SAVE=Y"});
    EXPECT_EQ(entry.Text(EntryField::Mode), "JT65B");

    folder.ExpectProgramEnd([&] { bridge.PollWsjt6(program); });
}

TEST(WsjtxUdpLink, AnRr73SignOffIsNoLocator) {
    FileBridgeEntry entry;
    QString modeBefore;
    WsjtxUdpLink link(entry, modeBefore);
    const auto feed = [&](const QByteArray& datagram) { link.Handle(*WsjtxMessage::Parse(datagram)); };
    feed(WsjtxDatagram::Status("DL1ABC", "FT8", "-12", "UA3AAA"));
    feed(WsjtxDatagram::Decode("UA3AAA DL1ABC RR73"));
    EXPECT_EQ(entry.Text(EntryField::mGrid), "");
    EXPECT_EQ(link.Exchange().Grid, "");
    feed(WsjtxDatagram::Decode("UA3AAA DL1ABC JO62"));
    EXPECT_EQ(entry.Text(EntryField::mGrid), "JO62");
}
