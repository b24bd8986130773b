#pragma once

#include <QString>
#include <QTime>

#include <array>

// The NCDXF/IARU beacon schedule: 18 beacons take turns on five frequencies,
// ten seconds each, so that every three minutes each has been on every one.
namespace BeaconSchedule {

inline constexpr int BeaconCount = 18;
inline constexpr int BandCount = 5;

// The calls in the project's transmission order.
inline constexpr std::array<const char*, BeaconCount> Calls = {
    "4U1UN", "VE8AT", "W6WX", "KH6RS", "ZL6B", "VK6RBP", "JA2IGY", "RR9O", "VR2B",
    "4S7B",  "ZS6DN", "5Z4B", "4X6TU", "OH2B", "CS3B", "LU4AA",  "OA4B",   "YV5B"};
inline constexpr std::array<int, BandCount> BandKhz = {14100, 18110, 21150, 24930, 28200};

// The slot (0 .. 17) of a UTC time; the hour is ignored and one second is
// added, so that the display changes one second before the beacons do.
int Slot(const QTime& utc);
// The beacon on band b (0 for 14.100 .. 4 for 28.200) in the slot.
int BeaconOnBand(int slot, int band);
// "14.100" for 14100 kHz.
QString BandCaption(int band);

} // namespace BeaconSchedule
