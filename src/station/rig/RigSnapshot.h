#pragma once

#include <QMetaType>
#include <QString>

// How a rig's link stands. NotResponding (3) is the one value the rest of the
// program tests: the rig's values are then the last good ones.
enum class RigStatus {
    NotConfigured = 0,
    Disabled = 1,
    PortBusy = 2,
    NotResponding = 3,
    Online = 4,
};

// The status line the panel shows for a status.
QString RigStatusText(RigStatus status);

// One rig as the worker thread last read it. Handed to the user-interface
// thread by value: the rig itself is never touched there. While the rig does
// not answer, the values are those of the last good reading.
struct RigSnapshot {
    int Rig = 1; // 1 or 2
    RigStatus Status = RigStatus::NotConfigured;
    QString RigType; // "" while no rig is configured
    int ReadableParams = 0;
    int WriteableParams = 0;
    // Hz; 0 while unknown.
    int Freq = 0;
    int FreqA = 0;
    int FreqB = 0;
    int RitOffset = 0;
    // Each one bit of its group, or 0 while not read.
    int Vfo = 0;
    int Split = 0;
    int Rit = 0;
    int Xit = 0;
    int Tx = 0;
    int Mode = 0;
    // Two hex digits for a rig on the Icom CI-V bus, else empty.
    QString CivAddress;
    // Whether raw command bytes can go to the rig's port.
    bool RawCommands = false;

    // The parameter bits whose values differ between the two readings.
    static int ChangedParams(const RigSnapshot& before, const RigSnapshot& after);

    bool operator==(const RigSnapshot&) const = default;
};

Q_DECLARE_METATYPE(RigSnapshot)
