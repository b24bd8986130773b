#include "logbook/services/upload/UploadReply.h"

#include <QRegularExpression>

UploadReply UploadReply::Parse(const QByteArray& raw) {
    UploadReply reply;
    const qsizetype lineEnd = raw.indexOf('\n');
    const QByteArray statusLine = raw.left(lineEnd < 0 ? raw.size() : lineEnd).trimmed();
    if (statusLine.startsWith("HTTP/")) {
        const QList<QByteArray> parts = statusLine.split(' ');
        if (parts.size() >= 2)
            reply.Status = parts.at(1).toInt();
    }
    qsizetype bodyStart = raw.indexOf("\r\n\r\n");
    if (bodyStart >= 0) {
        bodyStart += 4;
    } else {
        bodyStart = raw.indexOf("\n\n");
        bodyStart = bodyStart >= 0 ? bodyStart + 2 : raw.size();
    }
    reply.Body = raw.mid(bodyStart);
    return reply;
}

bool UploadReply::Accepted(UploadService service) const {
    if (Status < 200 || Status > 299)
        return false;
    const QString text = QString::fromUtf8(Body);
    switch (service) {
    case UploadService::HrdLog: {
        static const QRegularExpression insert(QStringLiteral("<insert>\\s*\\d+\\s*</insert>"),
                                               QRegularExpression::CaseInsensitiveOption);
        return insert.match(text).hasMatch() && !text.contains(QLatin1String("<error"), Qt::CaseInsensitive);
    }
    case UploadService::Eqsl:
        return text.contains(QLatin1String("Result:"), Qt::CaseInsensitive) &&
               !text.contains(QLatin1String("Error:"), Qt::CaseInsensitive);
    case UploadService::Uarl:
        return !text.contains(QLatin1String("Error"), Qt::CaseInsensitive);
    }
    return false;
}
