#include "station/lines/SerialInputLines.h"

#include <QSerialPortInfo>

#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <cstring>

SerialInputLines::SerialInputLines(QObject* parent) : ModemInputLines(parent) {}

SerialInputLines::~SerialInputLines() {
    Close();
}

bool SerialInputLines::Open(const QString& device, QString* error) {
    Close();
    device_ = device;
    port_.setPortName(device);
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setReadBufferSize(2048);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(device, reason);
        port_.close();
        return false;
    };
    if (!port_.open(QIODevice::ReadWrite))
        return fail(port_.errorString());
    // A pseudo terminal opens like a port but has no lines to watch.
    int lines = 0;
    if (ioctl(static_cast<int>(port_.handle()), TIOCMGET, &lines) != 0)
        return fail(QStringLiteral("no CTS and DSR lines (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    stopping_ = false;
    watcher_ = std::thread(&SerialInputLines::Watch, this, static_cast<int>(port_.handle()), lines, ++session_);
    return true;
}

void SerialInputLines::Close() {
    if (watcher_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    ++session_;
    if (port_.isOpen())
        port_.close();
}

void SerialInputLines::Watch(int fd, int lines, int session) {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(PollMs), [this] { return stopping_; })) {
        int now = 0;
        if (ioctl(fd, TIOCMGET, &now) != 0) {
            // A USB adapter pulled out: the port is gone, reading it is pointless.
            const QString reason = QStringLiteral("%1: %2").arg(device_, QString::fromLocal8Bit(std::strerror(errno)));
            QMetaObject::invokeMethod(this, [this, reason, session] { ReportLost(reason, session); });
            return;
        }
        const int changed = (now ^ lines) & (TIOCM_CTS | TIOCM_DSR);
        if (changed != 0)
            QMetaObject::invokeMethod(this, [this, now, changed, session] { Report(now, changed, session); });
        lines = now;
    }
}

void SerialInputLines::Report(int lines, int changed, int session) {
    if (session != session_)
        return;
    if (changed & TIOCM_CTS)
        emit CtsChanged(lines & TIOCM_CTS);
    if (changed & TIOCM_DSR)
        emit DsrChanged(lines & TIOCM_DSR);
}

void SerialInputLines::ReportLost(const QString& reason, int session) {
    if (session != session_)
        return;
    Close();
    emit Lost(reason);
}

QStringList SerialDeviceNames() {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    devices.sort();
    return devices;
}
