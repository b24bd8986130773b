/*
 * Raises real signals in the test process and expects each as a Qt signal. The spy's wait counts
 * only what is emitted while it runs, so delivery must come from the event loop.
 */
#include "platform/TerminationSignals.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>

TEST(TerminationSignals, EachSignalArrivesInTheEventLoop) {
    TerminationSignals termination;
    QSignalSpy requested(&termination, &TerminationSignals::TerminationRequested);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        // Without the handler the signal would end this test program.
        ASSERT_EQ(std::raise(number), 0);
        ASSERT_TRUE(requested.wait(10000)) << number;
        EXPECT_EQ(requested.takeLast().value(0).toInt(), number);
    }
    EXPECT_EQ(termination.Received(), SIGTERM) << "the first one is kept";
}
