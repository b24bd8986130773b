#pragma once

#include "station/lines/PttSettings.h"
#include "station/lines/SerialLines.h"

#include <QString>

#include <atomic>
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
    // PTT off and the key up when they were left on, so the transmitter is
    // not left keyed when the program ends.
    void Release();
    bool Transmitting() const { return transmitting_; }
    bool KeyDown() const { return keyDown_; }
    // Lets the open serial port go; its lines drop when no other user (the
    // modem's PTT) still holds it.
    void CloseSerial();
    // The port of device for another keyer of the same port (the modem's PTT):
    // one descriptor per port, so neither clears the lines the other raised.
    std::unique_ptr<SerialLines> ShareSerial(const QString& device, QString* error);
    // The open serial port's device; empty while none is open.
    QString OpenSerialDevice() const;

private:
    // The port of device, opened (both lines off) when neither this switch
    // nor a user it lent the port to holds it.
    SerialLines* SerialPort(const QString& device, QString* error = nullptr);

    TLptPortConnection& lpt_;
    SerialOpener opener_;
    mutable std::mutex mutex_;
    PttSettings settings_;
    std::shared_ptr<SerialLines> serial_;
    std::weak_ptr<SerialLines> lent_;
    std::atomic<bool> transmitting_ = false;
    std::atomic<bool> keyDown_ = false;
};
