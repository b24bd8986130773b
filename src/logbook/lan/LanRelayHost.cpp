#include "logbook/lan/LanRelayHost.h"

#include "platform/ThreadEnd.h"

#include <QMutexLocker>

#include <type_traits>

template <typename Work>
auto LanRelayHost::OnRelayThread(Work work) const {
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(anchor_, std::move(work), Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            anchor_, [&result, &work] { result = work(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

LanRelayHost::LanRelayHost(std::function<QString()> groupSecret, QObject* parent)
    : QObject(parent), groupSecret_(std::move(groupSecret)) {
    thread_.setObjectName(QStringLiteral("LanRelay"));
    anchor_ = new QObject;
    anchor_->moveToThread(&thread_);
    DeleteWhenThreadEnds(thread_, anchor_);
    thread_.start();
    // Made on its thread, so its server and sockets live there too.
    OnRelayThread([this] {
        relay_ = new LanRelay([this] {
            const QMutexLocker lock(&secretLock_);
            return secret_;
        });
    });
    connect(relay_, &LanRelay::EventLine, this, &LanRelayHost::EventLine);
    connect(relay_, &LanRelay::ConnectionsChanged, this, &LanRelayHost::ConnectionsChanged);
}

LanRelayHost::~LanRelayHost() {
    relay_->disconnect(this);
    OnRelayThread([this] { delete relay_; });
    thread_.quit();
    thread_.wait();
}

bool LanRelayHost::Start(const QHostAddress& address, quint16 port) {
    {
        const QMutexLocker lock(&secretLock_);
        secret_ = groupSecret_ ? groupSecret_() : QString();
    }
    return OnRelayThread([this, address, port] { return relay_->Start(address, port); });
}

void LanRelayHost::Stop() {
    OnRelayThread([this] { relay_->Stop(); });
}

bool LanRelayHost::IsListening() const {
    return OnRelayThread([this] { return relay_->IsListening(); });
}

quint16 LanRelayHost::Port() const {
    return OnRelayThread([this] { return relay_->Port(); });
}

QStringList LanRelayHost::Admitted() const {
    return OnRelayThread([this] { return relay_->Admitted(); });
}

void LanRelayHost::SetAdmitted(const QStringList& addresses) {
    OnRelayThread([this, addresses] { relay_->SetAdmitted(addresses); });
}

QStringList LanRelayHost::ActiveAddresses() const {
    return OnRelayThread([this] { return relay_->ActiveAddresses(); });
}
