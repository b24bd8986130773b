#include "logbook/maintenance/RdaListDownload.h"

#include "core/ProgressSink.h"
#include "platform/HttpHelpers.h"
#include "platform/SaveFileCommit.h"
#include "platform/TextCodec.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace {

QStringList ListLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

} // namespace

bool RdaListDownload::IsDistrictList(const QString& text, QString* reason) {
    const auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QString start = text.trimmed().left(512);
    if (start.startsWith('<') || start.contains(QStringLiteral("<html"), Qt::CaseInsensitive))
        return refuse(QStringLiteral("the server sent a web page instead of the list"));
    const QStringList lines = ListLines(text);
    if (lines.isEmpty())
        return refuse(QStringLiteral("the list is empty"));
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9/]+\\s*=\\s*\\S.*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : lines) {
        if (!form.match(line).hasMatch())
            return refuse(
                QStringLiteral("the line \"%1\" is not of the form call=district").arg(line.left(60)));
    }
    return true;
}

std::optional<CallValueList> RdaListDownload::Fetch(const QString& url, const QString& savePath,
                                                    ProgressSink& progress, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error =
                QStringLiteral("The RDA district list could not be taken from %1: %2. Nothing was changed.")
                    .arg(url, why);
        return std::nullopt;
    };
    // The district list is some hundred kilobytes; anything near the cap is not it.
    constexpr qint64 kMaxListBytes = 16LL * 1024 * 1024;
    const QFuture<HttpResult> download = HttpGet(url, DefaultHttpTimeoutMs, kMaxListBytes);
    progress.WaitFor(QFuture<void>(download));
    const HttpResult reply = download.result();
    if (!reply.Ok)
        return fail(reply.Error.isEmpty() ? QStringLiteral("HTTP status %1").arg(reply.Status) : reply.Error);
    const QString text = TextCodec::Decode(reply.Body).text;
    QString reason;
    if (!IsDistrictList(text, &reason))
        return fail(reason);
    QSaveFile file(savePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply.Body) < 0)
        return fail(QStringLiteral("cannot save %1 (%2)").arg(savePath, file.errorString()));
    if (!CommitSaveFile(file, &reason))
        return fail(reason);
    return CallValueList(ListLines(text));
}
