#include "logbook/lan/LanTls.h"

#include <QSslCipher>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslSocket>

namespace LanTls {

bool Available() {
    if (!QSslSocket::supportsSsl())
        return false;
    return !Configuration().ciphers().isEmpty();
}

QString Unavailable() {
    return QStringLiteral("TLS is not available (OpenSSL 3 with the ECDHE-PSK-CHACHA20-POLY1305 suite is needed; "
                          "backend \"%1\", library \"%2\")")
        .arg(QSslSocket::activeBackend(), QSslSocket::sslLibraryVersionString());
}

QSslConfiguration Configuration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2);
    QList<QSslCipher> ciphers;
    const QSslCipher suite(QStringLiteral("ECDHE-PSK-CHACHA20-POLY1305"));
    if (!suite.isNull())
        ciphers << suite;
    configuration.setCiphers(ciphers);
    // The pre-shared key proves both ends; there is no certificate to check.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

bool IsTlsError(QAbstractSocket::SocketError code) {
    return code == QAbstractSocket::SslHandshakeFailedError || code == QAbstractSocket::SslInternalError ||
           code == QAbstractSocket::SslInvalidUserDataError;
}

void Answer(QSslPreSharedKeyAuthenticator& authenticator, const QByteArray& key) {
    authenticator.setIdentity(Identity);
    authenticator.setPreSharedKey(key);
}

} // namespace LanTls
