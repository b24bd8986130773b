#include "station/lines/SerialInputLines.h"

#include <QSerialPortInfo>

SerialInputLines::SerialInputLines(QObject* parent) : ModemInputLines(parent) {
    poll_.setInterval(PollMs);
    poll_.setTimerType(Qt::PreciseTimer);
    connect(&poll_, &QTimer::timeout, this, &SerialInputLines::Poll);
}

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
    port_.clearError();
    const QSerialPort::PinoutSignals lines = port_.pinoutSignals();
    if (port_.error() != QSerialPort::NoError)
        return fail(QStringLiteral("no CTS and DSR lines (%1)").arg(port_.errorString()));
    cts_ = lines.testFlag(QSerialPort::ClearToSendSignal);
    dsr_ = lines.testFlag(QSerialPort::DataSetReadySignal);
    poll_.start();
    return true;
}

void SerialInputLines::Close() {
    poll_.stop();
    if (port_.isOpen())
        port_.close();
}

void SerialInputLines::Poll() {
    const QSerialPort::PinoutSignals lines = port_.pinoutSignals();
    if (port_.error() != QSerialPort::NoError) {
        const QString reason = QStringLiteral("%1: %2").arg(device_, port_.errorString());
        Close();
        emit Lost(reason);
        return;
    }
    const bool cts = lines.testFlag(QSerialPort::ClearToSendSignal);
    const bool dsr = lines.testFlag(QSerialPort::DataSetReadySignal);
    if (cts != cts_) {
        cts_ = cts;
        emit CtsChanged(cts);
    }
    if (dsr != dsr_) {
        dsr_ = dsr;
        emit DsrChanged(dsr);
    }
}

QStringList SerialDeviceNames() {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    devices.sort();
    return devices;
}
