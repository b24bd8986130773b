#include "logbook/services/pskreporter/PskReporterSender.h"

#include "logbook/LogbookLogging.h"

#include <QDateTime>
#include <QHostInfo>
#include <QRandomGenerator>

namespace {

constexpr qint64 kTemplatesEveryMs = 60 * 60 * 1000;

quint32 Now() {
    return static_cast<quint32>(QDateTime::currentSecsSinceEpoch());
}

} // namespace

PskReporterSender::PskReporterSender(QObject* parent) : QObject(parent), batch_(new QTimer(this)) {
    observationId_ = QRandomGenerator::global()->generate();
    socket_ = new QUdpSocket(this);
    batch_->setSingleShot(true);
    connect(batch_, &QTimer::timeout, this, &PskReporterSender::Flush);
}

void PskReporterSender::SetCollector(const QString& host, quint16 port) {
    if (host == host_ && port == port_)
        return;
    host_ = host;
    port_ = port;
    address_.reset();
}

void PskReporterSender::SetBatchIntervalMs(int ms) {
    batchMs_ = ms;
}

void PskReporterSender::Add(const PskReceiverInfo& receiver, const PskSenderRecord& sender) {
    receiver_ = receiver;
    pending_ << sender;
    if (!batch_->isActive()) {
        // The first batch waits a random part of the interval more.
        batch_->start(batchMs_ + (batchMs_ > 1000 ? int(QRandomGenerator::global()->bounded(batchMs_ / 5)) : 0));
    }
    const QByteArray probe = PskReporterPacket::Encode(0, 0, 0, TemplatesDue(), receiver_, pending_);
    if (probe.size() > DatagramLimit)
        Flush();
}

bool PskReporterSender::TemplatesDue() const {
    return datagrams_ < 3 || QDateTime::currentMSecsSinceEpoch() - lastTemplatesMs_ >= kTemplatesEveryMs;
}

void PskReporterSender::Flush() {
    batch_->stop();
    if (pending_.isEmpty())
        return;
    // Datagrams within the limit: the records are split where they would overflow it.
    QList<PskSenderRecord> part;
    for (const PskSenderRecord& sender : std::as_const(pending_)) {
        part << sender;
        if (part.size() > 1 &&
            PskReporterPacket::Encode(0, 0, 0, TemplatesDue(), receiver_, part).size() > DatagramLimit) {
            part.removeLast();
            SendBatch(part);
            part = {sender};
        }
    }
    SendBatch(part);
    pending_.clear();
}

void PskReporterSender::SendBatch(const QList<PskSenderRecord>& senders) {
    const bool templates = TemplatesDue();
    const QByteArray datagram =
        PskReporterPacket::Encode(Now(), sequence_, observationId_, templates, receiver_, senders);
    // The receiver record counts as a data record as well.
    sequence_ += static_cast<quint32>(senders.size()) + 1;
    ++datagrams_;
    if (templates)
        lastTemplatesMs_ = QDateTime::currentMSecsSinceEpoch();
    Send(datagram);
}

void PskReporterSender::Send(const QByteArray& datagram) {
    if (address_) {
        socket_->writeDatagram(datagram, *address_, port_);
        emit DatagramSent(datagram);
        return;
    }
    waiting_ << datagram;
    if (lookingUp_)
        return;
    lookingUp_ = true;
    QHostInfo::lookupHost(host_, this, [this](const QHostInfo& info) {
        lookingUp_ = false;
        const QList<QByteArray> datagrams = std::exchange(waiting_, {});
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            qCInfo(lcLogbook) << "PSK Reporter collector not found, reports dropped:" << info.errorString();
            return;
        }
        address_ = info.addresses().constFirst();
        for (const QByteArray& datagram : datagrams)
            Send(datagram);
    });
}
