#pragma once

#include "station/lines/ModemInputLines.h"

#include <QSerialPort>
#include <QStringList>
#include <QTimer>

// A serial port opened at 9600 baud, 8 data bits, no parity, 1 stop bit, whose
// CTS and DSR are read every PollMs while it is open; closed, nothing runs.
class SerialInputLines : public ModemInputLines {
    Q_OBJECT
public:
    // Short enough for the key of an outside program's PTT or CW.
    static constexpr int PollMs = 10;

    explicit SerialInputLines(QObject* parent = nullptr);
    ~SerialInputLines() override;

    bool Open(const QString& device, QString* error) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }

private:
    void Poll();

    QSerialPort port_;
    QString device_;
    QTimer poll_;
    bool cts_ = false;
    bool dsr_ = false;
};

// The serial ports of the machine by device path ("/dev/ttyUSB0"), sorted.
QStringList SerialDeviceNames();
