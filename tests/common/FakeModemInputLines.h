#pragma once

#include "station/lines/ModemInputLines.h"

#include <QStringList>

// A port whose CTS and DSR the test raises with the port's own signals; every
// open and close is recorded as text. A device named "/dev/missing" fails.
class FakeModemInputLines : public ModemInputLines {
public:
    explicit FakeModemInputLines(QStringList& log) : log_(log) {}
    bool Open(const QString& device, QString* error) override {
        Close();
        log_ << QStringLiteral("open %1").arg(device);
        if (device == QLatin1String("/dev/missing")) {
            *error = QStringLiteral("%1: No such file or directory").arg(device);
            return false;
        }
        open_ = true;
        return true;
    }
    void Close() override {
        if (open_)
            log_ << QStringLiteral("close");
        open_ = false;
    }
    bool IsOpen() const override { return open_; }

private:
    QStringList& log_;
    bool open_ = false;
};
