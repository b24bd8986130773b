/*
 * Checks on which thread a worker is destroyed when its thread ends, and that an object it passes
 * to deleteLater in its destructor still goes before the thread is over. The destructors note this
 * in an Ends that outlives them both.
 */
#include "platform/ThreadEnd.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Atomic because the destructors write on the worker thread while the test reads on its own.
struct Ends {
    std::atomic<QThread*> workerGoneOn{nullptr};
    std::atomic<bool> partGone{false};
};

class Part : public QObject {
public:
    explicit Part(Ends& ends) : ends_(ends) {}
    ~Part() override { ends_.partGone = true; }

private:
    Ends& ends_;
};

// Hands a part of its own to deleteLater as it goes, as an audio player does with its sink.
class Worker : public QObject {
public:
    Worker(Ends& ends, QThread& thread) : ends_(ends), part_(new Part(ends)) {
        moveToThread(&thread);
        part_->moveToThread(&thread);
    }
    ~Worker() override {
        ends_.workerGoneOn = QThread::currentThread();
        part_->deleteLater();
    }

private:
    Ends& ends_;
    Part* part_;
};

} // namespace

TEST(ThreadEnd, TheWorkerAndWhatItsDestructorHandsToDeleteLaterGoOnTheirThreadAsItEnds) {
    Ends ends;
    QThread thread;
    auto* worker = new Worker(ends, thread);
    DeleteWhenThreadEnds(thread, worker);
    thread.start();

    thread.quit();
    ASSERT_TRUE(thread.wait());

    // After wait has returned no later pass of that event loop could delete the part, so both
    // marks must be set by now.
    EXPECT_EQ(ends.workerGoneOn.load(), &thread);
    EXPECT_TRUE(ends.partGone);
}
