#pragma once

#include <QByteArray>
#include <QString>

// A server certificate the operator may choose to trust: its fingerprint as
// it is shown, and the key libcurl checks it by from then on.
namespace FtpCertificate {

// "AB:CD:..." of the SHA-256 digest of the certificate; empty for no certificate.
QString Fingerprint(const QByteArray& pem);
// "sha256//" and the base64 SHA-256 digest of the certificate's public key; empty for no certificate.
QByteArray PinnedKey(const QByteArray& pem);
// The question put to the operator.
QString TrustQuestion(const QString& server, const QByteArray& pem);

} // namespace FtpCertificate
