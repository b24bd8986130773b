/*
 * Checks the search for a call in the web call books against a local HTTP server that replays
 * canned pages. A test builds settings with OnlySource, switches on more sources where it needs
 * them, and RunSearch runs the search on a worker thread. The server keeps the targets it was
 * asked for, so the tests compare what was requested, in which order and how often, as well as the
 * reported results. Session keys travel in the settings: the search may replace a stale one, and
 * Outcome brings the new settings and the renewal flags back. The two tests at the end go without
 * RunSearch: one drives TSearchThread through its signals, the other calls the parsing helpers
 * directly.
 */
#include "lookup/web/WebCallbookSearch.h"
#include "OnWorkerThread.h"
#include "ReplayHttpServer.h"
#include "TestEnvironment.h"
#include "lookup/web/TSearchThread.h"

#include <QSignalSpy>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Reply = ReplayHttpServer::Reply;

// Puts the root element round a reply, as a login, an error and a station differ only inside it.
QByteArray HamQth(const QByteArray& inner) {
    return "<?xml version=\"1.0\"?>\n<HamQTH version=\"2.7\" xmlns=\"https://www.hamqth.com\">\n" + inner +
           "\n</HamQTH>\n";
}

// In these replies the Session element stands beside the Callsign element, so one page can carry
// both the data and the key.
QByteArray Qrz(const QByteArray& inner) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<QRZDatabase version=\"1.34\" "
           "xmlns=\"http://xmldata.qrz.com\">\n" +
           inner + "\n</QRZDatabase>\n";
}

// The edge cases read by the first test are in here: an entity in nick, an empty adr_street1 that
// leaves a blank part in the address, and eqsl with N, which adds nothing to the comments.
const QByteArray kHamQthStation =
    HamQth("<search>\n<callsign>ok1xyz</callsign>\n<nick>Jan &amp; Eva</nick>\n"
           "<qth>Kladno</qth>\n<country>Czech Republic</country>\n<adif>503</adif>\n"
           "<grid>jo70ed</grid>\n<adr_name>Jan Novak</adr_name>\n<adr_street1/>\n"
           "<adr_city>Kladno</adr_city>\n<adr_zip>27201</adr_zip>\n"
           "<email>ok1xyz@example.org</email>\n<web>https://example.org/ok1xyz</web>\n"
           "<qsl>Y</qsl>\n<eqsl>N</eqsl>\n<lotw>Y</lotw>\n<birth_year>1970</birth_year>\n"
           "</search>");

// A HamQTH service with one valid session; the login user "op" with password "s3cret&x".
class FakeHamQth {
public:
    // The one key that is accepted. A query with another id gets the expired error, and a good
    // login hands out this key.
    QByteArray Session = "S2";
    bool HtmlPage = false;

    // The checks go from the broadest to the narrowest: the HTML page hides the whole service, a
    // login needs no session, and the call is looked at only under the current key. An unknown
    // call with an old key is therefore told that the session expired, not that the call was not
    // found.
    Reply Answer(const QByteArray& target) {
        if (HtmlPage)
            return {500, "<html><body><h1>Internal Server Error</h1></body></html>", "text/html"};
        if (target.startsWith("/xml.php?u=")) {
            // The target is compared as it was sent, so the login passes only when the & of the
            // password is escaped as %26; a bare & would end the parameter.
            if (target != "/xml.php?u=op&p=s3cret%26x")
                return {200, HamQth("<session><error>Wrong user name or password</error></session>")};
            return {200, HamQth("<session><session_id>" + Session + "</session_id></session>")};
        }
        // The & after the key makes it match as a whole: a longer key that begins with S2 does not
        // pass.
        if (!target.startsWith("/xml.php?id=" + Session + "&"))
            return {200, HamQth("<session><error>Session does not exist or expired</error></session>")};
        // Here too the & closes the value, so OK1XYZ/P would not be taken for OK1XYZ.
        if (target.contains("callsign=OK1XYZ&"))
            return {200, kHamQthStation};
        // An unknown call comes in the same session and error elements as an expired session, also
        // with status 200; only the text tells whether a new login can help.
        return {200, HamQth("<session><error>Callsign not found</error></session>")};
    }
};

// The pointer to member names the one switch to leave on. All five are switched off first, so the
// defaults of the settings cannot add a source. Every host points to the same server, even for
// sources that are off, so a test can switch on another without setting its address. No session
// key is set, so an XML source has to log in unless the test adds a key.
WebCallbookSettings OnlySource(bool WebCallbookSettings::*source, const QString& host) {
    WebCallbookSettings s;
    s.SearchRuCallbook = s.SearchHamQth = s.SearchQrzXml = s.SearchRicCallbook = s.SearchUarlCallbook = false;
    s.*source = true;
    s.RuCallbookHost = s.HamQthHost = s.QrzXmlHost = s.RicCallbookHost = s.UarlCallbookHost = host;
    s.HamQTHUserName = s.QRZCOMUserName = QStringLiteral("op");
    s.HamQTHPassword = s.QRZCOMPassword = QStringLiteral("s3cret&x");
    s.TimeoutMs = kEventWaitMs;
    return s;
}

// Runs the search on a worker, as the program does, while this thread serves;
// each address has the settings' time-out unless `timeoutMs` gives it another.
struct Outcome {
    QList<TWebCallbookResult> reports;
    // The settings as the search left them, with a key it got from a login; the settings passed to
    // RunSearch are not changed.
    WebCallbookSettings settings;
    bool hamQthRenewed = false;
    bool qrzRenewed = false;
};

Outcome RunSearch(const QString& call, const WebCallbookSettings& settings,
                  const std::function<int(const QString& url)>& timeoutMs = {}) {
    // The three arguments are captured by value, so the worker shares none of them with the test's
    // thread. The search object lives and ends on the worker, and only the finished Outcome comes
    // back.
    return OnWorkerThread<Outcome>([call, settings, timeoutMs] {
        Outcome outcome;
        // The search is given the function that fetches an address, which is where the time-out
        // for each address can be chosen.
        WebCallbookSearch search(settings, [&](const QString& url) {
            // A std::function without a target tests as false; calling it would throw, so the
            // settings' value is used instead.
            return TSearchThread::WaitForGet(url, timeoutMs ? timeoutMs(url) : settings.TimeoutMs);
        });
        // A source that fails reports as well, so the number of reports tells how many sources
        // were asked.
        search.Run(call, [&](const TWebCallbookResult& r) { outcome.reports << r; });
        // Read after Run, because a login during the search is what changes the key and sets the
        // flags.
        outcome.settings = search.Settings();
        outcome.hamQthRenewed = search.HamQthKeyRenewed();
        outcome.qrzRenewed = search.QrzKeyRenewed();
        return outcome;
    });
}

} // namespace

TEST(WebCallbookSearch, HamQthAnswersWithAStoredSessionAndDecodesEntities) {
    TestEnvironment env;
    FakeHamQth service;
    ReplayHttpServer server([&](const QByteArray& t) { return service.Answer(t); });
    WebCallbookSettings settings = OnlySource(&WebCallbookSettings::SearchHamQth, server.Url());
    settings.HamQTHKey = QStringLiteral("S2");
    // The station's adif number 503 is looked up here, and the prefix found goes before the
    // country name: "OK,Czech Republic".
    settings.ArrlPrefixOfDxcc.insert(QStringLiteral("503"), QStringLiteral("OK"));

    const Outcome outcome = RunSearch(QStringLiteral("OK1XYZ"), settings);
    ASSERT_EQ(outcome.reports.size(), 1);
    const TWebCallbookResult& r = outcome.reports[0];
    EXPECT_TRUE(r.ErrorText.isEmpty()) << r.ErrorText.toStdString();
    EXPECT_EQ(r.Call, "ok1xyz");
    EXPECT_EQ(r.Name, "Jan & Eva");
    EXPECT_EQ(r.Addr2, "Kladno");
    // Name, street, town and zip are joined with "; ". The empty street keeps its place, hence the
    // two separators in a row.
    EXPECT_EQ(r.Addr1, "Jan Novak; ; Kladno; 27201");
    EXPECT_EQ(r.Grid, "jo70ed");
    EXPECT_EQ(r.HomePage, "https://example.org/ok1xyz");
    EXPECT_EQ(r.Country, "OK,Czech Republic");
    EXPECT_EQ(r.Birthday, "1970");
    // Each kind of confirmation with Y adds a part that begins with a blank, so the text begins
    // with one too.
    EXPECT_EQ(r.Comments, " QSL-Y lotw-Y");
    // A stored key that still works needs no login, so the query is the only request.
    EXPECT_EQ(server.Targets.size(), 1);
    EXPECT_FALSE(r.SourceUrl.contains("S2")) << "the session key is not shown";
    EXPECT_FALSE(outcome.hamQthRenewed);
}

TEST(WebCallbookSearch, HamQthSessionExpiredIsRenewedOnceAndTheQueryRepeated) {
    TestEnvironment env;
    FakeHamQth service;
    ReplayHttpServer server([&](const QByteArray& t) { return service.Answer(t); });
    WebCallbookSettings settings = OnlySource(&WebCallbookSettings::SearchHamQth, server.Url());
    // S1 is not the service's session, so the first query is refused. Query, login and repeated
    // query are the three targets compared below.
    settings.HamQTHKey = QStringLiteral("S1");

    const Outcome outcome = RunSearch(QStringLiteral("OK1XYZ"), settings);
    ASSERT_EQ(outcome.reports.size(), 1);
    EXPECT_TRUE(outcome.reports[0].ErrorText.isEmpty()) << outcome.reports[0].ErrorText.toStdString();
    EXPECT_EQ(outcome.reports[0].Call, "ok1xyz");
    ASSERT_EQ(server.Targets.size(), 3);
    EXPECT_TRUE(server.Targets[0].startsWith("/xml.php?id=S1&callsign=OK1XYZ&prg=VORNIK_log"));
    EXPECT_EQ(server.Targets[1], "/xml.php?u=op&p=s3cret%26x");
    EXPECT_TRUE(server.Targets[2].startsWith("/xml.php?id=S2&"));
    EXPECT_TRUE(outcome.hamQthRenewed);
    EXPECT_EQ(outcome.settings.HamQTHKey, "S2");
    EXPECT_FALSE(outcome.reports[0].SourceUrl.contains("s3cret"));
}

TEST(WebCallbookSearch, HamQthFailuresAreNeverAnAnswer) {
    TestEnvironment env;
    FakeHamQth service;
    ReplayHttpServer server([&](const QByteArray& t) { return service.Answer(t); });
    const auto run = [&](const QString& call, const QString& password, const QString& key = {}) {
        WebCallbookSettings settings = OnlySource(&WebCallbookSettings::SearchHamQth, server.Url());
        settings.HamQTHPassword = password;
        settings.HamQTHKey = key;
        const Outcome outcome = RunSearch(call, settings);
        // With no report at all value(0) gives a default-built result, so the test fails on a text
        // comparison and not on an index out of range.
        return outcome.reports.value(0);
    };
    // Bad password: one login, no loop.
    server.Targets.clear();
    // Without a stored key the search logs in first. The refusal ends it: the one target is the
    // login, and no query follows.
    TWebCallbookResult r = run(QStringLiteral("OK1XYZ"), QStringLiteral("wrong"));
    EXPECT_EQ(r.ErrorText, "Wrong user name or password");
    EXPECT_EQ(server.Targets.size(), 1);
    // Not found.
    r = run(QStringLiteral("OK1QQQ"), QStringLiteral("s3cret&x"), QStringLiteral("S2"));
    // The key is valid here, so the error concerns the call, and the service's own text is
    // reported unchanged.
    EXPECT_EQ(r.ErrorText, "Callsign not found");
    // Blank login: nothing asked.
    server.Targets.clear();
    r = run(QStringLiteral("OK1XYZ"), QString());
    // This text comes from the program itself, as the empty target list shows.
    EXPECT_EQ(r.ErrorText, "HamQTH - Blank password or login\n    See Logs configuration");
    EXPECT_TRUE(server.Targets.isEmpty());
    // An HTML error page.
    service.HtmlPage = true;
    r = run(QStringLiteral("OK1XYZ"), QStringLiteral("s3cret&x"), QStringLiteral("S2"));
    // The words of the error page must not end up in the result, neither as a name nor as the
    // service's answer.
    EXPECT_TRUE(r.ErrorText.startsWith("HamQTH does not answer")) << r.ErrorText.toStdString();
    EXPECT_TRUE(r.Name.isEmpty());
}

TEST(WebCallbookSearch, TimeOutAndCutReplyAreNoAnswerAndTheNextSourceIsAsked) {
    TestEnvironment env;
    // One server plays three sources, told apart by the path. In Reply the fourth value leaves the
    // request without an answer and the fifth cuts the body short.
    ReplayHttpServer server([](const QByteArray& t) {
        // The station data itself is good, so a search that took the cut body for an answer would
        // report a station and ask no further source.
        if (t.startsWith("/xml.php"))
            return Reply{200, kHamQthStation, "text/xml", false, true};
        if (t.startsWith("/xml/current/"))
            return Reply{200, {}, {}, true};
        return Reply{200, "<html>Ukranian page</html>"};
    });
    WebCallbookSettings settings = OnlySource(&WebCallbookSettings::SearchHamQth, server.Url());
    settings.SearchQrzXml = settings.SearchUarlCallbook = true;
    // With a key for both XML sources each sends its query at once, without a login before it.
    settings.HamQTHKey = settings.QRZCOMKey = QStringLiteral("K");
    // Only the silent source has the short time-out it must run into; the page after it has time to come.
    const auto timeoutMs = [](const QString& url) {
        return url.contains(QLatin1String("/xml/current/")) ? 500 : kEventWaitMs;
    };
    const Outcome outcome = RunSearch(QStringLiteral("UR5ABC"), settings, timeoutMs);
    ASSERT_EQ(outcome.reports.size(), 3) << "every source failed, so each was asked";
    // The settings hold only switches, so the order of the reports is the search's own: HamQTH,
    // then QRZ.com, then UARL.
    EXPECT_TRUE(outcome.reports[0].ErrorText.startsWith("HamQTH does not answer"));
    EXPECT_TRUE(outcome.reports[1].ErrorText.startsWith("QRZ.com does not answer"));
    EXPECT_TRUE(outcome.reports[2].Name.isEmpty());
    EXPECT_TRUE(outcome.reports[2].ErrorText.isEmpty()) << "a page without the call says nothing";

    // A page source that cannot be reached says so.
    settings.UarlCallbookHost = QStringLiteral("http://127.0.0.1:1");
    // Only UARL stays on, so the first report is the one of the page source.
    settings.SearchHamQth = settings.SearchQrzXml = false;
    const Outcome unreachable = RunSearch(QStringLiteral("UR5ABC"), settings);
    EXPECT_TRUE(unreachable.reports.value(0).ErrorText.startsWith("UARL does not answer"));
}

TEST(WebCallbookSearch, QrzXmlLogsInForTheBaseCallAndRenewsATimedOutSession) {
    TestEnvironment env;
    // The server's function holds this by reference: a new value makes the service refuse the old
    // key.
    QByteArray session = "K2";
    ReplayHttpServer server([&](const QByteArray& t) {
        // The login is tested first, because it carries no session key and would otherwise get the
        // time-out reply.
        if (t.startsWith("/xml/current/?username="))
            return Reply{200, Qrz("<Session><Key>" + session + "</Key><Count>1</Count></Session>")};
        // The parameters of this service are parted by semicolons, and the one after the key makes
        // the key match as a whole.
        if (!t.startsWith("/xml/current/?s=" + session + ";"))
            return Reply{200, Qrz("<Session><Error>Session Timeout</Error></Session>")};
        // The call is the last parameter, so a portable call sent with its /P would not match and
        // would get the not-found reply.
        if (t.endsWith("callsign=DL1ABC"))
            return Reply{200, Qrz("<Callsign><call>DL1ABC</call><fname>Hans</fname><name>Muster</name>"
                                  "<addr1>Hauptstr. 1</addr1><addr2>Berlin</addr2><grid>JO62qm</grid>"
                                  "<qslmgr>DIRECT &lt;SASE&gt;</qslmgr><country>Germany</country>"
                                  "<eqsl>Y</eqsl><mqsl>Y</mqsl></Callsign><Session><Key>" +
                                  session + "</Key></Session>")};
        // The error comes together with a key, so the session is still good. The search must
        // report the error without a new login, which the single request at the end of the test
        // checks.
        return Reply{200,
                     Qrz("<Session><Error>Not found: DL9ZZZ</Error><Key>" + session + "</Key></Session>")};
    });
    WebCallbookSettings settings = OnlySource(&WebCallbookSettings::SearchQrzXml, server.Url());

    // No key yet: a login first, then the base call of a portable call.
    Outcome outcome = RunSearch(QStringLiteral("DL1ABC/P"), settings);
    ASSERT_EQ(outcome.reports.size(), 1);
    TWebCallbookResult r = outcome.reports[0];
    EXPECT_TRUE(r.ErrorText.isEmpty()) << r.ErrorText.toStdString();
    // The name is put together from fname and name with a blank between them.
    EXPECT_EQ(r.Name, "Hans Muster");
    EXPECT_EQ(r.QslVia, "DIRECT <SASE>");
    EXPECT_EQ(r.Comments, " eQSL-Y mQSL-y");
    // The login that gives K2, then the query, in which the /P is gone from the call.
    ASSERT_EQ(server.Targets.size(), 2);
    EXPECT_EQ(server.Targets[0], "/xml/current/?username=op;password=s3cret%26x;agent=q5.0");
    EXPECT_EQ(server.Targets[1], "/xml/current/?s=K2;callsign=DL1ABC");
    EXPECT_EQ(outcome.settings.QRZCOMKey, "K2");

    // An old key: the service says the session timed out; one login, one repeat.
    server.Targets.clear();
    session = "K3";
    // RunSearch works on a copy, so the key from the first run never reached these settings; the
    // key that is now stale is put in by hand.
    settings.QRZCOMKey = QStringLiteral("K2");
    outcome = RunSearch(QStringLiteral("DL1ABC"), settings);
    EXPECT_TRUE(outcome.reports.value(0).ErrorText.isEmpty());
    // The query with K2, the login that gives K3, and the query with K3.
    EXPECT_EQ(server.Targets.size(), 3);
    EXPECT_TRUE(outcome.qrzRenewed);
    EXPECT_EQ(outcome.settings.QRZCOMKey, "K3");

    server.Targets.clear();
    settings.QRZCOMKey = QStringLiteral("K3");
    outcome = RunSearch(QStringLiteral("DL9ZZZ"), settings);
    EXPECT_EQ(outcome.reports.value(0).ErrorText, "Not found: DL9ZZZ");
    EXPECT_EQ(server.Targets.size(), 1);
}

TEST(WebCallbookSearch, SourcesAreAskedInOrderUntilOneAnswers) {
    TestEnvironment env;
    QStringEncoder cp1251("windows-1251");
    // The names below come out right only if the bytes are read as windows-1251 and not as UTF-8.
    // The encoder returns a proxy that turns into bytes on conversion, so the type is spelled out
    // instead of auto.
    const QByteArray ruPage = cp1251(QStringLiteral("<pre>\nCallsign: RA3ABC\nФИО: Иван Петров\n"
                                                    "Адрес: Москва\nАдрес: ул. Ленина 1\nQTH Loc: KO85\n"
                                                    "Страна: Russia\n</pre>\n"));
    ReplayHttpServer server([&](const QByteArray& t) {
        if (t.startsWith("/database/dxcluster.php?callsign=RA3ABC&"))
            return Reply{200, ruPage, "text/plain; charset=windows-1251"};
        // Another call gets a page without any of the labels, which the search must turn into its
        // own "not in our database" text.
        if (t.startsWith("/database/"))
            return Reply{200, "no such call\n", "text/plain"};
        // The other two sources get a 404, which for HamQTH is reported as no answer.
        return Reply{404, "not here", "text/plain"};
    });
    WebCallbookSettings settings = OnlySource(&WebCallbookSettings::SearchRuCallbook, server.Url());
    settings.SearchHamQth = settings.SearchRicCallbook = true;

    Outcome outcome = RunSearch(QStringLiteral("RA3ABC"), settings);
    ASSERT_EQ(outcome.reports.size(), 1) << "the first source answered";
    EXPECT_EQ(outcome.reports[0].Call, "RA3ABC");
    EXPECT_EQ(outcome.reports[0].Name, QStringLiteral("Иван Петров"));
    // The address label occurs twice on the page: its first line gives Addr1, its second Addr2.
    EXPECT_EQ(outcome.reports[0].Addr1, QStringLiteral("Москва"));
    EXPECT_EQ(outcome.reports[0].Addr2, QStringLiteral("ул. Ленина 1"));
    EXPECT_EQ(outcome.reports[0].Grid, "KO85");

    server.Targets.clear();
    outcome = RunSearch(QStringLiteral("RA3ZZZ"), settings);
    ASSERT_EQ(outcome.reports.size(), 3);
    EXPECT_EQ(outcome.reports[0].ErrorText, "RA3ZZZ not in our database QRZ.RU");
    EXPECT_TRUE(outcome.reports[1].ErrorText.startsWith("HamQTH does not answer"));

    // An unreachable first service is no answer either: the others are still asked.
    quint16 closedPort = 0;
    {
        // The system picks a free port, and the end of this block closes it again. A connection to
        // that number is then refused at once, with no need to wait for a time-out.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        closedPort = closed.serverPort();
    }
    settings.RuCallbookHost = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    outcome = RunSearch(QStringLiteral("RA3ABC"), settings);
    ASSERT_EQ(outcome.reports.size(), 3);
    // The message names the host without the port.
    EXPECT_EQ(outcome.reports[0].ErrorText, "Can not open 127.0.0.1");
}

TEST(WebCallbookSearch, CallBookPagesGiveTheirLabelledItems) {
    TestEnvironment env;
    ReplayHttpServer server([](const QByteArray& t) {
        // The targets are compared whole, so they also fix the address with which each page source
        // is asked.
        if (t == "/search.php?c=R1ABC")
            return Reply{200,
                         "<html>\n<h1>R1ABC</h1>\n<tr><td>Name</td><td>Pavel</td></tr>\n"
                         "<tr><td>QTH LOC#</td><td>KP50</td></tr>\n<tr><td>RDA#</td><td>SP-01</td></tr>\n"
                         "<p>Update information for R1ABC</p>\n</html>",
                         "text/html"};
        if (t == "/search.php?c=R1ZZZ")
            return Reply{200, "<html>\n<h1>R1ZZZ not found</h1>\n</html>", "text/html"};
        // The name cell has a line break before its closing tag, and the name must still come out
        // without it.
        if (t == "/UkrCallBook/InterfaceLog.php?Calls=UT1ABC")
            return Reply{200,
                         "<table>\n<tr><td>Callsign</td><td>UT1ABC</td></tr><tr><td>Name</td><td>Taras\n"
                         "</td></tr><tr><td>Addr1</td><td>Kyiv</td></tr>\n<b>Ukranian CallBOOK</b>\n</table>",
                         "text/html"};
        return Reply{200, "<html>UT1ZZZ Is not in our database</html>", "text/html"};
    });
    WebCallbookSettings settings = OnlySource(&WebCallbookSettings::SearchRicCallbook, server.Url());
    Outcome outcome = RunSearch(QStringLiteral("R1ABC"), settings);
    EXPECT_EQ(outcome.reports.value(0).Name, "Pavel");
    EXPECT_EQ(outcome.reports.value(0).Grid, "KP50");
    EXPECT_EQ(outcome.reports.value(0).Rda, "SP-01");
    outcome = RunSearch(QStringLiteral("R1ZZZ"), settings);
    // The two services word a missing call differently; the search reports both in one form, the
    // call and then the database.
    EXPECT_EQ(outcome.reports.value(0).ErrorText, "R1ZZZ not in our database RIC");

    // Fresh settings switch RIC off, so that report 0 is the one of UARL.
    settings = OnlySource(&WebCallbookSettings::SearchUarlCallbook, server.Url());
    outcome = RunSearch(QStringLiteral("UT1ABC"), settings);
    EXPECT_EQ(outcome.reports.value(0).Call, "UT1ABC");
    EXPECT_EQ(outcome.reports.value(0).Name, "Taras");
    // The page's Addr1 row holds the town, which goes to Addr2, where the qth of HamQTH lands too.
    EXPECT_EQ(outcome.reports.value(0).Addr2, "Kyiv");
    outcome = RunSearch(QStringLiteral("UT1ZZZ"), settings);
    EXPECT_EQ(outcome.reports.value(0).ErrorText, "UT1ZZZ not in our database UARL");
}

TEST(WebCallbookSearch, TheWorkerReportsEachResultAndEndsByItself) {
    TestEnvironment env;
    FakeHamQth service;
    ReplayHttpServer server([&](const QByteArray& t) { return service.Answer(t); });
    WebCallbookSettings settings = OnlySource(&WebCallbookSettings::SearchHamQth, server.Url());
    // A stale key, so that the run includes a login and has a new key to report.
    settings.HamQTHKey = QStringLiteral("old");
    QObject owner;
    // Search only makes the thread. It is started after the spies are connected, so no early
    // signal is lost.
    TSearchThread* thread = TSearchThread::Search(QStringLiteral("OK1XYZ"), settings, &owner);
    QSignalSpy results(thread, &TSearchThread::CallbookResult);
    QSignalSpy keys(thread, &TSearchThread::SessionKeyRenewed);
    QSignalSpy finished(thread, &QThread::finished);
    thread->start();
    // The wait runs this thread's event loop, which the server needs to reply and the worker's
    // signals need to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0][0].value<TWebCallbookResult>().Name, "Jan & Eva");
    ASSERT_EQ(keys.size(), 1);
    // The first argument names the settings entry and the second is its new value.
    EXPECT_EQ(keys[0][0].toString(), "HamQTHKey");
    EXPECT_EQ(keys[0][1].toString(), "S2");
}

TEST(WebCallbookSearch, XmlTagValueReadsTheFirstElementAndNothingFromAnHtmlPage) {
    EXPECT_EQ(WebCallbookSearch::XmlTagValue("b", "<a><b>x &amp; y</b><b>z</b></a>"), "x & y");
    // Tag names are matched with their letter case, as XML demands.
    EXPECT_EQ(WebCallbookSearch::XmlTagValue("B", "<a><b>x</b></a>"), "");
    // This HTML page is well-formed XML, so only the name of the root element gives it away.
    EXPECT_FALSE(WebCallbookSearch::IsXmlWithRoot("<html><body>Error</body></html>", "HamQTH"));
    // Cells are trimmed and empty ones dropped, so an item's place in the list is not its column:
    // B is the second item but the third cell.
    EXPECT_EQ(WebCallbookSearch::PageItems("<td> A </td><td></td><td>B</td>"), QStringList({"A", "B"}));
}
