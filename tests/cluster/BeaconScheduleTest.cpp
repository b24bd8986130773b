// The NCDXF/IARU beacon schedule: the slot of a time and the beacon on each band.
#include "cluster/beacons/BeaconSchedule.h"

#include <gtest/gtest.h>

namespace {

TEST(BeaconScheduleTest, TheSlotAndTheBeaconOfEachBandFollowTheClock) {
    struct Case {
        QTime utc;
        int slot;
        std::array<int, BeaconSchedule::BandCount> beacons;
    };
    const Case cases[] = {
        {QTime(12, 2, 35), 15, {15, 14, 13, 12, 11}},
        // The added second: 9.5 s into the cycle is already slot 1.
        {QTime(12, 0, 9, 500), 1, {1, 0, 17, 16, 15}},
        {QTime(12, 0, 8, 999), 0, {0, 17, 16, 15, 14}},
        // The hour is ignored; 2:59 plus the added second starts the cycle again.
        {QTime(3, 2, 59), 0, {0, 17, 16, 15, 14}},
        {QTime(23, 59, 58), 17, {17, 16, 15, 14, 13}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BeaconSchedule::Slot(c.utc), c.slot) << c.utc.toString().toStdString();
        for (int band = 0; band < BeaconSchedule::BandCount; ++band)
            EXPECT_EQ(BeaconSchedule::BeaconOnBand(c.slot, band), c.beacons[size_t(band)])
                << c.utc.toString().toStdString() << " band " << band;
    }
}

TEST(BeaconScheduleTest, TheListRunsFromTheUnitedNationsToVenezuelaOnFiveBands) {
    EXPECT_STREQ(BeaconSchedule::Calls.front(), "4U1UN");
    EXPECT_STREQ(BeaconSchedule::Calls.back(), "YV5B");
    EXPECT_STREQ(BeaconSchedule::Calls[size_t(BeaconSchedule::BeaconOnBand(1, 2))], "YV5B");
    EXPECT_EQ(BeaconSchedule::BandCaption(0), "14.100");
    EXPECT_EQ(BeaconSchedule::BandCaption(4), "28.200");
}

} // namespace
