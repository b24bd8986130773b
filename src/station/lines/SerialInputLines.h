#pragma once

#include "station/lines/ModemInputLines.h"

#include <QSerialPort>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>

// A serial port opened at 9600 baud, 8 data bits, no parity, 1 stop bit, whose
// CTS and DSR a thread of its own reads every PollMs while the port is open;
// closed, nothing runs. Changes are handed to the owner's thread.
class SerialInputLines : public ModemInputLines {
    Q_OBJECT
public:
    // Well below what a PTT command to the rig itself takes.
    static constexpr int PollMs = 20;

    explicit SerialInputLines(QObject* parent = nullptr);
    ~SerialInputLines() override;

    bool Open(const QString& device, QString* error) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }

private:
    // The watching thread: reads the lines of fd until told to stop.
    void Watch(int fd, int lines, int session);
    // On the owner's thread: a change read in session, unless the port was
    // closed or opened again since.
    void Report(int lines, int changed, int session);
    void ReportLost(const QString& reason, int session);

    QSerialPort port_;
    QString device_;
    int session_ = 0; // counts opens, so a change read before a close is dropped
    std::thread watcher_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// The serial ports of the machine by device path ("/dev/ttyUSB0"), sorted.
QStringList SerialDeviceNames();
