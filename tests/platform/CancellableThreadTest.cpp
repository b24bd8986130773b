#include "platform/CancellableThread.h"

#include "LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kNeverMs = 600000; // far beyond any wait of these tests

// Two requests to a server that never answers.
class TwoRequests : public CancellableThread {
public:
    explicit TwoRequests(QString url) : url_(std::move(url)) {}
    ~TwoRequests() override { Stop(); }

    HttpResult first;
    HttpResult second;

protected:
    void run() override {
        first = Get(url_, kNeverMs);
        second = Get(url_, kNeverMs);
    }

private:
    QString url_;
};

class CancellableThreadTest : public ::testing::Test {
protected:
    void SetUp() override { server_.Put("/slow", {.Silent = true}); }

    std::unique_ptr<TwoRequests> StartWaiting() {
        auto thread = std::make_unique<TwoRequests>(server_.Url("/slow"));
        thread->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return server_.Requests("/slow") == 1; }, 20000));
        return thread;
    }

    LoopbackHttpServer server_;
};

} // namespace

TEST_F(CancellableThreadTest, CancelEndsTheWaitAndEveryLaterRequest) {
    std::unique_ptr<TwoRequests> thread = StartWaiting();
    QSignalSpy finished(thread.get(), &QThread::finished);
    thread->Cancel();
    // The thread may finish before a spy's wait() would start counting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000));
    EXPECT_FALSE(thread->first.Ok);
    EXPECT_FALSE(thread->second.Ok);
    EXPECT_FALSE(thread->second.Error.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(server_.Requests("/slow"), 1) << "the later request never went out";
}

TEST_F(CancellableThreadTest, AWaitingThreadMayBeDeleted) {
    std::unique_ptr<TwoRequests> thread = StartWaiting();
    // Joined here, not left running in a deleted object (which aborts the program).
    thread.reset();
    SUCCEED();
}
