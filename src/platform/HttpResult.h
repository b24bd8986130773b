#pragma once

#include <QByteArray>
#include <QString>

// The outcome of one HTTP request, handed to the caller once and only read.
struct HttpResult {
    bool Ok = false; // a reply with a 2xx status arrived
    int Status = 0;  // HTTP status, 0 when no reply arrived
    QByteArray Body; // reply body, also of an error status
    QString Error;   // why Ok is false; empty when Ok

    QString BodyText() const { return QString::fromUtf8(Body); }
};
