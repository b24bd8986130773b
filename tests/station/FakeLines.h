#pragma once

#include "FakeModemInputLines.h"
#include "station/lines/LptPort.h"
#include "station/lines/SerialLines.h"
#include "station/lines/TLptPortConnection.h"

#include <QStringList>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

// A printer port's registers in memory; every write is recorded.
struct FakeLptRegisters {
    std::array<quint8, 3> Value{};
    std::vector<std::pair<int, quint8>> Writes;
    int Claims = 0; // port objects alive now
};

class FakeLptPort : public LptPort {
public:
    explicit FakeLptPort(FakeLptRegisters& registers) : registers_(registers) { ++registers_.Claims; }
    ~FakeLptPort() override { --registers_.Claims; }
    bool ReadRegister(int reg, quint8& value) override {
        value = registers_.Value.at(reg);
        return true;
    }
    bool WriteRegister(int reg, quint8 value) override {
        registers_.Value.at(reg) = value;
        registers_.Writes.emplace_back(reg, value);
        return true;
    }

private:
    FakeLptRegisters& registers_;
};

// LPT1..LPT3 in memory; a port whose device name is empty is absent.
struct FakeLptPorts {
    std::array<FakeLptRegisters, 3> Ports;
    QStringList Opened;

    std::unique_ptr<TLptPortConnection> Connect(const QStringList& devices = {"fake0", "fake1", "fake2"}) {
        return std::make_unique<TLptPortConnection>(
            devices, [this, devices](const QString& device, QString*) -> std::unique_ptr<LptPort> {
                Opened << device;
                return std::make_unique<FakeLptPort>(Ports.at(devices.indexOf(device)));
            });
    }
};

// The lines of fake serial ports: every open and line change is recorded as text.
struct FakeSerialLog {
    std::mutex Mutex;
    QStringList Events;
    void Add(const QString& event) {
        const std::lock_guard lock(Mutex);
        Events << event;
    }
};

class FakeSerialLines : public SerialLines {
public:
    FakeSerialLines(const QString& device, FakeSerialLog& log) : device_(device), log_(log) {
        log_.Add(QStringLiteral("open %1").arg(device));
    }
    QString Device() const override { return device_; }
    bool SetLine(Line line, bool on) override {
        log_.Add(QStringLiteral("%1 %2").arg(line == Rts ? "RTS" : "DTR", on ? "on" : "off"));
        return true;
    }

private:
    QString device_;
    FakeSerialLog& log_;
};
