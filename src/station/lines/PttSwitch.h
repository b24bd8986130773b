#pragma once

#include "station/lines/PttSettings.h"
#include "station/lines/SerialLines.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class TLptPortConnection;

// The one PTT switch of the program and the CW key line. PTT goes, in this
// order, to the printer port's lines, the rig's own PTT and a serial port's
// RTS or DTR, as the settings choose. SetKey may be called from the keying
// thread; everything else from the user-interface thread.
class PttSwitch {
public:
    using SerialOpener = std::function<std::unique_ptr<SerialLines>(const QString& device, QString* error)>;
    static SerialOpener DeviceOpener();

    explicit PttSwitch(TLptPortConnection& lpt, SerialOpener opener = DeviceOpener());
    ~PttSwitch();

    // --- Plugged in by the station module --------------------------------------
    std::function<bool()> RigCatActive;
    // Transmit (true) or receive on rig 1.
    std::function<void(bool)> RigPtt;

    void Apply(const PttSettings& settings);
    PttSettings Settings() const;

    void SetPtt(bool on);
    void SetLptPtt(bool on);
    void LptPttOff();
    // The CW key line on the printer port or the serial port.
    void SetKey(bool down);
    // PTT off when it was left on, so the transmitter is not left keyed when
    // the program ends.
    void Release();
    // Closes the open serial port (its lines drop with it).
    void CloseSerial();
    // The open serial port's device; empty while none is open.
    QString OpenSerialDevice() const;

private:
    // The port of device, opened (both lines off) when it is not the open one.
    SerialLines* SerialPort(const QString& device);

    TLptPortConnection& lpt_;
    SerialOpener opener_;
    mutable std::mutex mutex_;
    PttSettings settings_;
    std::unique_ptr<SerialLines> serial_;
    bool transmitting_ = false;
};
