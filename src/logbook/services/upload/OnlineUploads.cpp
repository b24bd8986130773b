#include "logbook/services/upload/OnlineUploads.h"

#include "logbook/LogbookLogging.h"
#include "logbook/services/upload/UploadReply.h"

#include <algorithm>

namespace {

constexpr int kLongestDelayMs = 15 * 60 * 1000;

} // namespace

OnlineUploads::OnlineUploads(UploadQueue& queue, Hooks hooks, QObject* parent)
    : QObject(parent), queue_(queue), hooks_(std::move(hooks)) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &OnlineUploads::SendNext);
    connect(&connection_, &UploadConnection::StateChanged, this, &OnlineUploads::StateChanged);
    connect(&connection_, &UploadConnection::Finished, this, &OnlineUploads::Finished);
}

bool OnlineUploads::Enqueue(UploadKind kind, qint64 logIndex, const QString& text) {
    if (queue_.Append(kind, logIndex, text) == 0)
        return false;
    emit QueueChanged();
    Kick();
    return true;
}

void OnlineUploads::Kick() {
    if (sending_ || retry_.isActive())
        return;
    // Queued: a save or a menu command returns before anything is sent.
    QMetaObject::invokeMethod(this, &OnlineUploads::SendNext, Qt::QueuedConnection);
}

bool OnlineUploads::Resend(qint64 id) {
    if (!queue_.Resend(id))
        return false;
    emit QueueChanged();
    retry_.stop();
    delayMs_ = 0;
    Kick();
    return true;
}

bool OnlineUploads::Drop(qint64 id) {
    if (sending_ && sending_->Id == id)
        return false;
    if (!queue_.Remove(id))
        return false;
    emit QueueChanged();
    return true;
}

void OnlineUploads::SendNext() {
    if (sending_ || retry_.isActive())
        return;
    while (const std::optional<UploadEntry> next = queue_.Next()) {
        std::optional<UploadCredentials> login;
        try {
            login = hooks_.Credentials ? hooks_.Credentials(next->Kind, next->LogIndex) : std::nullopt;
        } catch (const std::exception& error) {
            // The log list cannot be read now (the databases are not open yet): later.
            qCWarning(lcLogbook) << "The login of an upload cannot be read:" << error.what();
            retry_.start(firstDelayMs_);
            return;
        }
        if (!login || login->Blank()) {
            const QString reason = login ? ServiceName(ServiceOf(next->Kind)) + QStringLiteral(" - blank password or login")
                                         : QStringLiteral("The log of this upload no longer exists");
            queue_.MarkFailed(next->Id, reason);
            emit Answered(next->Kind, reason, false);
            emit QueueChanged();
            continue;
        }
        UploadEndpoint endpoint = hooks_.Endpoint(ServiceOf(next->Kind));
        const QByteArray request = BuildUploadRequest(next->Kind, endpoint, *login, next->Text);
        // The shown request names the path the request itself fills in.
        sending_ = next;
        emit Started(next->Kind, endpoint.Authority(), MaskedUploadRequest(next->Kind, endpoint, *login, next->Text));
        connection_.Send(endpoint, hooks_.Proxy ? hooks_.Proxy() : UploadProxy{}, request);
        return;
    }
}

void OnlineUploads::Finished(UploadConnection::Outcome outcome, const QByteArray& answer) {
    if (!sending_)
        return;
    const UploadEntry entry = *sending_;
    sending_.reset();
    if (outcome == UploadConnection::Outcome::NetworkError) {
        delayMs_ = delayMs_ == 0 ? firstDelayMs_ : std::min(delayMs_ * 2, kLongestDelayMs);
        qCInfo(lcLogbook) << "Upload not sent, next try in" << delayMs_ << "ms:" << answer;
        emit Answered(entry.Kind, QString::fromUtf8(answer), false);
        retry_.start(delayMs_);
        return;
    }
    delayMs_ = 0;
    const UploadReply reply = UploadReply::Parse(answer);
    const bool accepted = reply.Accepted(ServiceOf(entry.Kind));
    if (accepted)
        queue_.Remove(entry.Id);
    else
        queue_.MarkFailed(entry.Id, QString::fromUtf8(answer));
    emit Answered(entry.Kind, QString::fromUtf8(answer), accepted);
    emit QueueChanged();
    SendNext();
}
