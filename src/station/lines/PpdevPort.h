#pragma once

#include "station/lines/LptPort.h"

#include <QString>

#include <memory>

// A printer port through the kernel's ppdev driver (/dev/parportN): opened and
// claimed for the life of the object, released and closed at its end.
class PpdevPort : public LptPort {
public:
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    // Nothing with the reason in error when the device is missing, not
    // permitted (the user must be in group lp) or claimed by another driver.
    static std::unique_ptr<PpdevPort> Open(const QString& device, QString* error);

    bool ReadRegister(int reg, quint8& value) override;
    bool WriteRegister(int reg, quint8 value) override;

private:
    explicit PpdevPort(int fd) : fd_(fd) {}
    int fd_;
};
