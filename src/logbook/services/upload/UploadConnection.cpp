#include "logbook/services/upload/UploadConnection.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslSocket>

namespace {

bool IsLoopback(const QString& host) {
    const QHostAddress address(host);
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           (!address.isNull() && address.isLoopback());
}

} // namespace

UploadConnection::UploadConnection(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    timeout_.setInterval(60000);
    connect(&timeout_, &QTimer::timeout, this, [this] { Fail(QStringLiteral("The service did not answer in time")); });
}

UploadConnection::~UploadConnection() {
    Close();
}

void UploadConnection::Close() {
    timeout_.stop();
    if (!socket_)
        return;
    socket_->disconnect(this);
    socket_->abort();
    // Deleted later: this may run inside one of the socket's own signals.
    socket_.release()->deleteLater();
}

void UploadConnection::Abort() {
    Close();
}

void UploadConnection::Send(const UploadEndpoint& endpoint, const UploadProxy& proxy, const QByteArray& request) {
    Close();
    endpoint_ = endpoint;
    request_ = request;
    answer_.clear();
    socket_ = std::make_unique<QSslSocket>();
    socket_->setProxy(QNetworkProxy::NoProxy);
    socket_->setPeerVerifyName(endpoint.Host);
    const bool viaProxy = proxy.Used() && !IsLoopback(endpoint.Host);
    tunnel_ = viaProxy && endpoint.Https;
    encrypted_ = endpoint.Https;
    QSslSocket* socket = socket_.get();
    connect(socket, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::HostLookupState)
            emit StateChanged(QStringLiteral("Lookup"));
        else if (state == QAbstractSocket::ConnectingState)
            emit StateChanged(QStringLiteral("Connecting"));
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A service that closes after its answer has answered.
        if (error == QAbstractSocket::RemoteHostClosedError && !tunnel_ && !answer_.isEmpty())
            return;
        Fail(socket_ ? socket_->errorString() : QString());
    });
    connect(socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        Fail(errors.isEmpty() ? QStringLiteral("TLS failed") : errors.constFirst().errorString());
    });
    connect(socket, &QSslSocket::encrypted, this, &UploadConnection::WriteRequest);
    connect(socket, &QAbstractSocket::connected, this, &UploadConnection::Connected);
    connect(socket, &QIODevice::bytesWritten, this, [this] { emit StateChanged(QStringLiteral("Write")); });
    connect(socket, &QIODevice::readyRead, this, [this] {
        if (tunnel_) {
            TunnelRead();
            return;
        }
        answer_ += socket_->readAll();
        emit StateChanged(QStringLiteral("Read"));
    });
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        emit StateChanged(QStringLiteral("Disconnect"));
        Done();
    });
    timeout_.start();
    if (viaProxy)
        socket->connectToHost(proxy.Host.trimmed(), proxy.Port);
    else if (encrypted_)
        socket->connectToHostEncrypted(endpoint.Host, endpoint.Port);
    else
        socket->connectToHost(endpoint.Host, endpoint.Port);
}

void UploadConnection::Connected() {
    emit StateChanged(QStringLiteral("Connect"));
    if (tunnel_) {
        const QByteArray authority = endpoint_.Host.toUtf8() + ':' + QByteArray::number(endpoint_.Port);
        socket_->write("CONNECT " + authority + " HTTP/1.0\r\nHost: " + authority + "\r\n\r\n");
        return;
    }
    // TLS straight to the service writes once encrypted.
    if (!encrypted_)
        WriteRequest();
}

void UploadConnection::TunnelRead() {
    answer_ += socket_->readAll();
    const qsizetype end = answer_.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> status = answer_.left(answer_.indexOf('\r')).split(' ');
    const int code = status.value(1).toInt();
    if (code < 200 || code > 299) {
        Fail(QStringLiteral("The proxy refused the tunnel: ") + QString::fromUtf8(answer_.left(end)));
        return;
    }
    answer_.clear();
    tunnel_ = false;
    socket_->startClientEncryption();
}

void UploadConnection::WriteRequest() {
    socket_->write(request_);
}

void UploadConnection::Fail(const QString& reason) {
    if (!socket_)
        return;
    emit StateChanged(QStringLiteral("Error"));
    Close();
    emit Finished(Outcome::NetworkError, reason.toUtf8());
}

void UploadConnection::Done() {
    if (!socket_)
        return;
    answer_ += socket_->readAll();
    const bool answered = !tunnel_ && !answer_.isEmpty();
    Close();
    if (answered)
        emit Finished(Outcome::Answered, answer_);
    else
        emit Finished(Outcome::NetworkError, QByteArrayLiteral("The connection closed without an answer"));
}
