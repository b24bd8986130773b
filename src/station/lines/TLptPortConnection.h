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

// Byte access to the registers of the printer ports LPT1..LPT3. A port is
// opened and claimed when it is first read or written and stays claimed for
// the life of the object, so ports the station does not use stay free for a
// printer. One object serves every user of the program (PTT, key, antenna
// lines), so read-modify-write of a register goes through UpdateRegister
// under one lock and no user's lines are lost to another's write. The ports
// are never probed by writing patterns: a pattern on the data lines would key
// the transmitter.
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

    // True when at least one port is open or can be opened and claimed;
    // otherwise OpenError says why.
    bool IsOpened() const;
    QString OpenError() const;
    QString Device(quint8 port) const;

    bool ReadPorts(std::span<LptPair> pairs);
    bool WritePorts(std::span<const LptPair> pairs);
    // 0 when the read fails.
    quint8 ReadPort(quint8 port, quint8 reg);
    bool WritePort(quint8 port, quint8 reg, quint8 value);
    // Reads the register, writes change(value) back; false when either fails.
    bool UpdateRegister(quint8 port, quint8 reg, const std::function<quint8(quint8)>& change);
    // The port is open, or its device opens and can be claimed (then it is
    // released again).
    bool PortPresent(quint8 port) const;

private:
    // The open port of code, opened now when it is not yet; null when it
    // cannot be. Called under the lock.
    LptPort* PortOf(quint8 code) const;
    bool Present(int index, QString* error) const;

    QStringList devices_;
    Opener opener_;
    mutable std::array<std::unique_ptr<LptPort>, PortCount> ports_;
    mutable QString openError_;
    mutable std::mutex mutex_;
};
