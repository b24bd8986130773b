#include "station/lines/TLptPortConnection.h"

#include "station/lines/PpdevPort.h"

namespace {

int PortIndex(quint8 code) {
    const int index = (code >> 4) - 1;
    return index >= 0 && index < TLptPortConnection::PortCount ? index : -1;
}

} // namespace

QStringList TLptPortConnection::DefaultDevices() {
    return {QStringLiteral("/dev/parport0"), QStringLiteral("/dev/parport1"), QStringLiteral("/dev/parport2")};
}

TLptPortConnection::Opener TLptPortConnection::DeviceOpener() {
    return [](const QString& device, QString* error) -> std::unique_ptr<LptPort> {
        return PpdevPort::Open(device, error);
    };
}

quint8 TLptPortConnection::PortCode(const QString& portName) {
    if (portName == QLatin1String("LPT1"))
        return 0x10;
    if (portName == QLatin1String("LPT2"))
        return 0x20;
    return 0x30;
}

TLptPortConnection::TLptPortConnection(const QStringList& devices, const Opener& opener)
    : devices_(devices), opener_(opener) {}

bool TLptPortConnection::IsOpened() const {
    bool opened = false;
    QStringList errors;
    for (int i = 0; i < PortCount; ++i) {
        QString error;
        if (Present(i, &error))
            opened = true;
        else if (!error.isEmpty())
            errors << error;
    }
    const std::lock_guard lock(mutex_);
    openError_ = opened ? QString() : errors.join(QLatin1Char('\n'));
    return opened;
}

QString TLptPortConnection::OpenError() const {
    const std::lock_guard lock(mutex_);
    return openError_;
}

QString TLptPortConnection::Device(quint8 port) const {
    const int index = PortIndex(port);
    return index >= 0 ? devices_.value(index) : QString();
}

LptPort* TLptPortConnection::PortOf(quint8 code) const {
    const int index = PortIndex(code);
    if (index < 0 || index >= devices_.size() || devices_.at(index).isEmpty())
        return nullptr;
    if (!ports_[index])
        ports_[index] = opener_(devices_.at(index), &openError_);
    return ports_[index].get();
}

bool TLptPortConnection::ReadPorts(std::span<LptPair> pairs) {
    const std::lock_guard lock(mutex_);
    bool ok = !pairs.empty();
    for (LptPair& pair : pairs) {
        LptPort* port = PortOf(pair.Code);
        ok = port && port->ReadRegister(pair.Code & 0x07, pair.Value) && ok;
    }
    return ok;
}

bool TLptPortConnection::WritePorts(std::span<const LptPair> pairs) {
    const std::lock_guard lock(mutex_);
    bool ok = !pairs.empty();
    for (const LptPair& pair : pairs) {
        LptPort* port = PortOf(pair.Code);
        ok = port && port->WriteRegister(pair.Code & 0x07, pair.Value) && ok;
    }
    return ok;
}

quint8 TLptPortConnection::ReadPort(quint8 port, quint8 reg) {
    LptPair pair{quint8(port | reg), 0};
    ReadPorts(std::span(&pair, 1));
    return pair.Value;
}

bool TLptPortConnection::WritePort(quint8 port, quint8 reg, quint8 value) {
    const LptPair pair{quint8(port | reg), value};
    return WritePorts(std::span(&pair, 1));
}

bool TLptPortConnection::UpdateRegister(quint8 port, quint8 reg, const std::function<quint8(quint8)>& change) {
    const std::lock_guard lock(mutex_);
    LptPort* device = PortOf(port);
    quint8 value = 0;
    return device && device->ReadRegister(reg, value) && device->WriteRegister(reg, change(value));
}

bool TLptPortConnection::PortPresent(quint8 port) const {
    const int index = PortIndex(port);
    return index >= 0 && Present(index, nullptr);
}

bool TLptPortConnection::Present(int index, QString* error) const {
    const std::lock_guard lock(mutex_);
    if (index >= devices_.size() || devices_.at(index).isEmpty())
        return false;
    // A port not in use is claimed only for this look and released at once.
    return ports_[index] || opener_(devices_.at(index), error) != nullptr;
}
