/*
 * Checks the store that keeps spots in slots of 100 Hz, addressed by whole kilohertz and tenth. A
 * spot placed from the cluster has State 1 and a mark the operator puts has State 2, and the
 * difference decides what may replace or remove a record. Placing a spot also clears the same call
 * close by, so the order of the calls in each test matters.
 */
#include "cluster/spots/SpotSlotStore.h"

#include <gtest/gtest.h>

namespace {

// The band is 14 whatever frequency the spot is placed on; MarkWorked compares this text.
TSpot Spot(const QString& call, const QString& time = QStringLiteral("1200")) {
    TSpot spot;
    spot.Call = call;
    spot.Time = time;
    spot.Bandname = QStringLiteral("14");
    return spot;
}

TEST(SpotSlotStoreTest, AddressOfRoundsTenthsHalvesToEven) {
    using A = SpotSlotStore::Address;
    struct Case {
        double khz;
        std::optional<A> slot;
    };
    // A tenth that falls in the middle goes to the even side: .25 gives 2, .75 gives 8 and .05
    // gives 0. Rounding may carry into the next kilohertz, as 14025.96 does. The slots run from
    // 1800 up to and including 50350 kHz, so 50350.9 has one and 50351.0 has none.
    const Case cases[] = {
        {14025.3, A{14025, 3}},  {14025.25, A{14025, 2}},  {14025.75, A{14025, 8}}, {14025.05, A{14025, 0}},
        {14025.96, A{14026, 0}}, {1800.0, A{1800, 0}},     {50350.9, A{50350, 9}},  {1799.9, std::nullopt},
        {50351.0, std::nullopt}, {144300.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.khz);
        EXPECT_EQ(SpotSlotStore::AddressOf(c.khz), c.slot);
    }
}

TEST(SpotSlotStoreTest, PlacingClearsTheCallWithinOneKilohertz) {
    SpotSlotStore store;
    EXPECT_TRUE(store.PlaceClusterSpot(14025.3, Spot(QStringLiteral("K1ABC"))));
    // 0.9 kHz from the first spot of the call, so the first is taken to have moved and its slot is
    // emptied.
    EXPECT_TRUE(store.PlaceClusterSpot(14026.2, Spot(QStringLiteral("K1ABC"))));
    EXPECT_EQ(store.At({14025, 3}), nullptr);
    EXPECT_EQ(store.At({14026, 2})->State, 1);
    EXPECT_EQ(store.At({14026, 2})->New, 1);

    EXPECT_TRUE(store.PlaceClusterSpot(14027.5, Spot(QStringLiteral("K1ABC"))));
    EXPECT_NE(store.At({14026, 2}), nullptr); // 1.3 kHz apart: both stay
    EXPECT_EQ(store.Count(), 2);

    // Another call on the same 100 Hz slot replaces the first.
    EXPECT_TRUE(store.PlaceClusterSpot(14027.5, Spot(QStringLiteral("W2XYZ"))));
    EXPECT_EQ(store.At({14027, 5})->Call, QStringLiteral("W2XYZ"));
    EXPECT_EQ(store.Count(), 2);

    // No slot exists for this frequency, and the return value is how the caller learns of it.
    EXPECT_FALSE(store.PlaceClusterSpot(144300.0, Spot(QStringLiteral("K1ABC"))));
}

TEST(SpotSlotStoreTest, KeptMarksStayUnderClusterSpotsAndClearing) {
    SpotSlotStore store;
    store.PlaceClusterSpot(14025.0, Spot(QStringLiteral("K1ABC")));
    ASSERT_TRUE(
        store.PutMark(14025.3, QStringLiteral("W2XYZ"), QStringLiteral("CW"), QStringLiteral("CW_U")));
    const TSpot* mark = store.At({14025, 3});
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->State, 2);
    EXPECT_EQ(mark->Kind, 10);

    // A cluster spot on the mark is not placed and clears nothing.
    store.PlaceClusterSpot(14024.8, Spot(QStringLiteral("K1ABC")));
    EXPECT_FALSE(store.PlaceClusterSpot(14025.3, Spot(QStringLiteral("K1ABC"))));
    EXPECT_NE(store.At({14024, 8}), nullptr);
    EXPECT_EQ(store.At({14025, 3})->Call, QStringLiteral("W2XYZ"));
    // A spot of the marked call nearby leaves the mark.
    store.PlaceClusterSpot(14025.6, Spot(QStringLiteral("W2XYZ")));
    EXPECT_EQ(store.At({14025, 3})->State, 2);

    // At 18:00 the 1200 spots are six hours old. Neither ageing nor clearing may touch the mark,
    // which is the one record left.
    store.DeleteOldSpots(14000, 14350, 5, QDateTime(QDate(2026, 12, 15), QTime(18, 0), Qt::UTC));
    store.ClearSpots();
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.At({14025, 3})->State, 2);

    // A new mark of the call clears its marks within 1 kHz too.
    store.PutMark(14026.0, QStringLiteral("W2XYZ"), QStringLiteral("CW"), QStringLiteral("CW_U"));
    EXPECT_EQ(store.At({14025, 3}), nullptr);
    EXPECT_EQ(store.Count(), 1);
}

TEST(SpotSlotStoreTest, AgeingMarkingAndAFewRecordsInThePool) {
    SpotSlotStore store;
    const QDateTime at1204(QDate(2026, 12, 15), QTime(12, 4), Qt::UTC);
    store.PlaceClusterSpot(14010.0, Spot(QStringLiteral("OLD"), QStringLiteral("1200")));
    store.PlaceClusterSpot(14020.0, Spot(QStringLiteral("BAD"), QStringLiteral("2575")));
    // At 12:04 the spot of 1200 is four minutes old and within the limit of five; two minutes
    // later it is six minutes old and goes.
    store.DeleteOldSpots(14000, 14350, 5, at1204);
    EXPECT_EQ(store.Count(), 2);
    store.DeleteOldSpots(14000, 14350, 5, at1204.addSecs(120));
    EXPECT_EQ(store.At({14010, 0}), nullptr);
    EXPECT_NE(store.At({14020, 0}), nullptr); // no time of day: left alone

    // The result is the number of spots marked. Call and band must both match, so band 7 gives 0.
    EXPECT_EQ(store.MarkWorked(QStringLiteral("BAD"), QStringLiteral("14")), 1);
    EXPECT_EQ(store.At({14020, 0})->Hint, QStringLiteral("*!"));
    EXPECT_EQ(store.MarkWorked(QStringLiteral("BAD"), QStringLiteral("7")), 0);

    // Spots come and go; the pool holds about as many records as are shown at once.
    for (int round = 0; round < 200; ++round) {
        // 200 rounds place 10000 spots, but 50 at a time. The pool limit of 60 holds only if
        // cleared records are used again.
        for (int i = 0; i < 50; ++i)
            store.PlaceClusterSpot(14000.0 + i * 2 + round % 2, Spot(QStringLiteral("C%1").arg(i)));
        store.ClearSpots();
    }
    EXPECT_LE(store.PoolSize(), 60u);
    EXPECT_TRUE(store.Marker(14070));
    EXPECT_FALSE(store.Marker(14071));
}

} // namespace
