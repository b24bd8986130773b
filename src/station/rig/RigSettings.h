#pragma once

#include <QString>

class FormStorage;

// Where one rig is: a Hamlib rig model and its port. The port is a serial
// device ("/dev/ttyUSB0") or, for the model "NET rigctl", a rigctld's
// "host:port". Kept in the rig panel's settings, one set per rig.
struct RigSettings {
    // Hamlib's model number; 0 while the rig is not configured.
    int Model = 0;
    QString Port;
    // Serial speed in baud; 0 leaves the model's own.
    int SerialSpeed = 0;
    // How often the rig is read, in ms.
    int PollIntervalMs = 1000;
    // Hamlib's PTT type: empty keeps the model's own (CAT); "RTS" or "DTR"
    // keys the rig through that line of its CAT port.
    QString PttType;

    bool operator==(const RigSettings&) const = default;

    // rig: 1 or 2. Rig 1 keys through RTS or DTR of its CAT port when the
    // PTT setup chose the rig's PTT with that line.
    static RigSettings Read(const FormStorage& storage, int rig);
    void Save(FormStorage& storage, int rig) const;
};
