#include "platform/LastModifiedProbe.h"
#include "LoopbackHttpServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<QString> Probe(LastModifiedProbe& probe, const QString& url) {
    std::optional<QString> answer;
    probe.GetLastModified(url, [&](const QString& date) { answer = date; });
    EXPECT_FALSE(answer.has_value()) << "the answer comes from the event loop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kEventWaitMs));
    return answer;
}

const QByteArray kDate = "Tue, 08 Dec 2026 10:00:00 GMT";

} // namespace

TEST(LastModifiedProbe, AnswersTheHeaderAsSentAndEmptyOtherwise) {
    LoopbackHttpServer server;
    server.Put("/cty.dat", {.Body = QByteArray(100000, 'c'), .LastModified = kDate});
    server.Put("/nodate", {.Body = "x"});
    server.Put("/gone", {.Body = "gone", .Status = 404, .LastModified = kDate});
    LastModifiedProbe probe(kEventWaitMs); // far beyond any probe here: none switches probing off
    EXPECT_EQ(Probe(probe, server.Url("/cty.dat")), QString::fromLatin1(kDate));
    EXPECT_EQ(Probe(probe, server.Url("/nodate")), QString());
    EXPECT_EQ(Probe(probe, server.Url("/gone")), QString()) << "an error page has no date of the list";
    EXPECT_EQ(Probe(probe, QString()), QString());
    EXPECT_FALSE(probe.Tripped());
}

TEST(LastModifiedProbe, OneSlowProbeSwitchesProbingOffForTheRun) {
    LoopbackHttpServer server;
    server.Put("/slow", {.Body = "x", .LastModified = kDate, .DelayMs = 400});
    server.Put("/fast", {.Body = "x", .LastModified = kDate});
    // A slow limit of 200 ms stands for the 5 seconds of the program. Only the
    // slow probe meets it, held back longer by the server: no probe here has to
    // be quicker than it.
    LastModifiedProbe probe(200);
    EXPECT_FALSE(probe.Tripped());
    EXPECT_EQ(Probe(probe, server.Url("/slow")), QString::fromLatin1(kDate))
        << "the slow probe still answers";
    EXPECT_TRUE(probe.Tripped());
    EXPECT_EQ(Probe(probe, server.Url("/fast")), QString());
    EXPECT_EQ(server.Requests("/fast"), 0) << "later probes never reach the network";
}
