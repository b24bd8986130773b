#pragma once

#include "EventWait.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

// Runs work on a thread of its own while this thread keeps handling events
// (a local server of the test answers meanwhile); returns work's result.
template <class Result, class Work> Result OnWorkerThread(Work work, int timeoutMs = kEventWaitMs) {
    Result result{};
    std::unique_ptr<QThread> thread(QThread::create([&] { result = work(); }));
    thread->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, timeoutMs));
    thread->wait();
    return result;
}
