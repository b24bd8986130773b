#pragma once

#include "station/lines/SerialLines.h"

#include <memory>
#include <mutex>

// Owns the descriptor of one serial port and switches its modem lines with
// single ioctl calls under a lock, so the PTT of the user-interface thread and
// the key of the keying thread can share the port. Opening a port raises DTR
// and RTS on Linux; both are cleared at once so the transmitter is not keyed.
class SerialLineDriver : public SerialLines {
public:
    ~SerialLineDriver() override;
    SerialLineDriver(const SerialLineDriver&) = delete;
    SerialLineDriver& operator=(const SerialLineDriver&) = delete;

    static std::unique_ptr<SerialLineDriver> Open(const QString& device, QString* error);

    QString Device() const override { return device_; }
    bool SetLine(Line line, bool on) override;

private:
    SerialLineDriver(int fd, const QString& device) : fd_(fd), device_(device) {}

    int fd_;
    QString device_;
    std::mutex mutex_;
};
