#pragma once

#include <QByteArray>
#include <QString>

// The five ways an upload starts. The number is the one the operator's
// status window names; HRDLog and eQSL each come as a command of the log
// grid (shown in the status window) and as an automatic copy of a saved
// contact (sent unseen).
enum class UploadKind {
    Eqsl = 1,         // "Export to eQSLcc", the range dialog's eQSL choice
    Uarl = 3,         // the range dialog's UARL choice
    HrdLog = 4,       // "Export to  HRDLogNet", its first record
    HrdLogQueued = 5, // HRDLog: every further record, and the copy of a saved contact
    EqslQueued = 6,   // eQSL: the copy of a saved contact
};

enum class UploadService { Eqsl, Uarl, HrdLog };

UploadService ServiceOf(UploadKind kind);
bool IsUploadKind(int value);
// Whether the kind shows the status window when it starts.
bool ShowsStatusWindow(UploadKind kind);
QString ServiceName(UploadService service);

// Where a service takes its uploads: scheme, host (with ":port" when it is
// not the scheme's own) and path.
struct UploadEndpoint {
    bool Https = true;
    QString Host;
    quint16 Port = 443;
    QString Path;

    // "www.eqsl.cc" or "127.0.0.1:8443": the authority as the request names it.
    QString Authority() const;
    QString Url() const;
};

struct UploadCredentials {
    QString User;
    QString Password;

    // Both blank after trimming; a half-filled login passes.
    bool Blank() const { return User.trimmed().isEmpty() && Password.trimmed().isEmpty(); }
};

// One upload as it goes on the wire: an HTTP/1.0 POST in absolute form, so a
// proxy forwards it unchanged, with the six header lines, a blank line, the
// body and a CR LF that Content-Length does not count. The body is
// application/x-www-form-urlencoded: every value percent-encoded, so an "&",
// "+", "%" or "#" of a comment arrives as typed. `adif` is the ADIF text; its
// line breaks are dropped, running the records together on one line.
QByteArray BuildUploadRequest(UploadKind kind, const UploadEndpoint& endpoint,
                              const UploadCredentials& credentials, const QString& adif);

// The same request with the password replaced, for showing to the operator:
// its body one field a line, decoded as the service reads it.
QString MaskedUploadRequest(UploadKind kind, const UploadEndpoint& endpoint,
                            const UploadCredentials& credentials, const QString& adif);

// A value encoded as application/x-www-form-urlencoded wants it: letters,
// digits and "*-._" stay, a blank becomes "+", every other byte of its UTF-8
// form becomes "%XX".
QByteArray FormEncoded(const QString& value);
