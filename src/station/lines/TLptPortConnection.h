#pragma once

#include "station/lines/LptPort.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

// One byte of a batch: port-and-register code (port code 0x10, 0x20 or 0x30
// OR the register number) and the value read or to write.
struct LptPair {
    quint8 Code = 0;
    quint8 Value = 0;
};

// Byte access to the registers of the printer ports LPT1..LPT3. Each port
// that opens is claimed for the life of the object; one object serves every
// user of the program (PTT, key, antenna lines), so read-modify-write of a
// register goes through UpdateRegister under one lock and no user's lines are
// lost to another's write. The ports are never probed by writing patterns:
// a pattern on the data lines would key the transmitter.
class TLptPortConnection {
public:
    using Opener = std::function<std::unique_ptr<LptPort>(const QString& device, QString* error)>;

    static constexpr int PortCount = 3;
    // /dev/parport0..2 for LPT1..LPT3.
    static QStringList DefaultDevices();
    // ppdev.
    static Opener DeviceOpener();
    // 0x10 for "LPT1", 0x20 for "LPT2", 0x30 for anything else.
    static quint8 PortCode(const QString& portName);

    explicit TLptPortConnection(const QStringList& devices = DefaultDevices(), const Opener& opener = DeviceOpener());

    // True when at least one port opened; otherwise OpenError says why.
    bool IsOpened() const;
    QString OpenError() const { return openError_; }
    QString Device(quint8 port) const;

    bool ReadPorts(std::span<LptPair> pairs);
    bool WritePorts(std::span<const LptPair> pairs);
    // 0 when the read fails.
    quint8 ReadPort(quint8 port, quint8 reg);
    bool WritePort(quint8 port, quint8 reg, quint8 value);
    // Reads the register, writes change(value) back; false when either fails.
    bool UpdateRegister(quint8 port, quint8 reg, const std::function<quint8(quint8)>& change);
    // The port's device opened and was claimed.
    bool PortPresent(quint8 port) const;

private:
    LptPort* PortOf(quint8 code) const;

    QStringList devices_;
    std::array<std::unique_ptr<LptPort>, PortCount> ports_;
    QString openError_;
    mutable std::mutex mutex_;
};
