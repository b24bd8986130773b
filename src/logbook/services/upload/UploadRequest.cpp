#include "logbook/services/upload/UploadRequest.h"

#include <QList>

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QString kMask = QStringLiteral("********");

QString PathOf(UploadService service) {
    switch (service) {
    case UploadService::Eqsl:
        return QStringLiteral("/qslcard/ImportADIF.cfm");
    case UploadService::Uarl:
        return QStringLiteral("/E-QSL/ImportADIF_Log.php");
    case UploadService::HrdLog:
        return QStringLiteral("/NewEntry.aspx");
    }
    return {};
}

QByteArray Body(UploadKind kind, const UploadCredentials& credentials, const QString& adif) {
    QString records = adif;
    records.remove(QLatin1Char('\r'));
    records.remove(QLatin1Char('\n'));
    const QByteArray user = FormEncoded(credentials.User.trimmed());
    const QByteArray password = FormEncoded(credentials.Password.trimmed());
    const QByteArray data = FormEncoded(QStringLiteral("VORNIK_zur3 ") + records);
    switch (ServiceOf(kind)) {
    case UploadService::Eqsl:
        return "ADIFData=" + data + "&eQSL_User=" + user + "&eQSL_Pswd=" + password + "&";
    case UploadService::Uarl:
        return "ADIFData=" + data + "#eQSL_User=" + user + "#eQSL_Pswd=" + password + "#";
    case UploadService::HrdLog:
        return "Callsign=" + user + "&Code=" + password + "&ADIFData=" + FormEncoded(records);
    }
    return {};
}

} // namespace

UploadService ServiceOf(UploadKind kind) {
    switch (kind) {
    case UploadKind::Uarl:
        return UploadService::Uarl;
    case UploadKind::HrdLog:
    case UploadKind::HrdLogQueued:
        return UploadService::HrdLog;
    case UploadKind::Eqsl:
    case UploadKind::EqslQueued:
        break;
    }
    return UploadService::Eqsl;
}

bool IsUploadKind(int value) {
    return value == 1 || (value >= 3 && value <= 6);
}

bool ShowsStatusWindow(UploadKind kind) {
    return kind != UploadKind::HrdLogQueued && kind != UploadKind::EqslQueued;
}

QString ServiceName(UploadService service) {
    switch (service) {
    case UploadService::Eqsl:
        return QStringLiteral("eQSL");
    case UploadService::Uarl:
        return QStringLiteral("UARL");
    case UploadService::HrdLog:
        return QStringLiteral("HRDLog");
    }
    return {};
}

QString UploadEndpoint::Authority() const {
    const quint16 own = Https ? 443 : 80;
    return Port == own ? Host : Host + QLatin1Char(':') + QString::number(Port);
}

QString UploadEndpoint::Url() const {
    return (Https ? QStringLiteral("https://") : QStringLiteral("http://")) + Authority() + Path;
}

QByteArray FormEncoded(const QString& value) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = value.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() * 3 / 2);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '*' || u == '-' ||
            u == '.' || u == '_') {
            out += c;
        } else if (u == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return out;
}

QByteArray BuildUploadRequest(UploadKind kind, const UploadEndpoint& endpoint,
                              const UploadCredentials& credentials, const QString& adif) {
    UploadEndpoint target = endpoint;
    if (target.Path.isEmpty())
        target.Path = PathOf(ServiceOf(kind));
    const QByteArray body = Body(kind, credentials, adif);
    QByteArray request;
    request.reserve(body.size() + 256);
    request += "POST " + target.Url().toUtf8() + " HTTP/1.0" + kCrLf;
    request += "Content-Type: application/x-www-form-urlencoded" + kCrLf;
    request += "User-Agent: VORNIK_zur3" + kCrLf;
    request += "Host: " + target.Authority().toUtf8() + kCrLf;
    request += "Content-Length: " + QByteArray::number(body.size()) + kCrLf;
    request += "Pragma: no-cache" + kCrLf;
    request += "Cookie: MENUTYPE=I" + kCrLf;
    request += kCrLf;
    request += body;
    request += kCrLf;
    return request;
}

QString MaskedUploadRequest(UploadKind kind, const UploadEndpoint& endpoint,
                            const UploadCredentials& credentials, const QString& adif) {
    const QByteArray request = BuildUploadRequest(kind, endpoint, {credentials.User, kMask}, adif);
    const qsizetype bodyAt = request.indexOf(kCrLf + kCrLf) + 2 * kCrLf.size();
    // The body shown as the service reads it: one field a line, decoded.
    QString shown = QString::fromUtf8(request.left(bodyAt));
    const char separator = ServiceOf(kind) == UploadService::Uarl ? '#' : '&';
    for (const QByteArray& field : request.mid(bodyAt).trimmed().split(separator)) {
        if (field.isEmpty())
            continue;
        QByteArray plain = field;
        plain.replace('+', ' ');
        shown += QString::fromUtf8(QByteArray::fromPercentEncoding(plain)) + QStringLiteral("\r\n");
    }
    return shown;
}
