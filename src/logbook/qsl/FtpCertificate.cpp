#include "logbook/qsl/FtpCertificate.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QSslKey>

namespace FtpCertificate {

namespace {

QSslCertificate Parse(const QByteArray& pem) {
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    return certificates.isEmpty() ? QSslCertificate() : certificates.constFirst();
}

} // namespace

QString Fingerprint(const QByteArray& pem) {
    const QSslCertificate certificate = Parse(pem);
    if (certificate.isNull())
        return {};
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

QByteArray PinnedKey(const QByteArray& pem) {
    const QSslCertificate certificate = Parse(pem);
    if (certificate.isNull())
        return {};
    // The key as the certificate carries it (SubjectPublicKeyInfo), which is what libcurl digests.
    const QByteArray key = certificate.publicKey().toDer();
    if (key.isEmpty())
        return {};
    return "sha256//" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64();
}

QString TrustQuestion(const QString& server, const QByteArray& pem) {
    const QSslCertificate certificate = Parse(pem);
    const QString subject = certificate.subjectInfo(QSslCertificate::CommonName).join(QStringLiteral(", "));
    return QStringLiteral("The FTP server %1 shows a certificate that no authority this computer trusts "
                          "vouches for (a self-signed certificate).\n\n"
                          "Issued to: %2\nSHA-256 fingerprint:\n%3\n\n"
                          "Compare the fingerprint with the one the server's owner gives you. Trust this "
                          "certificate for %1? Only this certificate will be accepted from this server.")
        .arg(server, subject.isEmpty() ? QStringLiteral("(no name)") : subject, Fingerprint(pem));
}

} // namespace FtpCertificate
