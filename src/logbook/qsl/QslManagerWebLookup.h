#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The outside QSL-manager look-up service: one GET of the call, whose reply
// is "----..." when it knows no manager, else "manager|year|information|...".
class QslManagerWebLookup {
public:
    struct Answer {
        bool Found = false;
        QString Manager;
        QString Year;
        QString Info;
    };

    // The service at `host` (scheme and host, maybe a port), path
    // "/manager/bblogger/bblogger.php?call=" and the call cut to 15
    // characters and URL-encoded.
    static QUrl RequestUrl(const QString& host, const QString& call);
    static Answer Parse(const QByteArray& reply);
    // The question that offers the answer's manager.
    static QString Question(const Answer& answer);
    static QString NoManagerText() { return QStringLiteral("No Meneger avallable"); }
};
