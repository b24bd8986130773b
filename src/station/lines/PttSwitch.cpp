#include "station/lines/PttSwitch.h"

#include "station/StationLogging.h"
#include "station/lines/SerialLineDriver.h"
#include "station/lines/TLptPortConnection.h"

namespace {

// A shared port's lines for one of its users.
class SharedSerialLines : public SerialLines {
public:
    explicit SharedSerialLines(std::shared_ptr<SerialLines> port) : port_(std::move(port)) {}
    QString Device() const override { return port_->Device(); }
    bool SetLine(Line line, bool on) override { return port_->SetLine(line, on); }

private:
    std::shared_ptr<SerialLines> port_;
};

} // namespace

PttSwitch::SerialOpener PttSwitch::DeviceOpener() {
    return [](const QString& device, QString* error) -> std::unique_ptr<SerialLines> {
        return SerialLineDriver::Open(device, error);
    };
}

PttSwitch::PttSwitch(TLptPortConnection& lpt, SerialOpener opener) : lpt_(lpt), opener_(std::move(opener)) {}

PttSwitch::~PttSwitch() = default;

void PttSwitch::Apply(const PttSettings& settings) {
    const std::lock_guard lock(mutex_);
    settings_ = settings;
}

PttSettings PttSwitch::Settings() const {
    const std::lock_guard lock(mutex_);
    return settings_;
}

QString PttSwitch::OpenSerialDevice() const {
    const std::lock_guard lock(mutex_);
    return serial_ ? serial_->Device() : QString();
}

void PttSwitch::CloseSerial() {
    const std::lock_guard lock(mutex_);
    serial_.reset();
}

std::unique_ptr<SerialLines> PttSwitch::ShareSerial(const QString& device, QString* error) {
    const std::lock_guard lock(mutex_);
    if (!SerialPort(device, error))
        return nullptr;
    return std::make_unique<SharedSerialLines>(serial_);
}

SerialLines* PttSwitch::SerialPort(const QString& device, QString* error) {
    if (serial_ && serial_->Device() == device)
        return serial_.get();
    serial_.reset();
    if (const std::shared_ptr<SerialLines> lent = lent_.lock(); lent && lent->Device() == device) {
        serial_ = lent;
        return serial_.get();
    }
    QString why;
    serial_ = opener_(device, &why);
    lent_ = serial_;
    if (!serial_)
        qCWarning(lcStation) << "PTT port not opened:" << why;
    if (error)
        *error = why;
    return serial_.get();
}

void PttSwitch::Release() {
    if (keyDown_)
        SetKey(false);
    if (transmitting_)
        SetPtt(false);
}

void PttSwitch::SetPtt(bool on) {
    transmitting_ = on;
    SetLptPtt(on);
    const PttSettings settings = Settings();
    if (settings.IsRig()) {
        // The rig keys itself (CAT, or RTS/DTR of its CAT port as its PTT type).
        if (RigCatActive && RigCatActive() && RigPtt)
            RigPtt(on);
        return;
    }
    const QString device = settings.SerialDevice();
    if (device.isEmpty())
        return;
    const std::lock_guard lock(mutex_);
    SerialLines* port = SerialPort(device);
    if (!port || settings.CwPttLines == PttSettings::NoLine)
        return;
    const auto line = settings.CwPttLines == PttSettings::RtsLine ? SerialLines::Rts : SerialLines::Dtr;
    if (!port->SetLine(line, on))
        qCWarning(lcStation) << "PTT line of" << device << "not switched";
}

void PttSwitch::SetLptPtt(bool on) {
    if (!on) {
        LptPttOff();
        return;
    }
    const PttSettings settings = Settings();
    if (!settings.IsLpt())
        return;
    const quint8 port = TLptPortConnection::PortCode(settings.Port);
    lpt_.UpdateRegister(port, LptPort::Data,
                        [&](quint8 data) { return LptLineBits::PttData(data, true, settings.Lpt); });
    if (settings.Lpt.Prax)
        lpt_.UpdateRegister(port, LptPort::Control,
                            [](quint8 control) { return LptLineBits::PraxControl(control, true); });
}

void PttSwitch::LptPttOff() {
    const PttSettings settings = Settings();
    if (!settings.IsLpt())
        return;
    const quint8 port = TLptPortConnection::PortCode(settings.Port);
    lpt_.UpdateRegister(port, LptPort::Data,
                        [&](quint8 data) { return LptLineBits::PttData(data, false, settings.Lpt); });
    if (settings.Lpt.Prax)
        lpt_.UpdateRegister(port, LptPort::Control,
                            [](quint8 control) { return LptLineBits::PraxControl(control, false); });
}

void PttSwitch::SetKey(bool down) {
    keyDown_ = down;
    const PttSettings settings = Settings();
    if (settings.IsLpt()) {
        if (LptLineBits::Bit(settings.Lpt.Key))
            lpt_.UpdateRegister(TLptPortConnection::PortCode(settings.Port), LptPort::Data,
                                [&](quint8 data) { return LptLineBits::KeyData(data, down, settings.Lpt); });
        return;
    }
    const QString device = settings.SerialDevice();
    if (device.isEmpty() || settings.CwKey == PttSettings::NoLine || settings.IfCwType)
        return;
    const std::lock_guard lock(mutex_);
    if (SerialLines* port = SerialPort(device))
        port->SetLine(settings.CwKey == PttSettings::RtsLine ? SerialLines::Rts : SerialLines::Dtr, down);
}
