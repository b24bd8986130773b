// The upload request as the services read it: the form body of each kind,
// every value encoded, the lengths, and what a recorded reply means.
#include "FakeUploadService.h"
#include "logbook/services/upload/UploadReply.h"
#include "logbook/services/upload/UploadRequest.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

QByteArray BodyOf(const QByteArray& request) {
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

} // namespace

TEST(UploadRequest, EachKindHasItsBodyAndEveryValueSurvivesTheFormDecoding) {
    const UploadEndpoint endpoint{true, "www.eqsl.cc", 443, {}};
    const QString adif = "<EOH>\r\n<CALL:6>DL1ABC<QSLMSG:13>5&9 +10% #1<EOR>\r\n<CALL:4>K1AB<EOR>";
    const UploadCredentials login{" UA3AAA ", "p&w+%#1 "};
    struct Case {
        UploadKind kind;
        QByteArray start;
        QByteArray end;
    };
    for (const Case& c : {Case{UploadKind::Eqsl, "ADIFData=VORNIK_zur3+%3CEOH%3E%3CCALL", "&eQSL_User=UA3AAA&eQSL_Pswd=p%26w%2B%25%231&\r\n"},
                          Case{UploadKind::EqslQueued, "ADIFData=VORNIK_zur3+", "&eQSL_Pswd=p%26w%2B%25%231&\r\n"},
                          Case{UploadKind::Uarl, "ADIFData=VORNIK_zur3+", "#eQSL_User=UA3AAA#eQSL_Pswd=p%26w%2B%25%231#\r\n"},
                          Case{UploadKind::HrdLog, "Callsign=UA3AAA&Code=p%26w%2B%25%231&ADIFData=%3CEOH%3E", "%3CEOR%3E\r\n"},
                          Case{UploadKind::HrdLogQueued, "Callsign=UA3AAA&Code=", "%3CEOR%3E\r\n"}}) {
        const QByteArray request = BuildUploadRequest(c.kind, endpoint, login, adif);
        const QByteArray body = BodyOf(request);
        SCOPED_TRACE(body.toStdString());
        EXPECT_TRUE(body.startsWith(c.start));
        EXPECT_TRUE(body.endsWith(c.end));
        EXPECT_TRUE(request.contains("\r\nContent-Length: " + QByteArray::number(body.size() - 2) + "\r\n"))
            << "the CR LF after the body is not counted";
        QByteArray form = body.chopped(2);
        form.replace('#', '&').replace('+', "%20");
        const QString data = QUrlQuery(QString::fromLatin1(form)).queryItemValue("ADIFData", QUrl::FullyDecoded);
        EXPECT_TRUE(data.endsWith("<CALL:6>DL1ABC<QSLMSG:13>5&9 +10% #1<EOR><CALL:4>K1AB<EOR>"))
            << "records run together, nothing lost";
    }
    const QByteArray hrd = BuildUploadRequest(UploadKind::HrdLog, {false, "robot.hrdlog.net", 8080, {}}, login, adif);
    EXPECT_TRUE(hrd.startsWith("POST http://robot.hrdlog.net:8080/NewEntry.aspx HTTP/1.0\r\n"
                               "Content-Type: application/x-www-form-urlencoded\r\n"
                               "User-Agent: VORNIK_zur3\r\n"
                               "Host: robot.hrdlog.net:8080\r\n"
                               "Content-Length: "));
    EXPECT_TRUE(hrd.contains("\r\nPragma: no-cache\r\nCookie: MENUTYPE=I\r\n\r\nCallsign="));
    EXPECT_TRUE(BuildUploadRequest(UploadKind::Uarl, endpoint, login, adif)
                    .startsWith("POST https://www.eqsl.cc/E-QSL/ImportADIF_Log.php HTTP/1.0\r\n"));
    const QString shown = MaskedUploadRequest(UploadKind::Eqsl, endpoint, login, adif);
    EXPECT_FALSE(shown.contains("p%26w")) << "a shown request hides the password";
    EXPECT_TRUE(shown.contains("\r\n\r\nADIFData=VORNIK_zur3 <EOH><CALL:6>DL1ABC<QSLMSG:13>5&9 +10% #1<EOR><CALL:4>K1AB<EOR>\r\n"
                               "eQSL_User=UA3AAA\r\neQSL_Pswd=********\r\n"))
        << "the body is shown readable, one field a line" << shown.toStdString();
}

TEST(UploadReply, OnlyAnAnswerTheServiceMarksAsTakenRemovesAnUpload) {
    struct Case {
        const char* fixture;
        UploadService service;
        bool accepted;
    };
    for (const Case& c : {Case{"hrdlog-accepted.http", UploadService::HrdLog, true},
                          Case{"hrdlog-refused.http", UploadService::HrdLog, false},
                          Case{"eqsl-accepted.http", UploadService::Eqsl, true},
                          Case{"eqsl-refused.http", UploadService::Eqsl, false},
                          Case{"eqsl-accepted.http", UploadService::HrdLog, false}}) {
        const QByteArray raw = FakeUploadService::Fixture(c.fixture);
        ASSERT_FALSE(raw.isEmpty()) << c.fixture;
        EXPECT_EQ(UploadReply::Parse(raw).Accepted(c.service), c.accepted) << c.fixture;
    }
    QByteArray failing = FakeUploadService::Fixture("eqsl-accepted.http");
    failing.replace("200 OK", "503 Service Unavailable");
    EXPECT_FALSE(UploadReply::Parse(failing).Accepted(UploadService::Eqsl)) << "not a 2xx answer";
}
