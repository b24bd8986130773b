#pragma once

#include <QObject>
#include <QString>

// The CTS and DSR lines of one serial port, watched while the port is open.
// A change is reported on the thread that owns the object; the states found
// when the port opens are the start, not a change.
class ModemInputLines : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Closes a port already open first. False with the reason in error when
    // the port cannot be opened or has no CTS and DSR lines to read.
    virtual bool Open(const QString& device, QString* error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

signals:
    void CtsChanged(bool on);
    void DsrChanged(bool on);
    // The open port went away (a USB adapter pulled out) and is closed now.
    void Lost(const QString& reason);
};
