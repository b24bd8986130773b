// The telnet cluster connection: negotiation, lines however the stream is
// split, login answers, routing to the pages, commands on the wire, and the
// cluster panel against a node on 127.0.0.1.
#include "cluster/ClusterSettingsKeys.h"
#include "cluster/skimmer/SkimmerLink.h"
#include "cluster/telnet/ReadSlicer.h"
#include "cluster/telnet/TelnetConnection.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "cluster/telnet/TelnetSession.h"
#include "cluster/telnet/TfmTelnetHosts.h"
#include "core/FrequencyConversion.h"
#include "data/settings/SecretStore.h"
#include "data/settings/TIni.h"
#include "widgets/FormStorage.h"

#include "FakeClusterNode.h"
#include "SpotTestSupport.h"
#include "TestEnvironment.h"
#include "cluster/spots/TelnetSpotStore.h"
#include "core/BandTable.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The login the tests share: the name answers a login prompt, the last field a password prompt.
const TelnetLineRouter::Login kLogin{QStringLiteral("N0CALL"), QStringLiteral("N0CALL"), QStringLiteral("secret")};

// Joins what the node sends and leaves out what it waits for, so the result can be cut anywhere.
QByteArray Stream(const QList<FakeClusterNode::Step>& transcript) {
    QByteArray all;
    for (const FakeClusterNode::Step& step : transcript)
        all += step.Send;
    return all;
}

// What a whole stream led to, gathered over its reads, so that two ways of cutting it can be
// compared.
struct Pages {
    QStringList Node, Talk, Ann, Forecast, Spots;
    QByteArray Answers; // the text sent to the node, negotiation taken out
    QByteArray Negotiation;
    bool operator==(const Pages&) const = default;
};

// Adds the result of one read. The bytes for the node hold both negotiation and typed answers, so
// they are run through a second TelnetProtocol, which gives back the text alone.
void Add(Pages& pages, const TelnetSession::Output& out) {
    for (const TelnetLineRouter::NodeLine& line : out.Lines.Node)
        pages.Node << line.Text;
    pages.Talk += out.Lines.Talk;
    pages.Ann += out.Lines.Announcements;
    pages.Forecast += out.Lines.Forecast;
    pages.Spots += out.Lines.SpotLines;
    TelnetProtocol reader;
    const TelnetProtocol::Result sent = reader.Feed(out.ToNode);
    pages.Answers += sent.Data;
    // Takes the negotiation to stand before the text within one output, as only the length of the
    // text is subtracted.
    pages.Negotiation += out.ToNode.left(out.ToNode.size() - sent.Data.size());
}

// flush: the node hangs up at the end, so text waiting for its line end comes out too.
Pages Play(const QByteArray& stream, const QList<qsizetype>& cuts, const TelnetLineRouter::Login& login = kLogin,
           bool flush = true) {
    TelnetSession session;
    session.Start(login);
    Pages pages;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        Add(pages, session.Feed(QByteArrayView(stream).sliced(from, cut - from)));
        from = cut;
    }
    Add(pages, session.Feed(QByteArrayView(stream).sliced(from)));
    if (flush)
        Add(pages, session.Flush());
    return pages;
}

// Each line in brackets, one a row, for readable failures.
std::string Shown(const QStringList& lines) {
    std::string out;
    for (const QString& line : lines)
        out += '[' + line.toStdString() + "]\n";
    return out;
}

// Builds telnet commands from their byte values, which stay readable as decimal numbers in the
// tables below.
QByteArray Negotiation(std::initializer_list<int> bytes) {
    QByteArray out;
    for (int b : bytes)
        out += char(b);
    return out;
}

// The calls and frequencies a spot store keeps of the spot lines, at 18:00 UTC.
QStringList StoredSpots(const QStringList& spotLines) {
    TBandTable bands;
    FakeSpotLookups lookups;
    TelnetSpotStore store{bands, lookups};
    store.NowUtc = [] { return QDateTime(QDate(2026, 12, 16), QTime(18, 0), Qt::UTC); };
    store.LoadToTelnetDxClaster(false, spotLines);
    QStringList stored;
    for (const TelnetSpot& row : store.Model().Rows())
        stored << row.DX + ' ' + QString::number(row.Freq, 'f', 1) + ' ' + row.Comments;
    return stored;
}

// Node output as DXSpider sends it, with NULs (telnet's no-op) padding and
// inside lines, and a spot whose comment holds 0xFF 0xFA unescaped.
struct NodeBytesCase {
    QByteArray stream;
    QByteArray clean; // the same text without the bytes that are no text
    int spots;
    const char* what;
};

QList<NodeBytesCase> NodeBytesCases() {
    // The length has to be given, as a literal with a NUL in front would otherwise count as empty.
    const QByteArray nul("\0", 1);
    const QByteArray nlb = "DX de W3LPL:     14076.0  JA3NLB       CW 599   1800Z";
    // Spot ends its line with CR LF; chopped(2) takes that off so each case can add an ending of
    // its own.
    const QByteArray k1abc = FakeClusterNode::Spot("W3LPL", 14025.0, "K1ABC", "599", "1800Z").chopped(2);
    const QByteArray ua9xyz = FakeClusterNode::Spot("DL1ABC", 7012.5, "UA9XYZ", "CW 22 dB", "1759Z").chopped(2);
    // In telnet 0xFF 0xFA opens a subnegotiation, which runs until 0xFF 0xF0. That end never comes
    // here, so a reader that waits for it would swallow the rest of the stream. The blank after
    // \xfa also ends the hex escape; a digit there would be read into it.
    const QByteArray ffd = "DX de RA3XX:     14083.0  JA3FFD       \xff\xfa 599   1800Z\r\n";
    const QByteArray rest = k1abc + "\r\n" + ua9xyz + "\r\nTo ALL de G4ABC: contest this weekend\r\n";
    // The clean text is what the session must make of the stream. In the third case a NUL stands
    // between LF and CR, which must still count as one line end. In the fourth it falls after
    // column 28, inside the call JA3NLB.
    return {
        {"Hello\r\n" + nul + nlb + "\r\n", "Hello\r\n" + nlb + "\r\n", 1, "NUL after CR LF"},
        {"Hello\r\n" + nul + nul + nlb + "\r\n" + nul + nul + k1abc + "\r\n" + nul + nul,
         "Hello\r\n" + nlb + "\r\n" + k1abc + "\r\n", 2, "line ends padded with NULs"},
        {"Hello\n" + nul + "\r" + nlb + "\n" + nul + "\r" + k1abc + "\n" + nul + "\r",
         "Hello\n\r" + nlb + "\n\r" + k1abc + "\n\r", 2, "NUL inside LF CR"},
        {nlb.left(28) + nul + nlb.mid(28) + "\r\n" + nul, nlb + "\r\n", 1, "NUL inside a line"},
        {ffd + rest, QByteArray(ffd).replace("\xff\xfa", "") + rest, 3, "0xFF 0xFA in a comment"},
    };
}

} // namespace

// In the byte lists 255 opens a command, 253 and 251 are DO and WILL, 254 and 252 DONT and WONT,
// and 250 to 240 enclose a subnegotiation. A request gets one answer, while a refusal gets none,
// which keeps two ends from answering each other for ever.
TEST(TelnetProtocol, AnswersTerminalTypeDumbAndRefusesTheRest) {
    struct Case {
        QByteArray in;
        QByteArray data;
        QByteArray replies;
        const char* what;
    };
    // "a\xff" and "b" are two literals because b is a hex digit and would be taken into the
    // escape. The last two cases send a subnegotiation that grows too long: its bytes are given
    // back as text, and are searched again for commands while doing so.
    const Case cases[] = {
        {Negotiation({255, 253, 24}), {}, Negotiation({255, 251, 24}), "DO terminal type: WILL"},
        {Negotiation({255, 253, 31}), {}, Negotiation({255, 252, 31}), "DO window size: WONT"},
        {Negotiation({255, 251, 1}), {}, Negotiation({255, 254, 1}), "WILL echo: DONT"},
        {Negotiation({255, 254, 1, 255, 252, 3}), {}, {}, "refusals are not answered"},
        {Negotiation({255, 250, 24, 1, 255, 240}), {}, Negotiation({255, 250, 24, 0}) + "dumb" + Negotiation({255, 240}),
         "terminal type asked: dumb"},
        {"a" + Negotiation({255, 255}) + "b", "a\xff" "b", {}, "IAC IAC is one 0xFF"},
        {"a" + Negotiation({255, 241}) + "b", "ab", {}, "NOP inside a line"},
        {QByteArray("\0a\r\0b\0c\r\n\0\0", 11), "a\rbc\r\n", {}, "NUL is a no-op wherever it stands"},
        {"a" + Negotiation({255, 250}) + QByteArray(100, 'b') + "\r\n", QByteArray("a") + QByteArray(100, 'b') + "\r\n",
         {}, "text past the length of a subnegotiation is read as text again"},
        {Negotiation({255, 250}) + QByteArray(80, 'b') + Negotiation({255, 250, 24, 1, 255, 240}) + "c",
         QByteArray(80, 'b') + "c", Negotiation({255, 250, 24, 0}) + "dumb" + Negotiation({255, 240}),
         "a subnegotiation in the text read again is one"},
    };
    for (const Case& c : cases) {
        // Whole and byte by byte give the same.
        TelnetProtocol whole;
        const TelnetProtocol::Result one = whole.Feed(c.in);
        EXPECT_EQ(one.Data, c.data) << c.what;
        EXPECT_EQ(one.Replies, c.replies) << c.what;
        // A command may be split at any byte, so the unfinished part has to be kept in the object
        // between reads. One object therefore gets the whole input, a byte at a time.
        TelnetProtocol bytewise;
        QByteArray data, replies;
        for (char byte : c.in) {
            const TelnetProtocol::Result part = bytewise.Feed(QByteArrayView(&byte, 1));
            data += part.Data;
            replies += part.Replies;
        }
        EXPECT_EQ(data, c.data) << c.what;
        EXPECT_EQ(replies, c.replies) << c.what;
    }
}

// Tab, CR, LF and escape are dropped from the text, and the one line end is added after it. So
// "BYE" can't become a command of its own, and empty text still sends a line end. Other letters go
// out as UTF-8.
TEST(TelnetProtocol, CommandIsOneLineWithoutControlCharacters) {
    EXPECT_EQ(TelnetProtocol::CommandLine(QStringLiteral("SH/DX\t 10\r\nBYE\x1b")), "SH/DX 10BYE\r\n");
    EXPECT_EQ(TelnetProtocol::CommandLine(QString()), "\r\n");
    EXPECT_EQ(TelnetProtocol::CommandLine(QStringLiteral("ANN Привет")), QStringLiteral("ANN Привет\r\n").toUtf8());
}

// The encoding is chosen for each line: the bytes of the second one are no valid UTF-8, so they
// are read in the code page, and both give the same three letters.
TEST(TelnetLineAssembler, ReadsUtf8OrTheCodePageAndHoldsAtMost64K) {
    TelnetLineAssembler assembler;
    EXPECT_EQ(assembler.Feed("UTF-8 \xd0\x9f\xd1\x80\xd0\xb8\r\ncp1251 \xcf\xf0\xe8\r\n"),
              (QStringList{QStringLiteral("UTF-8 При"), QStringLiteral("cp1251 При")}));
    // A node that sends no line end must not fill the memory. Nothing comes out after 1000 bytes;
    // when the limit is reached, what has gathered is given out as a line and the buffer is empty
    // again.
    const QByteArray endless(TelnetLineAssembler::MaxPending, 'x');
    EXPECT_TRUE(assembler.Feed(endless.left(1000)).isEmpty());
    const QStringList given = assembler.Feed(endless.mid(1000));
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given[0].size(), TelnetLineAssembler::MaxPending);
    EXPECT_TRUE(assembler.Pending().isEmpty());
}

// The transcript is played once with a read for each step, as the reference, and then again with
// one more cut at each offset. A prompt, a negotiation command or a line end split in two must
// change neither the pages nor the number of answers.
TEST(TelnetSession, EverySplitOfTheStreamGivesTheSamePagesAndAnswersOnce) {
    const QList<FakeClusterNode::Step> transcript = FakeClusterNode::LoginTranscript("N0CALL");
    const QByteArray stream = Stream(transcript);
    // The node waits for each answer, so its steps come in reads of their own.
    QList<qsizetype> steps;
    // Gathers the offset at which each step ends. The last step is left out because its end is the
    // end of the stream, not a cut.
    for (qsizetype at = 0; const FakeClusterNode::Step& step : transcript.first(transcript.size() - 1))
        steps << (at += step.Send.size());
    // Adds one cut to those of the steps. Play needs rising offsets, so the list is sorted, and a
    // cut that coincides with a step is not added twice.
    const auto withCut = [&steps](qsizetype cut) {
        QList<qsizetype> cuts = steps;
        if (!cuts.contains(cut))
            cuts << cut;
        std::sort(cuts.begin(), cuts.end());
        return cuts;
    };
    const Pages whole = Play(stream, steps);
    // One name and one password, although the stream also holds a talk line with the words
    // "password:". That line belongs on the talk page and must not be answered.
    EXPECT_EQ(whole.Answers, "N0CALL\r\nsecret\r\n");
    // The answers are WILL for the terminal type, DONT for echo and then the terminal's name.
    EXPECT_EQ(whole.Negotiation, Negotiation({255, 251, 24, 255, 254, 1, 255, 250, 24, 0}) + "dumb" +
                                     Negotiation({255, 240}));
    EXPECT_EQ(whole.Talk, QStringList{QStringLiteral("N0CALL de W1AW: hi, what is the password: for the web page?")});
    EXPECT_EQ(whole.Ann, QStringList{QStringLiteral("To ALL de G4ABC: contest this weekend")});
    ASSERT_EQ(whole.Forecast.size(), 2);
    ASSERT_EQ(whole.Spots.size(), 3);
    EXPECT_TRUE(whole.Spots[1].startsWith(QStringLiteral("DX de DL1ABC: "))) << "the skimmer mark goes";
    EXPECT_TRUE(whole.Node.contains(QStringLiteral("Cluster: 12 nodes, 345 users, uptime 10 я 4"))) << "a byte that is no UTF-8 is read in the code page";

    EXPECT_TRUE(whole.Node.contains(QStringLiteral("login: "))) << "an answered prompt is a line of its own";
    EXPECT_TRUE(whole.Node.contains(QStringLiteral("Password: ")));
    EXPECT_TRUE(whole.Node.contains(QStringLiteral("Hello N0CALL, this is TEST-1 in Hometown")));
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        const Pages split = Play(stream, withCut(cut));
        ASSERT_EQ(split.Node, whole.Node) << "cut at " << cut;
        ASSERT_EQ(split.Talk, whole.Talk) << "cut at " << cut;
        ASSERT_EQ(split.Ann, whole.Ann) << "cut at " << cut;
        ASSERT_EQ(split.Forecast, whole.Forecast) << "cut at " << cut;
        ASSERT_EQ(split.Spots, whole.Spots) << "cut at " << cut;
        ASSERT_EQ(split.Answers, whole.Answers) << "cut at " << cut;
        ASSERT_EQ(split.Negotiation.size(), whole.Negotiation.size()) << "cut at " << cut;
    }
    // The hardest split: each read holds a single byte.
    QList<qsizetype> everyByte;
    for (qsizetype cut = 1; cut < stream.size(); ++cut)
        everyByte << cut;

    EXPECT_EQ(Play(stream, everyByte).Spots, whole.Spots);
}

// Prompts are answered during login alone, since the same words may turn up later in talk or in a
// spot. The node's own prompt or a first spot ends the login, and a password prompt after either
// gets nothing.
TEST(TelnetLineRouter, LoginAnswersOnlyWhileLoggingIn) {
    struct Case {
        QByteArray stream;
        QString password;
        QByteArray answers;
        const char* what;
    };
    // An empty password is answered with two line ends. The repeated "login:" gets one answer, so
    // a node that echoes its prompt is not sent the name twice.
    const Case cases[] = {
        {"Please enter your call: ", QStringLiteral("pw"), "N0CALL\r\n", "a prompt without line end, at once"},
        {"Password: ", QString(), "\r\n\r\n", "no password: two line ends"},
        {"Press Enter to continue\r\n", QStringLiteral("pw"), "\r\n", "Press Enter"},
        {"login: \r\nlogin: \r\n", QStringLiteral("pw"), "N0CALL\r\n", "each prompt once"},
        {"N0CALL de NODE >\r\nPassword: \r\n", QStringLiteral("pw"), "", "after the node prompt"},
        {FakeClusterNode::Spot("W3LPL", 14025.0, "K1ABC", "", "1234Z") + "password: \r\n", QStringLiteral("pw"), "",
         "after the first spot"},
        {"CW Skimmer Telnet cluster port\r\n", QStringLiteral("pw"), "pw\r\n", "CW Skimmer's greeting"},
    };
    for (const Case& c : cases) {
        TelnetSession session;
        session.Start({QStringLiteral("N0CALL"), QStringLiteral("N0CALL"), c.password});
        EXPECT_EQ(session.Feed(c.stream).ToNode, c.answers) << c.what;
    }
}

// A prompt has no line end, so the next text would be glued to it. Once answered, the prompt is
// given out as a line, and the reply starts a new one.
TEST(TelnetSession, TheTextAfterAnAnsweredPromptStartsALineOfItsOwn) {
    // The prompts and greetings of DXSpider and AR-Cluster, and CW Skimmer's greeting.
    struct Case {
        QByteArray prompt;
        QByteArray answer;
        QByteArray next;
        QStringList node;
        int spots;
    };
    const QByteArray spot = FakeClusterNode::Spot("W3LPL", 14025.0, "K1ABC", "599 TNX", "1234Z");
    // In the second case the node first ends the prompt's line itself. That line end belongs to
    // the prompt already given out, so no empty line may appear between the two.
    const Case cases[] = {
        {"login: ", "N0CALL\r\n", "Hello N0CALL, this is GB7DJK in Banbury\r\n",
         {"login: ", "Hello N0CALL, this is GB7DJK in Banbury"}, 0},
        {"Please enter your call: ", "N0CALL\r\n", "\r\nHello N0CALL\r\n" + spot,
         {"Please enter your call: ", "Hello N0CALL", QString::fromLatin1(spot.trimmed())}, 1},
        {"CW Skimmer Telnet cluster port 7300\r\nPlease enter your callsign: ", "N0CALL\r\n", spot,
         {"CW Skimmer Telnet cluster port 7300", "Please enter your callsign: ", QString::fromLatin1(spot.trimmed())},
         1},
    };
    for (const Case& c : cases) {
        TelnetSession session;
        session.Start({QStringLiteral("N0CALL"), QStringLiteral("N0CALL"), QString()});
        Pages pages;
        // The session reports a prompt that still waits in Prompt. An answered one must be gone
        // from there, or it would be shown twice: as a waiting text and as a line.
        const TelnetSession::Output asked = session.Feed(c.prompt);
        EXPECT_EQ(asked.ToNode, c.answer) << c.prompt.constData();
        EXPECT_TRUE(asked.Prompt.isEmpty()) << "an answered prompt waits no more";
        Add(pages, asked);
        Add(pages, session.Feed(c.next));
        EXPECT_EQ(pages.Node, c.node) << c.prompt.constData();
        EXPECT_EQ(pages.Spots.size(), c.spots) << c.prompt.constData();
    }
}

// A node may glue a spot to its prompt: DXSpider sends "login: " and its
// node prompt ("M7BAW de GB7NHR 29-Jan-2021 2021Z dxspider >") without a
// line end. However the stream is split, the spot is a line of its own and
// reaches the parser; talk and announcements quoting a spot stay whole.
TEST(TelnetSession, ASpotGluedToAPromptIsALineOfItsOwn) {
    const QByteArray spot = FakeClusterNode::Spot("W3LPL", 14025.0, "JA2GLB", "CQ", "0500Z");
    const QString spotLine = QString::fromLatin1(spot.trimmed());
    const QByteArray prompt = "N0CALL de FAKE-1 16-Dec-2026 0500Z dxspider >";
    struct Case {
        QByteArray stream;
        QStringList node;
        QByteArray answers;
        int spots;
    };
    // The blank between prompt and spot stays with the prompt, so the spot line begins at "DX de"
    // as the parser expects. Empty lines are kept in the node's text.
    const Case cases[] = {
        {"\r\nWelcome\r\n\r\nlogin: " + spot, {"", "Welcome", "", "login: ", spotLine}, "N0CALL\r\n", 1},
        {prompt + spot, {QString::fromLatin1(prompt), spotLine}, "", 1},
        {prompt + " " + spot, {QString::fromLatin1(prompt + " "), spotLine}, "", 1},
        {"N0CALL de W1AW: DX de is how a spot starts\r\n", {"N0CALL de W1AW: DX de is how a spot starts"}, "", 0},
        {"To ALL de G4ABC: " + spot, {"To ALL de G4ABC: " + spotLine}, "", 0},
    };
    for (const Case& c : cases) {
        // Cut 0 stands for the stream in one read. The others also fall inside the prompt and
        // inside "DX de", where the session can't yet know what is coming.
        for (qsizetype cut = 0; cut < c.stream.size(); ++cut) {
            const Pages pages = Play(c.stream, cut == 0 ? QList<qsizetype>{} : QList<qsizetype>{cut});
            ASSERT_EQ(pages.Node, c.node) << c.stream.constData() << " cut at " << cut;
            ASSERT_EQ(pages.Spots.size(), c.spots) << c.stream.constData() << " cut at " << cut;
            // Indexing an empty list would be an error, so the text is compared only where a spot
            // is expected.
            if (c.spots > 0) {
                ASSERT_EQ(pages.Spots[0], spotLine);
            }
            ASSERT_EQ(pages.Answers, c.answers) << c.stream.constData() << " cut at " << cut;
        }
    }
}

// Nodes end their lines with CR LF, LF, LF CR or a lone CR; each form ends one
// line, also when a read ends between its two characters. DXSpider sends its
// prompt without a line end, so whatever comes next is glued to it; every
// kind of line a page takes starts a line of its own after the prompt. The
// node hangs up at no point: each line must come out as its end arrives.
TEST(TelnetSession, EveryLineEndFormAndEveryKindAfterThePromptReachTheirPages) {
    const TelnetLineRouter::Login login{QStringLiteral("UA3AAA"), QStringLiteral("UA3AAA"), QString()};
    const QByteArray prompt = "UA3AAA de FAKE-1 16-Dec-2026 1324Z dxspider >";
    const QByteArray spot = FakeClusterNode::Spot("W3LPL", 14025.0, "JA2GLB", "CQ", "1324Z").chopped(2);
    const QByteArray ownSpot = FakeClusterNode::Spot("DL1ABC", 7012.5, "UA9XYZ", "599", "1323Z").chopped(2);
    // Pairs a line with the page that must receive it, named by a pointer to the member of Pages.
    // The node page gets each line as well.
    struct Kind {
        QByteArray line;
        QStringList Pages::*page;
        int prompts = 1; // a node may repeat its prompt before the next line
    };
    const Kind kinds[] = {
        {spot, &Pages::Spots},
        {FakeClusterNode::Spot("G4ABC", 14030.2, "ZL1AAA", "up 1", "1324Z").chopped(2), &Pages::Spots, 2},
        {"To ALL de W1AW: glued announcement", &Pages::Ann},
        {"WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms", &Pages::Forecast},
        {"WCY de DK0WCY-1 <13> : K=2 expK=0 A=9 R=87 SFI=150 SA=qui GMF=qui Au=no", &Pages::Forecast},
        {"UA3AAA de W1AW: glued talk to you", &Pages::Talk},
    };
    struct Ending {
        QByteArray bytes;
        const char* name;
    };
    // LF CR is the awkward one: its CR alone would also be a line end. A cut between the two
    // characters must not turn the second into an empty line.
    const Ending endings[] = {{"\r\n", "CR LF"}, {"\n", "LF"}, {"\n\r", "LF CR"}, {"\r", "CR"}};
    for (const Ending& ending : endings) {
        QByteArray stream = "Hello UA3AAA, this is FAKE-1" + ending.bytes + ownSpot + ending.bytes;
        Pages expected;
        expected.Node = QStringList{QStringLiteral("Hello UA3AAA, this is FAKE-1"), QString::fromLatin1(ownSpot)};
        expected.Spots << QString::fromLatin1(ownSpot);
        // Stream and expectation grow together, so a kind added to the table needs no other
        // change. Each prompt becomes a node line of its own, also when it comes twice in a row.
        for (const Kind& kind : kinds) {
            for (int i = 0; i < kind.prompts; ++i) {
                stream += prompt;
                expected.Node << QString::fromLatin1(prompt);
            }
            stream += kind.line + ending.bytes;
            expected.Node << QString::fromLatin1(kind.line);
            (expected.*kind.page) << QString::fromLatin1(kind.line);
        }
        for (qsizetype cut = 0; cut < stream.size(); ++cut) {
            const Pages pages = Play(stream, cut == 0 ? QList<qsizetype>{} : QList<qsizetype>{cut}, login, false);
            // Compares through Shown, so a failure prints one bracketed line a row and trailing
            // blanks can be seen.
            for (QStringList Pages::*page : {&Pages::Node, &Pages::Spots, &Pages::Ann, &Pages::Forecast, &Pages::Talk})
                ASSERT_EQ(Shown(pages.*page), Shown(expected.*page)) << ending.name << ", cut at " << cut;
        }

        TBandTable bands;
        FakeSpotLookups lookups;
        TelnetSpotStore store{bands, lookups};
        // A minute after the oldest line, 1323Z, so none of the spots is too old to keep.
        store.NowUtc = [] { return QDateTime(QDate(2026, 12, 16), QTime(13, 24), Qt::UTC); };
        // Takes the spots on to the store, as a line may reach the right page and still be cut in
        // a way the parser refuses.
        store.LoadToTelnetDxClaster(false, Play(stream, {}, login, false).Spots);
        QStringList stored;
        for (const TelnetSpot& row : store.Model().Rows())
            stored << row.Spotter + ' ' + row.DX + ' ' + QString::number(row.Freq, 'f', 1) + ' ' + row.Comments;
        EXPECT_EQ(stored, (QStringList{"DL1ABC UA9XYZ 7012.5 599", "W3LPL JA2GLB 14025.0 CQ", "G4ABC ZL1AAA 14030.2 up 1"}))
            << ending.name;
        // The frequency of 14025.0 kHz has the slot 14025 with tenth 0, so the spot has also
        // reached the band map's slots.
        ASSERT_NE(store.Slots().At({14025, 0}), nullptr) << ending.name;
        EXPECT_EQ(store.Slots().At({14025, 0})->Call, QStringLiteral("JA2GLB")) << ending.name;
    }
}

// However the stream is split, the NULs vanish, the text after 0xFF 0xFA is
// read, and every spot is stored once. The node hangs up at no point.
TEST(TelnetSession, NulsAndAnUnescapedSubnegotiationStartLoseNoText) {
    for (const NodeBytesCase& c : NodeBytesCases()) {
        const Pages clean = Play(c.clean, {}, kLogin, false);
        ASSERT_EQ(clean.Spots.size(), c.spots) << c.what;
        ASSERT_EQ(StoredSpots(clean.Spots).size(), c.spots) << c.what;
        QList<qsizetype> everyByte;
        for (qsizetype cut = 1; cut < c.stream.size(); ++cut)
            everyByte << cut;
        // The last value of the loop is past the final cut and stands for the stream fed byte by
        // byte. Cut 0 gives an empty first read, which must do no harm.
        for (qsizetype cut = 0; cut <= c.stream.size(); ++cut) {
            const Pages pages = Play(c.stream, cut == c.stream.size() ? everyByte : QList<qsizetype>{cut}, kLogin, false);
            ASSERT_EQ(Shown(pages.Node), Shown(clean.Node)) << c.what << ", cut at " << cut;
            ASSERT_EQ(pages.Ann, clean.Ann) << c.what << ", cut at " << cut;
            ASSERT_EQ(StoredSpots(pages.Spots), StoredSpots(clean.Spots)) << c.what << ", cut at " << cut;
        }
    }
}

// Four lines that look like one kind and belong to another. The first starts like talk to the own
// call but is the node's prompt. A "Clicked on" announcement with a call is rewritten as a spot
// line and leaves the announcements, while one with an empty call stays there.
TEST(TelnetLineRouter, RoutesLinesToTheirPages) {
    TelnetLineRouter router;
    router.Start(kLogin);
    const TelnetLineRouter::Batch batch = router.Route({
        QStringLiteral("N0CALL de TEST-1 15-Dec-2026 1240Z dxspider >"),
        QStringLiteral("To ALL de SKIMMER <1234Z> : Clicked on \"K1ABC\" at 14025.0"),
        QStringLiteral("To ALL de SKIMMER <1235Z> : Clicked on \"\" at 14025.0"),
        QStringLiteral("DX de XX9XX:     abc  K1ABC  nothing                               1236Z"),
    });
    EXPECT_TRUE(batch.Talk.isEmpty()) << "the node prompt is no talk";
    EXPECT_EQ(batch.Announcements,
              QStringList{QStringLiteral("To ALL de SKIMMER <1235Z> : Clicked on \"\" at 14025.0")});
    ASSERT_EQ(batch.SpotLines.size(), 1) << "a line without a frequency goes no further";
    EXPECT_EQ(batch.SpotLines[0], QStringLiteral("DX de SKIMMER:   14025.0  K1ABC        Clicked                        1234Z"));
    // The fourth line has "abc" where the frequency belongs. It is still shown in the node window,
    // with a tint of its own.
    EXPECT_EQ(batch.Node[3].Kind, TelnetLineRouter::NodeLine::Tint::NoFrequency);
    EXPECT_EQ(TelnetLineRouter::SpotBand(batch.SpotLines[0]), QStringLiteral("14"));
}

TEST(TelnetLineRouter, SpotOnADisabledBandStillGoesToTheParser) {
    TBandTable& table = ProgramBandTable();
    // The table is shared by the whole program, so a copy is kept and put back before the first
    // assertion; a failing ASSERT leaves the test at once and would skip it.
    const TBandTable saved = table;
    for (int row = 1; row <= TBandTable::RowCount; ++row) {
        if (table.Row(row).MhzText == QStringLiteral("14")) {
            // The band gets a colour as well, so that a BandColor of 0 shows the switch at work
            // and not a band that had no colour.
            table.Row(row).Telnet = 0;
            table.Row(row).Color = 255;
        }
    }
    TelnetLineRouter router;
    router.Start(kLogin);
    const TelnetLineRouter::Batch batch =
        router.Route({QString::fromLatin1(FakeClusterNode::Spot("W3LPL", 14025.0, "K1ABC", "", "1234Z").trimmed())});
    table = saved;
    ASSERT_EQ(batch.SpotLines.size(), 1);
    EXPECT_EQ(batch.Node[0].BandColor, 0) << "shown uncoloured";
}

// Opens a panel on a home directory of its own, with a stored login and a node list that points to
// a fake node. Messages that would open a window go into errors_ instead.
class TelnetPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        ini_.SetFilename(env_.Home() + QStringLiteral("vornik.INI"));
        ini_.WriteString(ClusterSettingsKeys::SetupTelnet, ClusterSettingsKeys::TelnetLogin, QStringLiteral("N0CALL"));
        secrets_.Write(ClusterSettingsKeys::PasswordSecret, QStringLiteral("secret"));
    }

    // The node file and the stored host are written before the panel is built, because it reads
    // both on the way up. In the panel's list AAA-1 comes first, so TEST-1, the fake node, is
    // number 1 although the file names it first. The panel works on the fixture's members and has
    // to be destroyed before them.
    std::unique_ptr<TelnetPanel2> OpenPanel(quint16 port) {
        QFile nodes(env_.Home() + ClusterSettingsKeys::NodeListFile);
        EXPECT_TRUE(nodes.open(QIODevice::WriteOnly));
        nodes.write(QStringLiteral("\"TEST-1\",,\"127.0.0.1\",\"%1\"\nAAA-1,node.invalid,23\n").arg(port).toUtf8());
        nodes.close();
        ini_.WriteString(ClusterSettingsKeys::NodeSection, ClusterSettingsKeys::TelnetHost, QStringLiteral("127.0.0.1"));
        auto panel = std::make_unique<TelnetPanel2>(ini_, storage_, secrets_, env_.Home());
        // The call, the error display and later the opening of files are functions the panel asks
        // for, so a test can replace them.
        panel->OwnCall = [] { return QStringLiteral("N0CALL"); };
        panel->ShowError = [this](const QString& text) { errors_ << text; };
        panel->resize(800, 400);
        panel->show();
        return panel;
    }

    // env_ must stay first: storage_ takes its path from it while the fixture is being built.
    TestEnvironment env_;
    TIni ini_;
    FormStorage storage_{env_.Config() + QStringLiteral("registry.ini"), SecretStore::Backend::FileOnly};
    SecretStore secrets_{SecretStore::Backend::FileOnly};
    QStringList errors_;
};

TEST_F(TelnetPanelTest, ConnectLogsInAndFillsThePages) {
    FakeClusterNode node(FakeClusterNode::LoginTranscript("N0CALL"));
    auto panel = OpenPanel(node.Port());
    EXPECT_EQ(panel->TelnetHost.text(), QStringLiteral("TEST-1 -> 127.0.0.1 : %1").arg(node.Port()));
    // The spy has to be in place before the click, or the first batches would go by uncounted.
    QSignalSpy spots(&panel->Connection(), &TelnetConnection::SpotLinesReceived);
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    // A fake node is finished when it has received the answers its script waits for and sent all
    // its steps. The panel may still be reading then, so the next wait is for the last prompt to
    // appear in the window.
    QTRY_VERIFY_WITH_TIMEOUT(node.Finished(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().contains(QStringLiteral("dxspider >")), 10000);
    EXPECT_FALSE(panel->ConnectBt.isEnabled());
    EXPECT_TRUE(panel->DisConnect.isEnabled());
    EXPECT_TRUE(panel->Panel8.isVisible());
    EXPECT_EQ(node.Received().count("secret"), 1) << "talk asking for a password gets none";
    EXPECT_EQ(node.Received().count("N0CALL\r\n"), 1);
    EXPECT_TRUE(panel->TelnetMemoTalk.toPlainText().contains(QStringLiteral("N0CALL de W1AW")));
    // The node's prompt also starts with the own call and "de", but is no talk.
    EXPECT_FALSE(panel->TelnetMemoTalk.toPlainText().contains(QStringLiteral("dxspider")));
    EXPECT_EQ(panel->TelnetMemoAnn.toPlainText(), QStringLiteral("To ALL de G4ABC: contest this weekend"));
    EXPECT_EQ(panel->TelnetMemoWWV.document()->blockCount(), 2);
    // How many batches the three spots come in depends on how the reads fall, so the lines are
    // added up.
    int spotLines = 0;
    for (const QList<QVariant>& batch : spots)
        spotLines += batch[0].toStringList().size();
    EXPECT_EQ(spotLines, 3);

    // A command from the command panel, and one typed into the node window.
    const qsizetype before = node.Received().size();
    panel->cbTelnetCommand.setCurrentText(QStringLiteral("SHOW/DX"));
    QTest::keyClicks(&panel->TelnetCommand, QStringLiteral("20"));
    QTest::keyClick(&panel->TelnetCommand, Qt::Key_Return);
    // Keys pressed in the node window are gathered there as a line, and Typing stays true until
    // Enter sends it.
    QTest::keyClicks(&panel->TelnetMemo, QStringLiteral("sh/wwv"));
    EXPECT_TRUE(panel->Typing());
    QTest::keyClick(&panel->TelnetMemo, Qt::Key_Return);
    EXPECT_FALSE(panel->Typing());
    QTRY_COMPARE_WITH_TIMEOUT(node.Received().mid(before), QByteArray("SHOW/DX 20\r\nsh/wwv\r\n"), 10000);

    // A node that ends the link is no error: the buttons go back, and no message is shown.
    node.Drop();
    QTRY_VERIFY_WITH_TIMEOUT(panel->ConnectBt.isEnabled(), 10000);
    EXPECT_FALSE(panel->DisConnect.isEnabled());
    EXPECT_TRUE(errors_.isEmpty());
}

// The limit is 200 lines, and one more cuts the window down to the newest 100, here 102 to 201.
// Cutting well below the limit means it need not happen again with the next line.
TEST_F(TelnetPanelTest, NodeWindowDropsToAHundredLinesPastTwoHundred) {
    QByteArray lines;
    for (int i = 1; i <= 201; ++i)
        lines += "line " + QByteArray::number(i) + "\r\n";
    FakeClusterNode node({{{}, lines}});
    auto panel = OpenPanel(node.Port());
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().endsWith(QStringLiteral("line 201")), 10000);
    EXPECT_EQ(panel->TelnetMemo.document()->blockCount(), TelnetPanel2::KeptNodeLines);
    EXPECT_TRUE(panel->TelnetMemo.toPlainText().startsWith(QStringLiteral("line 102\n")));
}

TEST_F(TelnetPanelTest, ARefusedConnectionIsReportedAndConnectComesBack) {
    quint16 closedPort = 0;
    {
        // Takes a free port from the system and gives it up at the end of the block, so that
        // nothing is listening there when the panel connects.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    auto panel = OpenPanel(closedPort);
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!errors_.isEmpty(), 10000);
    EXPECT_TRUE(panel->ConnectBt.isEnabled());
}

// The window then holds three lines, numbered from 0: the greeting, a spot and a line of plain
// text. They are used to pick a call by a click and a name by a selection.
TEST_F(TelnetPanelTest, ClicksInTheNodeWindowPickCallsAndTexts) {
    FakeClusterNode node({{{}, "Hello\r\n" + FakeClusterNode::Spot("W3LPL", 14025.0, "K1ABC/P", "599", "1234Z") +
                                   "Name Ivan QTH Moscow\r\n"}});
    auto panel = OpenPanel(node.Port());
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().contains(QStringLiteral("Moscow")), 10000);
    QSignalSpy clicked(panel.get(), &TelnetPanel2::CallClicked);
    QSignalSpy name(panel.get(), &TelnetPanel2::NamePicked);
    QWidget* view = panel->TelnetMemo.viewport();
    const QTextBlock spotLine = panel->TelnetMemo.document()->findBlockByNumber(1);
    const QRect spotRect = panel->TelnetMemo.cursorRect(QTextCursor(spotLine));
    // Four pixels into the line is over "DX de", not over the call. A click anywhere in a spot
    // line names the spotted call, with its "/P".
    QTest::mouseClick(view, Qt::LeftButton, {}, spotRect.center() + QPoint(4, 0));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toString(), QStringLiteral("K1ABC/P"));
    // Just below the spot, so the click lands on the plain text line.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(4, spotRect.bottom() + 4));
    EXPECT_EQ(clicked.size(), 1) << "a line that is no spot names no call";

    // Moves to the second word and selects it.
    QTextCursor select(panel->TelnetMemo.document()->findBlockByNumber(2));
    select.movePosition(QTextCursor::NextWord);
    select.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    panel->TelnetMemo.setTextCursor(select); // as a drag over the word leaves it
    // Sends a release without a press, as a press would drop the selection that has just been set.
    QTest::mouseRelease(view, Qt::LeftButton, {}, panel->TelnetMemo.cursorRect(select).center());
    EXPECT_FALSE(panel->TelnetMemoMenu.isVisible()) << "a drag only selects";
    emit panel->TelnetMemo.customContextMenuRequested(panel->TelnetMemo.cursorRect(select).center());
    EXPECT_TRUE(panel->TelnetMemoMenu.isVisible()) << "the right button offers the selection";
    EXPECT_EQ(panel->TelnetMemoMenuText->text(), QStringLiteral("Ivan"));
    // The items are found by their text, so the order of the menu is free to change.
    for (QAction* item : panel->TelnetMemoMenu.actions()) {
        if (item->text() == QStringLiteral("Name"))
            item->trigger();
    }
    ASSERT_EQ(name.size(), 1);
    EXPECT_EQ(name[0][0].toString(), QStringLiteral("Ivan"));
}

TEST_F(TelnetPanelTest, TheNodeListReloadsWhenItsFileChanges) {
    // No connection is made in this test, so the port is just a number in the list.
    auto panel = OpenPanel(23);
    QString opened;
    // Catches the path that would otherwise be opened with another program.
    panel->OpenFile = [&opened](const QString& path) { opened = path; };
    ASSERT_EQ(panel->Nodes().size(), 2u);
    QTest::mouseClick(&panel->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(opened, env_.Home() + ClusterSettingsKeys::NodeListFile);
    QFile nodes(opened);
    // Appends, so the two nodes that were there stay and the count goes from 2 to 3. The panel
    // notices the change by itself and in its own time, hence the wait.
    ASSERT_TRUE(nodes.open(QIODevice::WriteOnly | QIODevice::Append));
    nodes.write("ZZ1ZZ,zz.example.org,7300\n");
    nodes.close();
    QTRY_COMPARE_WITH_TIMEOUT(panel->Nodes().size(), 3u, 10000);
    EXPECT_EQ(panel->CurrentNode(), 1) << "the stored node is shown again";
}

// A line typed in the node window holds back what the node sends, so that the text does not get
// mixed into it. If the operator leaves it, the held lines must appear and the typed text must not
// be sent later by a stray Enter.
TEST_F(TelnetPanelTest, AnAbandonedCommandLineIsNotSentAndHeldLinesAppear) {
    FakeClusterNode node(QList<FakeClusterNode::Step>{{{}, "Hello\r\n"}});
    auto panel = OpenPanel(node.Port());
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().contains(QStringLiteral("Hello")), 10000);
    QTest::keyClicks(&panel->TelnetMemo, QStringLiteral("sh/dx"));
    ASSERT_TRUE(panel->Typing());
    node.Send("N0CALL de W1AW: are you there?\r\n");
    // The talk page is not held back, so its text shows that the line has arrived and was routed.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->TelnetMemoTalk.toPlainText().isEmpty(), 10000);
    EXPECT_FALSE(panel->TelnetMemo.toPlainText().contains(QStringLiteral("W1AW"))) << "held under the typed line";
    // Called directly in place of waiting for the idle time to pass.
    panel->TypingIdleElapsed();
    EXPECT_FALSE(panel->Typing());
    EXPECT_EQ(panel->TelnetMemo.toPlainText(), QStringLiteral("Hello\nsh/dx\nN0CALL de W1AW: are you there?"));
    QTest::keyClick(&panel->TelnetMemo, Qt::Key_Return);
    // What the node has received must be exactly this command. Had Enter sent the abandoned line,
    // it would stand in front, as both go over one connection in order.
    panel->SendTelnetCommand(QStringLiteral("BYE"));
    QTRY_COMPARE_WITH_TIMEOUT(node.Received(), QByteArray("BYE\r\n"), 10000); // nothing went before it
}

// A question the program does not answer itself is shown while its line is still open, and is
// replaced by the finished line later. If the window only added text, the question would stand
// there twice.
TEST_F(TelnetPanelTest, ANodesQuestionShowsBeforeItsLineEndsAndOnlyOnce) {
    FakeClusterNode node(QList<FakeClusterNode::Step>{{{}, "Welcome\r\nPlease enter your name: "},
                                                      {"Ivan\r\n", "\r\nHello Ivan\r\n"}});
    auto panel = OpenPanel(node.Port());
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(panel->TelnetMemo.toPlainText(), QStringLiteral("Welcome\nPlease enter your name: "),
                              10000);
    QTest::keyClicks(&panel->TelnetMemo, QStringLiteral("Ivan"));
    QTest::keyClick(&panel->TelnetMemo, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().endsWith(QStringLiteral("Hello Ivan")), 10000);
    // The typed answer gets a line of its own. The line end the node sends first closes the
    // question and leaves no empty line.
    EXPECT_EQ(panel->TelnetMemo.toPlainText().toStdString(), "Welcome\nPlease enter your name: \nIvan\nHello Ivan");

    // Left alone, the question gives way to its whole line.
    panel->btClearTelnetClick();
    // This time nobody answers. When the line end comes, the text shown for the open line is taken
    // over as the whole line.
    node.Send("Your QTH: ");
    QTRY_COMPARE_WITH_TIMEOUT(panel->TelnetMemo.toPlainText(), QStringLiteral("Your QTH: "), 10000);
    node.Send("\r\nnext\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(panel->TelnetMemo.toPlainText(), QStringLiteral("Your QTH: \nnext"), 10000);
}

// The node's prompt waits without a line end until the next spot arrives in a
// later read; the spot still shows and goes to the parser as a line of its own.
TEST_F(TelnetPanelTest, ASpotAfterTheNodesPromptShowsAndIsKept) {
    const QByteArray spot = FakeClusterNode::Spot("W3LPL", 14025.0, "JA2GLB", "CQ", "0500Z");
    // The first step glues a spot to the login prompt in one read, and the answer to that prompt
    // releases the second. The stream opens with an empty line, which the window does not show.
    FakeClusterNode node(QList<FakeClusterNode::Step>{
        {{}, "\r\nWelcome\r\n\r\nlogin: " + spot},
        {"N0CALL\r\n", "Hello N0CALL\r\nN0CALL de FAKE-1 16-Dec-2026 0500Z dxspider >"}});
    auto panel = OpenPanel(node.Port());
    QSignalSpy spots(&panel->Connection(), &TelnetConnection::SpotLinesReceived);
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(node.Finished(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().contains(QStringLiteral("Hello N0CALL")), 10000);
    // Sent only after the prompt has been read, so the session is already holding an open line
    // when the spot arrives.
    node.Send(spot);
    // One batch for each spot, which shows that neither waited for the other.
    QTRY_COMPARE_WITH_TIMEOUT(spots.size(), 2, 10000);
    const QString spotLine = QString::fromLatin1(spot.trimmed());
    EXPECT_EQ(spots[0][0].toStringList(), QStringList{spotLine});
    EXPECT_EQ(spots[1][0].toStringList(), QStringList{spotLine});
    // Reads that follow each other closely are written together, within a frame.
    QTRY_COMPARE_WITH_TIMEOUT(
        panel->TelnetMemo.toPlainText(),
        QStringLiteral("Welcome\n\nlogin: \n%1\nHello N0CALL\nN0CALL de FAKE-1 16-Dec-2026 0500Z dxspider >\n%1")
            .arg(spotLine),
        10000);
}

// A node's NULs and unescaped 0xFF 0xFA, sent whole and a byte at a time:
// the node window shows the text without them, every spot is stored once,
// and what the node sends next is read.
TEST_F(TelnetPanelTest, NulsAndAnUnescapedSubnegotiationStartLoseNoText) {
    for (const NodeBytesCase& c : NodeBytesCases()) {
        for (const bool byteByByte : {false, true}) {
            // Node and panel are new for each run, so a line left over from one case can't help
            // the next.
            FakeClusterNode node;
            auto panel = OpenPanel(node.Port());
            QStringList spotLines;
            QObject::connect(&panel->Connection(), &TelnetConnection::SpotLinesReceived, panel.get(),
                             [&spotLines](const QStringList& lines) { spotLines += lines; });
            QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(node.Connected(), 10000);
            if (byteByByte) {
                // TCP may join these single bytes again on the way. Exact splits are covered by
                // the session test of the same name; here the whole path through the socket is
                // what counts.
                for (const char byte : c.stream)
                    node.Send(QByteArray(1, byte));
            } else {
                node.Send(c.stream);
            }
            // A marker to wait for. It also shows that the unfinished subnegotiation has not
            // swallowed what comes after it.
            node.Send("Still here\r\n");
            QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().endsWith(QStringLiteral("Still here")), 10000)
                << c.what << (byteByByte ? ", a byte at a time" : "");
            // The expected pages come from a session fed with the clean text, marker included, so
            // the panel is measured against the same rules.
            const Pages clean = Play(c.clean + "Still here\r\n", {}, kLogin, false);
            EXPECT_EQ(panel->TelnetMemo.toPlainText(), clean.Node.join(QLatin1Char('\n'))) << c.what;
            EXPECT_EQ(panel->TelnetMemoAnn.toPlainText(), clean.Ann.join(QLatin1Char('\n'))) << c.what;
            EXPECT_EQ(StoredSpots(spotLines), StoredSpots(clean.Spots)) << c.what;
            EXPECT_EQ(StoredSpots(spotLines).size(), c.spots) << c.what;
        }
    }
}

// TEST-1 is row 1 and AAA-1 row 0. Escape closes the list and leaves the choice alone, while Enter
// takes the row the keys have moved to and writes it into the field.
TEST_F(TelnetPanelTest, TheNodeFieldDropsDownTheNodeGrid) {
    auto panel = OpenPanel(7300);
    // The list belongs to the panel and has no accessor, so it is looked up by type among its
    // children.
    auto* hosts = panel->findChild<TfmTelnetHosts*>();
    ASSERT_NE(hosts, nullptr);
    QTest::mouseClick(&panel->TelnetHost, Qt::LeftButton);
    ASSERT_TRUE(hosts->isVisible());
    EXPECT_EQ(hosts->PopupGrid.currentRow(), 1) << "on the chosen node";
    QTest::keyClick(&hosts->PopupGrid, Qt::Key_Escape);
    EXPECT_FALSE(hosts->isVisible());
    EXPECT_EQ(panel->CurrentNode(), 1);
    QTest::mouseClick(&panel->TelnetHost, Qt::LeftButton);
    QTest::keyClick(&hosts->PopupGrid, Qt::Key_Up);
    QTest::keyClick(&hosts->PopupGrid, Qt::Key_Return);
    EXPECT_FALSE(hosts->isVisible());
    EXPECT_EQ(panel->CurrentNode(), 0);
    EXPECT_EQ(panel->TelnetHost.text(), QStringLiteral("AAA-1 -> node.invalid : 23"));
}

// With no login name stored, the own call is used, and StoredLogin gives the same result for the
// node and for the skimmer link. The skimmer sends a spot right after the login, which must not be
// lost to the prompt before it.
TEST_F(TelnetPanelTest, CwSkimmerLogsInWithTheNodesCallAndItsFirstSpotIsKept) {
    ini_.WriteString(ClusterSettingsKeys::SetupTelnet, ClusterSettingsKeys::TelnetLogin, QString());
    secrets_.Write(ClusterSettingsKeys::PasswordSecret, QString());
    // The second step waits for the call with a bare LF, unlike the CR LF that a node is sent.
    FakeClusterNode skimmer(QList<FakeClusterNode::Step>{
        {{}, "CW Skimmer Telnet cluster port 7300\r\nPlease enter your callsign: "},
        {"UA3AAA\n", FakeClusterNode::Spot("DL1ABC-#", 14025.0, "K1ABC", "CW 22 dB 24 WPM CQ", "1234Z")}});
    auto panel = OpenPanel(skimmer.Port());
    panel->OwnCall = [] { return QStringLiteral("UA3AAA"); };
    EXPECT_EQ(panel->StoredLogin().Name, QStringLiteral("UA3AAA")) << "the call the node connection logs in with";
    SkimmerLink link;
    link.Port = skimmer.Port();
    QSignalSpy spots(&link, &SkimmerLink::SpotLinesReceived);
    QSignalSpy errors(&link, &SkimmerLink::SocketError);
    QSignalSpy dropped(&link, &SkimmerLink::Dropped);
    // The link has no window; its lines are shown in the panel's node window.
    QObject::connect(&link, &SkimmerLink::LinesRouted, panel.get(), &TelnetPanel2::ShowRouted);
    link.ConnectCwSkimmer(panel->StoredLogin());
    QTRY_VERIFY_WITH_TIMEOUT(skimmer.Finished(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(spots.size(), 1, 10000);
    // The node sent DL1ABC-#, and the mark after the call is gone.
    EXPECT_TRUE(spots[0][0].toStringList().value(0).startsWith(QStringLiteral("DX de DL1ABC: ")));
    EXPECT_EQ(skimmer.Received(), QByteArray("UA3AAA\n"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->TelnetMemo.toPlainText(),
                              QStringLiteral("CW Skimmer Telnet cluster port 7300\nPlease enter your callsign: \n") +
                                  spots[0][0].toStringList().value(0),
                              10000);

    // CW Skimmer ending the link is a drop to retry, not an error for the window's title.
    skimmer.Drop();
    QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 1, 10000);
    EXPECT_TRUE(errors.isEmpty());
    // A second skimmer takes the place of the first, so that a link can be closed from this side.
    FakeClusterNode again;
    link.Port = again.Port();
    link.ConnectCwSkimmer(panel->StoredLogin());
    QTRY_VERIFY_WITH_TIMEOUT(link.IsConnected(), 10000);
    link.Close();
    QTRY_VERIFY_WITH_TIMEOUT(!link.IsConnected(), 10000);
    // Gives a late Dropped signal time to arrive; without the pause the count could be read too
    // early.
    QTest::qWait(50);
    EXPECT_EQ(dropped.size(), 1) << "a link the operator closes is not retried";
}

// 5000 spots sent in one go must not block the window. Batches are kept small and the event loop
// has to get its turn between them, which a timer proves.
TEST_F(TelnetPanelTest, AReplayedHistoryComesInSlicesWithTheEventLoopRunningBetween) {
    QByteArray history;
    for (int i = 0; i < 5000; ++i)
        history += FakeClusterNode::Spot("W3LPL", 14000.0 + i / 10.0, "K" + QByteArray::number(i) + "ABC", "599",
                                         "1234Z");
    FakeClusterNode node({{{}, history}});
    auto panel = OpenPanel(node.Port());
    int spots = 0;
    qsizetype largestBatch = 0;
    int ticksWhileReading = 0;
    QTimer loop;
    // With an interval of 0 the timer fires on each pass of the event loop. Ticks count only after
    // the first spot and before the last, as those outside show nothing about the reading.
    loop.setInterval(0);
    QObject::connect(&loop, &QTimer::timeout, &loop, [&] {
        if (spots > 0 && spots < 5000)
            ++ticksWhileReading;
    });
    loop.start();
    QObject::connect(&panel->Connection(), &TelnetConnection::SpotLinesReceived, panel.get(),
                     [&](const QStringList& lines) {
                         spots += int(lines.size());
                         largestBatch = std::max(largestBatch, lines.size());
                         // Makes each batch take real time, so that a turn's budget runs out and
                         // the reader has to stop and come back.
                         QTest::qSleep(2); // a parser that takes its time
                     });
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(spots, 5000, 60000);
    // Reckons with at least 60 bytes for a spot line, so a larger batch would mean more than one
    // slice was handed over together.
    EXPECT_LE(largestBatch, ReadSlicer::SliceBytes / 60) << "one slice of whole lines at a time";
    EXPECT_GT(ticksWhileReading, 0) << "the window answers while the history is read";
    // The node window ends with the history's last lines, whole and in order.
    const QString last = QString::fromLatin1(history.split('\n').at(4999).trimmed());
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().endsWith(last), 10000);
    const QStringList shown = panel->TelnetMemo.toPlainText().split(QLatin1Char('\n'));
    // How often the window was cut depends on the timing, so its length is only known to lie
    // between the two limits.
    EXPECT_LE(shown.size(), TelnetPanel2::MaxNodeLines);
    EXPECT_GE(shown.size(), TelnetPanel2::KeptNodeLines);
    const QList<QByteArray> sent = history.trimmed().split('\n');
    // Both lists are lined up at their ends: row i of the window is the sent line that stands as
    // far from the last one.
    for (qsizetype i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], QString::fromLatin1(sent[sent.size() - shown.size() + i].trimmed())) << i;
}

// Each page gets 201 lines, one more than it may keep. The kinds alternate, and talk comes last in
// each round, so "talk 201" on its page means the others have been routed as well.
TEST_F(TelnetPanelTest, EveryTextPageKeepsAtMostTwoHundredLines) {
    QByteArray lines;
    for (int i = 1; i <= 201; ++i) {
        const QByteArray n = QByteArray::number(i);
        lines += "To ALL de G4ABC: announcement " + n + "\r\n";
        lines += "WWV de W0MU <18>:   SFI=" + n + ", A=5, K=1\r\n";
        lines += "N0CALL de W1AW: talk " + n + "\r\n";
    }
    FakeClusterNode node({{{}, lines}});
    auto panel = OpenPanel(node.Port());
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemoTalk.toPlainText().endsWith(QStringLiteral("talk 201")), 10000);
    for (QPlainTextEdit* page : {&panel->TelnetMemoAnn, &panel->TelnetMemoWWV, &panel->TelnetMemoTalk}) {
        EXPECT_LE(page->document()->blockCount(), TelnetPanel2::MaxNodeLines) << page->objectName().toStdString();
        EXPECT_GE(page->document()->blockCount(), TelnetPanel2::KeptNodeLines) << page->objectName().toStdString();
    }
    EXPECT_TRUE(panel->TelnetMemoAnn.toPlainText().endsWith(QStringLiteral("announcement 201")));
    // Lines added from outside the node's stream go through the same limit.
    panel->AddTalkLine(QStringLiteral("trace"));
    EXPECT_LE(panel->TelnetMemoTalk.document()->blockCount(), TelnetPanel2::MaxNodeLines);
}

TEST_F(TelnetPanelTest, ConnectWithoutANodeConnectsOnceOneIsChosen) {
    FakeClusterNode node(FakeClusterNode::LoginTranscript("N0CALL"));
    auto panel = OpenPanel(node.Port());
    // The panel has read the stored host already, so it is emptied and the list loaded again; that
    // leaves no node chosen, which is -1.
    ini_.WriteString(ClusterSettingsKeys::NodeSection, ClusterSettingsKeys::TelnetHost, QString());
    panel->LoadNodeList();
    ASSERT_EQ(panel->CurrentNode(), -1);
    EXPECT_TRUE(panel->WriteBt.isEnabled()) << "a web spot needs no node";
    auto* hosts = panel->findChild<TfmTelnetHosts*>();
    ASSERT_NE(hosts, nullptr);
    // With no node to connect to, the click opens the list and the wish to connect is remembered
    // until a row is taken.
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    ASSERT_TRUE(hosts->isVisible());
    QTest::keyClick(&hosts->PopupGrid, Qt::Key_Down);
    QTest::keyClick(&hosts->PopupGrid, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(node.Connected(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(node.Finished(), 10000);
    EXPECT_FALSE(panel->ConnectBt.isEnabled());

    // A chooser opened from the node field only chooses.
    panel->Connection().Disconnect();
    QTRY_VERIFY_WITH_TIMEOUT(panel->ConnectBt.isEnabled(), 10000);
    // The wish must be used up by now. If it were still there, taking a row would start a
    // connection, and the button would be disabled.
    QTest::mouseClick(&panel->TelnetHost, Qt::LeftButton);
    QTest::keyClick(&hosts->PopupGrid, Qt::Key_Up);
    QTest::keyClick(&hosts->PopupGrid, Qt::Key_Return);
    EXPECT_EQ(panel->CurrentNode(), 0);
    EXPECT_TRUE(panel->ConnectBt.isEnabled());
}

// The slicer may only start a slice if it expects to finish within the turn. Two slices of two
// thirds would end at four thirds of the budget, so the second must wait for the event loop.
TEST(ReadSlicerTest, ASliceThatWouldOverrunTheBudgetWaitsForTheNextTurn) {
    // Each slice takes two thirds of a turn's budget on this clock: a second one would end past it.
    const qint64 sliceMs = ReadSlicer::BudgetMs * 2 / 3;
    // Time moves only when a slice is taken, so the result does not depend on how fast the machine
    // is.
    qint64 clock = 0;
    int slices = 0;
    ReadSlicer slicer([&](QByteArrayView) {
        ++slices;
        clock += sliceMs;
    });
    slicer.NowMs = [&clock] { return clock; };
    QByteArray lines;
    for (int i = 0; i < 400; ++i)
        lines += "DX de W3LPL:     14025.0  K1ABC        599                            1234Z\r\n";
    slicer.Add(lines); // the first turn runs at once
    EXPECT_EQ(slices, 1) << "one slice, not a second one past the budget";
    QTRY_VERIFY_WITH_TIMEOUT(slicer.Idle(), 10000);
    // A slice runs on to the end of its last line.
    EXPECT_GE(slices, int(lines.size() / (ReadSlicer::SliceBytes + lines.indexOf('\n') + 1)));
}

// Slices end after a whole line end of whatever form the node uses, so a node
// ending its lines with a lone CR is read a few lines at a time too.
TEST(ReadSlicerTest, EverySliceEndsAfterAWholeLineEndOfAnyForm) {
    const QByteArray line = "DX de W3LPL:     14025.0  K1ABC        599                            1234Z";
    for (const QByteArray& ending : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\n\r"), QByteArray("\r")}) {
        QList<QByteArray> slices;
        ReadSlicer slicer([&slices](QByteArrayView bytes) { slices << bytes.toByteArray(); });
        // With the clock standing still the budget is never used up, so the size alone decides
        // where a slice ends.
        slicer.NowMs = [] { return qint64(0); }; // every slice fits the turn's budget
        QByteArray lines;
        for (int i = 0; i < 400; ++i)
            lines += line + ending;
        slicer.Add(lines);
        QTRY_VERIFY_WITH_TIMEOUT(slicer.Idle(), 10000);
        // Joined again, the slices must give the input: nothing lost, doubled or out of order.
        EXPECT_EQ(slices.join(), lines) << ending.toHex().constData();
        EXPECT_GT(slices.size(), 1) << ending.toHex().constData();
        for (const QByteArray& slice : slices) {
            // For CR LF and LF CR the slice must hold both characters. An end after the first
            // would leave the second at the head of the next slice.
            ASSERT_TRUE(slice.endsWith(line + ending)) << ending.toHex().constData();
            ASSERT_LE(slice.size(), ReadSlicer::SliceBytes + line.size() + ending.size()) << ending.toHex().constData();
        }
    }
}

// The slicer takes from the socket only as much as it can work on and leaves the rest there. The
// largest amount waiting is noted at each slice.
TEST(ReadSlicerTest, ALongWriteIsReadFromTheSocketAChunkAtATime) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    qsizetype mostWaiting = 0;
    QByteArray taken;
    // The function refers to the slicer it is given to. That works because it is not called before
    // bytes are read, when the slicer is complete.
    ReadSlicer slicer([&](QByteArrayView bytes) {
        taken += bytes;
        mostWaiting = std::max(mostWaiting, slicer.Waiting());
    });
    slicer.ReadFrom(client);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(server.waitForNewConnection(10000));
    // The connection belongs to the server and is deleted with it.
    QTcpSocket* node = server.nextPendingConnection();
    QByteArray history;
    for (int i = 0; history.size() < 4 * 1024 * 1024; ++i)
        history += "To ALL de G4ABC: announcement " + QByteArray::number(i) + "\r\n";
    node->write(history);
    QTRY_COMPARE_WITH_TIMEOUT(taken.size(), history.size(), 60000);
    EXPECT_EQ(taken, history);
    EXPECT_LE(mostWaiting, ReadSlicer::ChunkBytes) << "a 4 MB write is never copied whole into memory";
}

TEST(ReadSlicerTest, WhatTheSocketHoldsWhenTheNodeHangsUpIsTaken) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    QByteArray taken;
    ReadSlicer slicer([&](QByteArrayView bytes) { taken += bytes; });
    slicer.ReadFrom(client);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(server.waitForNewConnection(10000));
    QTcpSocket* node = server.nextPendingConnection();
    QByteArray lines;
    for (int i = 0; lines.size() < 512 * 1024; ++i)
        lines += "line " + QByteArray::number(i) + "\r\n";
    node->write(lines);
    // Qt sends what is still to be written before it closes, so the end of the link comes after
    // the data but may be noticed while much of it is unread.
    node->disconnectFromHost();
    bool drained = false;
    // The disconnect is the moment when bytes could be lost. WhenDrained calls back once the rest
    // has been taken, and only then is the total compared.
    QObject::connect(&client, &QTcpSocket::disconnected, &client, [&] { slicer.WhenDrained([&] { drained = true; }); });
    QTRY_VERIFY_WITH_TIMEOUT(drained, 60000);
    EXPECT_EQ(taken.size(), lines.size());
}

TEST_F(TelnetPanelTest, UnderTheLogAtTheFirstSizeTheNodeWindowShowsItsLines) {
    FakeClusterNode node(FakeClusterNode::LoginTranscript("N0CALL"));
    auto panel = OpenPanel(node.Port());
    // The least a first start gives the panel under the log: 200 px for the
    // extra panels, 80 of them for the previous contacts.
    panel->resize(1200, 120);
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().contains(QStringLiteral("dxspider >")), 10000);
    ASSERT_TRUE(panel->Panel6.isVisible());
    ASSERT_TRUE(panel->Panel8.isVisible());
    // The layout settles after the panels have become visible, so the height is waited for and not
    // read at once.
    QTRY_VERIFY(panel->TelnetMemo.viewport()->height() >= 2 * panel->TelnetMemo.fontMetrics().lineSpacing());
    EXPECT_GE(panel->Panel8.height(), panel->TelnetCommand.sizeHint().height()) << "the command line is whole";
}
