// CW Skimmer's telnet text: lines assembled however the reads split them, the
// login answered, click reports and spots giving their calls; its settings
// file prepared for the link.
#include "TestEnvironment.h"
#include "cluster/skimmer/SkimmerIni.h"
#include "cluster/skimmer/SkimmerSession.h"
#include "data/settings/TIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A spot as CW Skimmer lays it out: the frequency ends at column 24, the call starts at column 27.
QByteArray SkimmerSpot(const QByteArray& call, const QByteArray& khz) {
    return QByteArray("DX de DL1ABC-#:").leftJustified(24 - khz.size(), ' ') + khz + "  " + call.leftJustified(13) +
           "CW 22 dB 24 WPM CQ              1234Z\r\n";
}

const QByteArray kTranscript = "CW Skimmer Telnet cluster port 7300\r\nPlease enter your callsign: "
                               "\r\nHello UA3AAA\r\n" +
                               SkimmerSpot("K1ABC", "14025.0") +
                               "To ALL de SKIMMER <1235Z> : Clicked on \"UA9XYZ\" at 7012.5\r\n"
                               "UA3AAA de SKIMMER 15-Dec-2026 1240Z CwSkimmer >\r\n";

struct Seen {
    QStringList answers, node, spots, clicked, spotted;
    void Add(const SkimmerSession::Output& out) {
        answers += out.Answers;
        for (const TelnetLineRouter::NodeLine& line : out.Lines.Node)
            node << line.Text;
        spots += out.Lines.SpotLines;
        clicked += out.ClickedCalls;
        spotted += out.SpottedCalls;
    }
    bool operator==(const Seen&) const = default;
};

// The stream read in two parts, the first one ending before byte at.
Seen FedInTwo(const QByteArray& stream, qsizetype at, const TelnetLineRouter::Login& login) {
    SkimmerSession session;
    session.Start(login);
    Seen seen;
    seen.Add(session.Feed(QByteArrayView(stream).first(at)));
    seen.Add(session.Feed(QByteArrayView(stream).sliced(at)));
    return seen;
}

} // namespace

TEST(SkimmerSession, TheSameLinesAnswersAndCallsComeOutWhereverTheReadsSplit) {
    const TelnetLineRouter::Login login{"UA3AAA", "UA3AAA", ""};
    SkimmerSession whole;
    whole.Start(login);
    Seen expected;
    expected.Add(whole.Feed(kTranscript));
    EXPECT_EQ(expected.answers, QStringList{"UA3AAA"}) << "the callsign once; no password to give";
    EXPECT_EQ(expected.clicked, QStringList{"UA9XYZ"});
    EXPECT_EQ(expected.spotted, QStringList{"K1ABC"});
    ASSERT_EQ(expected.spots.size(), 2) << "the spot and the click report go to the spot parser";
    EXPECT_FALSE(expected.spots[0].contains("-#"));
    EXPECT_TRUE(expected.spots[1].startsWith("DX de SKIMMER:"));

    for (qsizetype at = 1; at < kTranscript.size(); ++at)
        EXPECT_EQ(FedInTwo(kTranscript, at, login), expected) << "split at " << at;
}

// CW Skimmer's text read with each form of line end (CR LF, LF, LF CR, a lone
// CR), however the reads split it, gives what CR LF gives; a click report
// and a spot sent after the prompt start lines of their own.
TEST(SkimmerSession, EveryLineEndFormGivesTheSameLinesAsCrLf) {
    const TelnetLineRouter::Login login{"UA3AAA", "UA3AAA", ""};
    const QByteArray afterPrompt = "UA3AAA de SKIMMER 15-Dec-2026 1241Z CwSkimmer >"
                                   "To ALL de SKIMMER <1241Z> : Clicked on \"JA1ABC\" at 21074.0\r\n"
                                   "UA3AAA de SKIMMER 15-Dec-2026 1241Z CwSkimmer >" +
                                   SkimmerSpot("UA9XYZ", "7012.5");
    const QByteArray crLf = kTranscript + afterPrompt;
    SkimmerSession reference;
    reference.Start(login);
    Seen expected;
    expected.Add(reference.Feed(crLf));
    EXPECT_EQ(expected.clicked, (QStringList{"UA9XYZ", "JA1ABC"}));
    EXPECT_EQ(expected.spotted, (QStringList{"K1ABC", "UA9XYZ"}));
    EXPECT_EQ(expected.spots.size(), 4);
    for (const QByteArray& ending : {QByteArray("\n"), QByteArray("\n\r"), QByteArray("\r")}) {
        const QByteArray stream = QByteArray(crLf).replace("\r\n", ending);
        for (qsizetype at = 0; at < stream.size(); ++at)
            ASSERT_EQ(FedInTwo(stream, at, login), expected) << ending.toHex().constData() << " split at " << at;
    }
}

TEST(SkimmerSession, ClickReportsAndSpotsNameTheirCalls) {
    struct Case {
        QByteArray line;
        const char* clicked;
        const char* spotted;
    };
    const Case cases[] = {
        {"To ALL de SKIMMER <1235Z> : Clicked on \"UA9XYZ\" at 7012.5", "UA9XYZ", ""},
        {"To ALL de SKIMMER <1235Z> : Clicked on", "", ""},
        {"To ALL de G4ABC: contest this week", "", ""},
        {" To ALL de SKIMMER <1235Z> : Clicked on \"UA9XYZ\"", "", ""},
        {SkimmerSpot("K1ABC", "14025.0").chopped(2), "", "K1ABC"},
        {SkimmerSpot("VERYLONGCALL1", "7012.5").chopped(2), "", "VERYLONGCAL"},
        {"WWV de W0MU <18>:   SFI=150", "", ""},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(SkimmerSession::ClickedCall(line), c.clicked) << c.line.constData();
        EXPECT_EQ(SkimmerSession::SpottedCall(line), c.spotted) << c.line.constData();
    }
    using Target = SkimmerSession::ClickTarget;
    EXPECT_EQ(SkimmerSession::TargetOf("TQuickPanel"), Target::SignalMenu);
    EXPECT_EQ(SkimmerSession::TargetOf("TPanel"), Target::CallWhenEmpty);
    EXPECT_EQ(SkimmerSession::TargetOf("TVirtualStringTree"), Target::Call);
    EXPECT_EQ(SkimmerSession::TargetOf("TForm"), Target::None);
    EXPECT_EQ(SkimmerSession::TargetOf(SkimmerSession::AssumedWindowClass), Target::Call);
}

TEST(SkimmerIni, TheTelnetServerIsSwitchedOnAndAFileThatHasItIsLeftUntouched) {
    TestEnvironment env;
    QTemporaryDir wine;
    const QString program = wine.filePath("CwSkimmer.exe");
    const QString settings = wine.filePath("CwSkimmer.ini");
    // Written in a form no rewrite would keep ("Port = 7300", "01").
    const QByteArray ready = "[Radio]\r\nLO=0\r\n[Telnet]\r\nPort = 7300\r\nAllowAnn=01\r\nTelnetSrvEnabled=1\r\n";
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ready);
    }
    EXPECT_TRUE(SkimmerIni::PrepareCwSkimmerIni(program, 7300));
    QFile same(settings);
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), ready);
    same.close();

    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Radio]\r\nLO=0\r\n[Telnet]\r\nTelnetSrvEnabled=0\r\nPort=7373\r\n");
    }
    EXPECT_TRUE(SkimmerIni::PrepareCwSkimmerIni(program, 7300));
    TIni check;
    check.SetFilename(program);
    EXPECT_EQ(check.ReadInteger("Telnet", "TelnetSrvEnabled", 0), 1);
    EXPECT_EQ(check.ReadInteger("Telnet", "AllowAnn", 0), 1);
    EXPECT_EQ(check.ReadInteger("Telnet", "Port", 0), 7300);
    EXPECT_EQ(check.ReadInteger("Radio", "LO", -1), 0) << "other settings stay";
}
