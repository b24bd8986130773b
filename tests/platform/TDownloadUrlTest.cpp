/*
 * Runs TDownloadUrl against a local loopback HTTP server and checks its messages, its error text
 * and what is left on disk. A DownloadRun starts one download, serves the event loop until the
 * final message has come and keeps the messages in order for the test to compare. While data
 * arrives, a message carries the bytes so far and the announced length, or 0 when no length was
 * sent; a negative first value ends the sequence. Each test that downloads works in the home
 * folder of its own TestEnvironment.
 */
#include "platform/TDownloadUrl.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "FileBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Message {
    qint64 WParam;
    qint64 LParam;
    // The defaulted comparison lets a test compare a whole message list with EXPECT_EQ, so an
    // extra, missing or reordered message fails it.
    bool operator==(const Message&) const = default;
};


// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper, not
// the calling test. The bytes are on disk when it returns, as the QFile destructor flushes and
// closes.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Without the installed file, 300000 bytes of 'x' serve as well: the tests compare bytes and
// sizes, and need only a body too long to come in one read.
QByteArray CtyDat() {
    QFile file(QStringLiteral("/usr/share/hamradio-files/cty.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(300000, 'x');
}

// Runs one download and collects its messages until the final one.
class DownloadRun {
public:
    DownloadRun(const QString& url, const QString& file, bool failIfNoLength = false,
                TDownloadUrl::Limits limits = {}, TDownloadUrl::Check check = {})
        : download(std::make_unique<TDownloadUrl>(url, file, failIfNoLength, limits)) {
        // The check and the connection must be in place before Start, so that no message is
        // missed. The lambda holds this, so the object has to stay where it was built.
        download->SetCheck(std::move(check));
        QObject::connect(download.get(), &TDownloadUrl::DownloadMessage, [this](qint64 w, qint64 l) {
            messages.push_back({w, l});
        });
        download->Start();
        EXPECT_TRUE(messages.empty()) << "messages come queued, never from Start";
        EXPECT_TRUE(QTest::qWaitFor([this] { return Ended(); }, kEventWaitMs));
        QTest::qWait(50); // nothing may follow the final message
    }
    // Looks only at the last message, so a message that wrongly followed the final one during the
    // wait would hide it. The 50 ms wait after it and Finals catch such followers.
    bool Ended() const {
        return !messages.empty() && (messages.back().WParam == TDownloadUrl::Finished ||
                                     messages.back().WParam == TDownloadUrl::Failed);
    }
    // Both final codes are negative and byte counts are not, so the sign alone tells them apart. A
    // correct run gives exactly 1.
    int Finals() const {
        int count = 0;
        for (const Message& m : messages)
            count += m.WParam < 0 ? 1 : 0;
        return count;
    }
    std::unique_ptr<TDownloadUrl> download;
    std::vector<Message> messages;
};

} // namespace

TEST(TDownloadUrl, ProgressProtocolOfTheEdgeSizes) {
    TestEnvironment env;
    LoopbackHttpServer server;
    server.Put("/empty", {.Body = QByteArray()});
    server.Put("/block", {.Body = QByteArray(16384, 'a')});
    const QString target = env.Home() + "list.txt";

    DownloadRun empty(server.Url("/empty"), target);
    EXPECT_EQ(empty.messages, (std::vector<Message>{{0, 0}, {TDownloadUrl::Finished, 0}}));
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QFileInfo(target).size(), 0);

    // However the block arrives, the first message says 0 and the last two the whole size.
    DownloadRun block(server.Url("/block"), target);
    ASSERT_GE(block.messages.size(), 3u);
    EXPECT_EQ(block.messages.front(), (Message{0, 16384}));
    EXPECT_EQ(block.messages[block.messages.size() - 2], (Message{16384, 16384}));
    EXPECT_EQ(block.messages.back(), (Message{TDownloadUrl::Finished, 0}));
    // Starts at 1 and stops before the final message, whose negative code would break the rising
    // order. With the messages 0, 8192, 16384, Finished it compares 8192 with 0 and 16384 with
    // 8192.
    for (size_t i = 1; i + 1 < block.messages.size(); ++i)
        EXPECT_GT(block.messages[i].WParam, block.messages[i - 1].WParam) << "one message per read";
    EXPECT_EQ(ReadAll(target), QByteArray(16384, 'a'));
}

TEST(TDownloadUrl, RealCountryFileInChunksIntoAnEmptyFolder) {
    TestEnvironment env;
    LoopbackHttpServer server;
    const QByteArray cty = CtyDat();
    server.Put("/cty.dat", {.Body = cty, .Chunked = true});
    // Neither "new" nor "new/folder" exists yet, so the download has to create both levels itself.
    const QString target = env.Home() + "new/folder/cty.dat";

    // Nothing is in place until the whole file has come.
    auto download = std::make_unique<TDownloadUrl>(server.Url("/cty.dat"), target);
    bool sawPartial = false;
    bool done = false;
    QObject::connect(download.get(), &TDownloadUrl::DownloadMessage, [&](qint64 w, qint64 l) {
        if (w > 0 && w < cty.size())
            sawPartial = true;
        // Messages are queued, so a progress message may be handled after the download has ended
        // and the file is in place. Only while it still runs must the target be missing.
        if (download->IsRunning()) {
            EXPECT_FALSE(QFileInfo::exists(target)) << "the file appears only when complete";
        }
        EXPECT_TRUE(w < 0 || l == 0) << "no length was sent";
        done = done || w == TDownloadUrl::Finished || w == TDownloadUrl::Failed;
    });
    download->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kEventWaitMs));
    EXPECT_TRUE(download->ErrorText().isEmpty()) << download->ErrorText().toStdString();
    EXPECT_TRUE(sawPartial);
    EXPECT_EQ(ReadAll(target), cty);
}

TEST(TDownloadUrl, FailuresLeaveTheGoodCopyAndReportOnce) {
    TestEnvironment env;
    LoopbackHttpServer server;
    const QByteArray cty = CtyDat();
    server.Put("/missing", {.Body = "<html>no such file</html>", .Status = 404});
    server.Put("/cut", {.Body = cty, .CutHalf = true});
    server.Put("/stall", {.Body = cty, .Silent = true});
    server.Put("/nolength", {.Body = "W1AW\r\n", .Chunked = true});
    server.Put("/big", {.Body = QByteArray(5000, 'b')});
    server.Put("/page",
               {.Body = "<html>sign in first</html>", .LastModified = "Tue, 08 Dec 2026 10:00:00 GMT"});
    const QString good = QByteArray("K1ABC\r\nDL1XYZ\r\n");
    // The check sees the whole staged file, not the target.
    const TDownloadUrl::Check noPage = [](const QString& staged) {
        return ReadAll(staged).startsWith("<html") ? QStringLiteral("a web page") : QString();
    };

    // One way to fail, with its own limits and check. The reason is a piece of text that ErrorText
    // must contain, not the whole message.
    struct Case {
        const char* name;
        QString path;
        bool failIfNoLength;
        TDownloadUrl::Limits limits;
        const char* reason;
        TDownloadUrl::Check check = {};
    };
    // The limits are a wait in milliseconds and a size cap in bytes. The stall case waits only 300
    // ms, while the cap case sets 1000 bytes against a body of 5000 and leaves the wait long, so
    // that only the cap can end it.
    const Case cases[] = {
        {"404", "/missing", false, {}, "404"},
        {"cut in the middle", "/cut", false, {}, ""},
        {"stall", "/stall", false, {300, 1 << 30}, ""},
        {"no length asked", "/nolength", true, {}, "no length"},
        {"over the size cap", "/big", false, {60000, 1000}, "larger"},
        {"refused by its check", "/page", false, {}, "was not taken: a web page", noPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = env.Home() + "LoTW_Data.txt";
        // Written anew for each case, so that no case depends on what the one before it left at
        // the target.
        WriteAll(target, good.toUtf8());
        DownloadRun run(server.Url(c.path), target, c.failIfNoLength, c.limits, c.check);
        EXPECT_EQ(run.messages.back().WParam, TDownloadUrl::Failed);
        EXPECT_EQ(run.Finals(), 1);
        EXPECT_TRUE(run.download->ErrorText().contains(QString::fromLatin1(c.reason)))
            << run.download->ErrorText().toStdString();
        EXPECT_EQ(ReadAll(target), good.toUtf8()) << "the old list stays whole";
        // The target is the one file that may remain, so a count of 2 would mean a staged file was
        // left beside it.
        EXPECT_EQ(QDir(env.Home()).entryList(QDir::Files).size(), 1) << "no staging file is left";
    }
}

TEST(TDownloadUrl, UnwritableTargetFailsOnceWithoutTouchingTheServer) {
    TestEnvironment env;
    LoopbackHttpServer server;
    server.Put("/list", {.Body = "data"});
    // A file stands where the folder should be, and a folder where the file should be.
    WriteAll(env.Home() + "Download", "a file");
    QDir().mkpath(env.Home() + "db/modes.xml");
    for (const QString& target : {env.Home() + "Download/LoTW_Data.txt", env.Home() + "db/modes.xml"}) {
        SCOPED_TRACE(target.toStdString());
        DownloadRun run(server.Url("/list"), target);
        // The failure is the only message: no progress comes before it. It must be queued too,
        // although it is known without the network, because DownloadRun expects an empty list when
        // Start returns.
        EXPECT_EQ(run.messages, (std::vector<Message>{{TDownloadUrl::Failed, 0}}));
        EXPECT_TRUE(run.download->ErrorText().startsWith("Cannot"))
            << run.download->ErrorText().toStdString();
    }
    EXPECT_EQ(server.Requests("/list"), 0);
}

// The spaces around the second address are dropped before the scheme is looked for, and a scheme
// that is given is kept.
TEST(TDownloadUrl, AnAddressWithoutSchemeIsHttps) {
    EXPECT_EQ(TDownloadUrl::RequestUrl("www.example.org/cty/cty.dat").scheme(), "https");
    EXPECT_EQ(TDownloadUrl::RequestUrl(" http://127.0.0.1:8080/x ").scheme(), "http");
}

TEST(TDownloadUrl, DeletedWhileRunningDropsTheUnfinishedFile) {
    TestEnvironment env;
    LoopbackHttpServer server;
    server.Put("/stall", {.Body = QByteArray(1000, 'x'), .Silent = true});
    const QString target = env.Home() + "modes.xml";
    WriteAll(target, "<old/>");
    {
        TDownloadUrl download(server.Url("/stall"), target);
        download.Start();
        // Waits until the request has reached the server, so that the end of the block destroys a
        // download in progress and not one that has yet to begin.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests("/stall") == 1; }, kEventWaitMs));
    }
    // Gives work still queued in the event loop time to run, so that a late write to the target or
    // a leftover file would show below.
    QTest::qWait(50);
    EXPECT_EQ(ReadAll(target), "<old/>");
    EXPECT_EQ(QDir(env.Home()).entryList(QDir::Files).size(), 1);
}
