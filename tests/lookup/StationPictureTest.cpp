/*
 * Checks the search for a station's picture and the text helpers for web call book results. A
 * replay server plays the picture sources, and RunFetch runs one fetch on a worker thread and
 * brings back its outcome, address and status codes. The fetch tests share one picture file on
 * disk, so each step depends on what the step before left there. The helper tests need neither
 * server nor files.
 */
#include "OnWorkerThread.h"
#include "ReplayHttpServer.h"
#include "TestEnvironment.h"
#include "TestImages.h"
#include "lookup/web/StationPictureFetch.h"
#include "lookup/web/TSearchThread.h"
#include "lookup/web/WebCallbookResultText.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Reply = ReplayHttpServer::Reply;

// Carries the outcome of a fetch back from the worker thread, where the fetch object itself lives
// and dies.
struct Fetched {
    bool found = false;
    QString url;
    QList<int> codes;
};

Fetched RunFetch(const StationPictureFetch::Request& request, const WebCallbookSettings& settings) {
    // Capturing by value gives the worker its own copies of the request and settings.
    return OnWorkerThread<Fetched>([=] {
        // Declared before the fetch because the status callback appends to it by reference.
        Fetched result;
        StationPictureFetch fetch(
            settings, [](const QString& url) { return TSearchThread::WaitForGet(url, kEventWaitMs); },
            [&](int code) { result.codes << code; });
        result.found = fetch.Run(request);
        result.url = fetch.Url();
        return result;
    });
}

WebCallbookSettings NoLogins() {
    WebCallbookSettings s;
    s.SearchHamQth = false;
    return s;
}

} // namespace

TEST(StationPictureFetch, BannersAndBrokenFilesAreNoPictureAndTheNextSourceIsTried) {
    TestEnvironment env;
    const QByteArray photo = JpegPicture(300, 200);
    // Filled in once the server runs, as its address is not known earlier. The handler captures it
    // by reference and so sees the later value.
    QByteArray host;
    ReplayHttpServer server([&](const QByteArray& t) {
        if (t == "/callsign.php?cs=dl1abc")
            return Reply{200, "<html><img src=\"" + host + "/c/dl1abc/banner.jpg\"></html>", "text/html"};
        if (t == "/c/dl1abc/banner.jpg")
            return Reply{200, JpegPicture(468, 60), "image/jpeg"};
        // Status 200 with a body that is no image: the answer has to be judged by its content, not
        // by its status.
        if (t == "/c/dl1abc/dl1abc.jpg")
            return Reply{200, "<html>not a picture</html>", "text/html"};
        if (t == "/database/photo/dl1abc.jpg")
            return Reply{200, photo, "image/jpeg"};
        return Reply{404, "missing", "text/plain"};
    });
    QTemporaryDir dir;
    host = server.Url().toLatin1();
    const QString file = dir.filePath("dl1abc.jpg");
    WebCallbookSettings settings = NoLogins();
    // One server stands for all three hosts. The request paths tell the sources apart.
    settings.QthPageHost = settings.QrzPictureHost = settings.RuPhotoHost = server.Url();
    settings.QRZCOMUserName.clear();

    // The call-book page's picture is a banner, the QRZ host's is no image: the Russian one is taken.
    Fetched result = RunFetch({"DL1ABC", "dl1abc", file, true, true}, settings);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.url, server.Url() + "/database/photo/dl1abc.jpg");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The picture is stored byte for byte as received, not decoded and encoded again.
    EXPECT_EQ(saved.readAll(), photo);
    saved.close();

    // A cached picture is shown without a request for a picked call.
    server.Targets.clear();
    result = RunFetch({"DL1ABC", "dl1abc", file, false, true}, settings);
    EXPECT_TRUE(result.found);
    EXPECT_TRUE(server.Targets.isEmpty());

    // A cached banner is deleted; with every source off but the page, nothing is found.
    QFile banner(file);
    // Opening for writing truncates the file, so the 468 x 60 banner fully replaces the photo
    // cached by the first run.
    ASSERT_TRUE(banner.open(QIODevice::WriteOnly));
    banner.write(JpegPicture(468, 60));
    banner.close();
    settings.SearchQrzXml = settings.SearchRuCallbook = false;
    result = RunFetch({"DL1ABC", "dl1abc", file, false, true}, settings);
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(result.codes.contains(StationPictureFetch::NoPicture));
    // The page still offers its own banner, so this also shows that a rejected download is not
    // left on disk.
    EXPECT_FALSE(QFile::exists(file));
}

TEST(StationPictureFetch, ThePagePictureAddressAndOnlyWebAddressesAreFollowed) {
    // The address is returned as written in the page, with its double slash. The quotes are single
    // here, while the server's page above uses double ones.
    EXPECT_EQ(StationPictureFetch::FirstPictureAddress(
                  "x <img src='https://files.qrz.com/c/dl1abc//dl1abc_1.jpg'> y", "https://files.qrz.com",
                  "dl1abc"),
              "https://files.qrz.com/c/dl1abc//dl1abc_1.jpg");
    EXPECT_TRUE(
        StationPictureFetch::FirstPictureAddress("no picture", "https://files.qrz.com", "dl1abc").isEmpty());

    EXPECT_EQ(WebCallbookResultText::WebAddress("www.example.org/a"), QUrl("http://www.example.org/a"));
    EXPECT_EQ(WebCallbookResultText::WebAddress("https://example.org"), QUrl("https://example.org"));
    // Schemes other than the web ones give an invalid QUrl, so text from a result cannot open a
    // local file or run a script.
    EXPECT_FALSE(WebCallbookResultText::WebAddress("file:///etc/passwd").isValid());
    EXPECT_FALSE(WebCallbookResultText::WebAddress("javascript:alert(1)").isValid());
}

TEST(WebCallbookResultText, NoPictureListIsPrunedPastFiveHundred) {
    QStringList calls;
    for (int i = 0; i < 501; ++i)
        WebCallbookResultText::AddNoPictureCall(calls, QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')));
    // A call already in the list is not added again, so the size stays at 501.
    WebCallbookResultText::AddNoPictureCall(calls, "C0000");
    ASSERT_EQ(calls.size(), 501);
    const QString second = calls[1];
    WebCallbookResultText::PruneNoPictureCalls(calls);
    // Entries 0, 2, 4 up to 100 go, which makes 51, and 501 - 51 = 450. The former second entry
    // therefore moves to the front.
    EXPECT_EQ(calls.size(), 450);
    EXPECT_EQ(calls[0], second) << "every second one of the first 101 is dropped";
    EXPECT_EQ(WebCallbookResultText::PictureCall("  DL1ABC  from spot"), "DL1ABC");
}

TEST(WebCallbookResultText, ResultLinesAndTransliteration) {
    TWebCallbookResult r;
    r.Call = "UA3ABC";
    r.Name = QStringLiteral("Иван");
    // Language 0 turns Cyrillic into Latin letters, while language 1 leaves the text as it is.
    EXPECT_EQ(WebCallbookResultText::ForLanguage(r, 0).Name, "Ivan");
    EXPECT_EQ(WebCallbookResultText::ForLanguage(r, 1).Name, QStringLiteral("Иван"));
    const QStringList lines = WebCallbookResultText::ResultLines(r);
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], " CallSign: UA3ABC");
    r.ErrorText = "UA3ABC not in our database";
    // An error text replaces the whole list, even though call and name are still set.
    EXPECT_EQ(WebCallbookResultText::ResultLines(r), QStringList{"   Error: UA3ABC not in our database"});
    r.ErrorText.clear();
    r.Email = "a@b.c";
    // Name and e-mail each end with a line break, and the empty fields add no blank lines.
    EXPECT_EQ(WebCallbookResultText::CommentsText(r), QStringLiteral("Иван\na@b.c\n"));
}
