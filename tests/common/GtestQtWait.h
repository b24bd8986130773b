#pragma once
// Qt's QTRY_ macros report a time-out through QTest, which GoogleTest never
// hears of: the test would return quietly and pass. Every test program
// includes this first, so the same waits fail through GoogleTest. Without a
// time of their own they wait as long as any wait for an event.
#include "EventWait.h"

#include <QTest>
#include <gtest/gtest.h>

#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                          \
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(expr); }, timeout)) << "waited in vain for: " #expr

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kEventWaitMs)

#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                               \
    do {                                                                                                 \
        (void)QTest::qWaitFor([&]() { return (expr) == (expected); }, timeout);                          \
        ASSERT_EQ(expr, expected);                                                                       \
    } while (false)

#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kEventWaitMs)
