#pragma once

#include "station/lines/LptLineBits.h"

#include <QString>

class FormStorage;

// Where PTT and the CW key go, shared by every window that keys the
// transmitter. Port is "NONE", "Omni-rig Rig1" (the rig's own PTT), "LPT1".."LPT3"
// or a serial device ("/dev/ttyUSB0").
struct PttSettings {
    enum LineChoice { NoLine = 0, RtsLine = 1, DtrLine = 2 };

    static const QString NoPort;  // "NONE"
    static const QString RigPort; // "Omni-rig Rig1"

    // "NONE" by default: a default serial port would key whatever is connected there.
    QString Port = NoPort;
    int CwPttLines = NoLine; // the line carrying PTT on a serial port or the rig's CAT port
    int CwKey = NoLine;      // the CW key line on a serial port
    LptLines Lpt;
    bool IfCwType = false;

    bool operator==(const PttSettings&) const = default;

    bool IsLpt() const { return Port.contains(QLatin1String("LPT")); }
    bool IsRig() const { return Port == RigPort; }
    // The serial device of Port; empty when it names none. A "COMn" of older
    // settings is the n-th serial port, /dev/ttyS(n-1).
    QString SerialDevice() const;

    // The stored port; the one place that knows its default.
    static QString StoredPort(const FormStorage& storage);
    static PttSettings Read(const FormStorage& storage);
    // Also stores the digital-mode engine's RTS, DTR and TXD choices from CwPttLines.
    void Save(FormStorage& storage) const;
};
