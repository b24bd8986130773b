#pragma once

#include "logbook/services/pskreporter/PskReporterPacket.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <optional>

// Sends reception reports to the collector from its own thread: reports
// gather for a batch interval (five minutes, started at a random point so
// stations do not report in step) and go out together, sooner when a
// datagram is full. The first three datagrams and then one an hour carry
// the templates. The collector's name is looked up without waiting; while it
// cannot be found the reports of that batch are dropped, and nothing ever
// holds up the caller.
class PskReporterSender : public QObject {
    Q_OBJECT
public:
    static constexpr int DatagramLimit = 1400;

    explicit PskReporterSender(QObject* parent = nullptr);

    // All of these run on the sender's own thread.
    void SetCollector(const QString& host, quint16 port);
    void SetBatchIntervalMs(int ms);
    void Add(const PskReceiverInfo& receiver, const PskSenderRecord& sender);
    // Sends what gathered now.
    void Flush();

    quint32 ObservationId() const { return observationId_; }

signals:
    void DatagramSent(const QByteArray& datagram);

private:
    void SendBatch(const QList<PskSenderRecord>& senders);
    void Send(const QByteArray& datagram);
    bool TemplatesDue() const;

    QString host_;
    quint16 port_ = 4739;
    std::optional<QHostAddress> address_;
    bool lookingUp_ = false;
    QList<QByteArray> waiting_; // datagrams waiting for the collector's address
    QUdpSocket* socket_ = nullptr;
    QTimer* batch_; // a child, so it moves to the sender's thread with it
    int batchMs_ = 5 * 60 * 1000;
    PskReceiverInfo receiver_;
    QList<PskSenderRecord> pending_;
    quint32 observationId_ = 0;
    quint32 sequence_ = 0; // data records sent so far
    int datagrams_ = 0;
    qint64 lastTemplatesMs_ = 0;
};
