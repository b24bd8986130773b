#include "station/rig/RigWorker.h"

#include "station/rig/RigLogging.h"

RigWorker::RigWorker(int rigNumber, QObject* parent)
    : QObject(parent), rigNumber_(rigNumber), pollTimer_(this) {
    snapshot_.Rig = rigNumber;
    connect(&pollTimer_, &QTimer::timeout, this, &RigWorker::Poll);
}

RigWorker::~RigWorker() = default;

void RigWorker::Start(const RigSettings& settings) {
    rig_.Close();
    settings_ = settings;
    running_ = true;
    everOnline_ = false;
    snapshot_ = RigSnapshot();
    snapshot_.Rig = rigNumber_;
    pollTimer_.start(std::max(50, settings.PollIntervalMs));
    Poll();
}

void RigWorker::Stop() {
    running_ = false;
    pollTimer_.stop();
    rig_.Close();
}

bool RigWorker::EnsureOpen() {
    if (rig_.IsOpen())
        return true;
    QString error;
    const RigStatus status = rig_.Open(settings_, error);
    if (status != RigStatus::Online) {
        const bool news = error != lastError_;
        if (news)
            qCInfo(lcRig, "Rig %d (model %d, port \"%s\") not reached: %s", rigNumber_, settings_.Model,
                   qUtf8Printable(settings_.Port), qUtf8Printable(error));
        lastError_ = error;
        // No model, or one Hamlib lacks: nothing will answer until the settings change.
        if (status == RigStatus::NotConfigured)
            pollTimer_.stop();
        // A rig read before stays "not responding" while it is away.
        Publish(everOnline_ && status == RigStatus::PortBusy ? RigStatus::NotResponding : status);
        // A rig chosen but silent from the start is the operator's to know; no model is no news.
        if (news && (status == RigStatus::PortBusy || status == RigStatus::NotResponding))
            emit NotReached(QStringLiteral("Rig %1 not reached: %2").arg(rigNumber_).arg(error));
        return false;
    }
    // The capabilities come anew; the values stay the last good ones until read.
    RigSnapshot described = rig_.Describe(rigNumber_);
    described.Freq = snapshot_.Freq;
    described.FreqA = snapshot_.FreqA;
    described.FreqB = snapshot_.FreqB;
    described.RitOffset = snapshot_.RitOffset;
    described.Vfo = snapshot_.Vfo;
    described.Split = snapshot_.Split;
    described.Rit = snapshot_.Rit;
    described.Xit = snapshot_.Xit;
    described.Tx = snapshot_.Tx;
    described.Mode = snapshot_.Mode;
    snapshot_ = described;
    return true;
}

void RigWorker::Poll() {
    if (!running_ || !EnsureOpen())
        return;
    QString error;
    if (rig_.Read(snapshot_, error)) {
        lastError_.clear();
        everOnline_ = true;
        Publish(RigStatus::Online);
        return;
    }
    if (error != lastError_)
        qCInfo(lcRig, "Rig %d does not answer: %s", rigNumber_, qUtf8Printable(error));
    LoseLink(error);
}

void RigWorker::LoseLink(const QString& error) {
    lastError_ = error;
    // Opened again at the next poll: a restarted rigctld or a rig switched on comes back.
    rig_.Close();
    Publish(RigStatus::NotResponding);
}

void RigWorker::Publish(RigStatus status) {
    snapshot_.Status = status;
    emit SnapshotTaken(snapshot_);
}

QString RigWorker::Refusal(const QDeadlineTimer& deliverBy) const {
    if (!running_ || snapshot_.Status == RigStatus::NotConfigured)
        return QStringLiteral("the rig is not connected");
    if (deliverBy.hasExpired())
        return QStringLiteral("not delivered in time");
    // Only a poll opens the link again: a rig that is away gets no commands.
    if (!rig_.IsOpen())
        return QStringLiteral("the rig is not responding");
    return {};
}

void RigWorker::Deliver(const QDeadlineTimer& deliverBy, const std::function<bool(QString&)>& send) {
    const QString refusal = Refusal(deliverBy);
    if (!refusal.isEmpty()) {
        // No rig configured: the status says so already.
        if (running_ && snapshot_.Status != RigStatus::NotConfigured)
            emit CommandDropped(QStringLiteral("Rig command dropped: %1").arg(refusal));
        return;
    }
    QString error;
    if (!send(error)) {
        qCInfo(lcRig, "Rig %d: %s", rigNumber_, qUtf8Printable(error));
        if (rig_.LinkLost()) {
            LoseLink(error);
            emit CommandDropped(QStringLiteral("Rig command dropped: %1").arg(error));
            return;
        }
    }
    Poll();
}

void RigWorker::SetParam(int param, QDeadlineTimer deliverBy) {
    Deliver(deliverBy, [&](QString& error) { return rig_.SetParam(param, error); });
}

void RigWorker::SetFrequency(int param, int hz, QDeadlineTimer deliverBy) {
    Deliver(deliverBy, [&](QString& error) { return rig_.SetFrequency(param, hz, error); });
}

void RigWorker::SendCustomCommand(const QByteArray& command, int replyLength, const QByteArray& replyEnd,
                                  QDeadlineTimer deliverBy) {
    const QString refusal = Refusal(deliverBy);
    if (!refusal.isEmpty()) {
        emit CustomFailed(command, refusal);
        return;
    }
    QByteArray reply;
    QString error;
    if (rig_.SendRaw(command, replyLength, replyEnd, reply, error)) {
        emit CustomReplied(command, reply);
        return;
    }
    if (rig_.LinkLost())
        LoseLink(error);
    emit CustomFailed(command, error);
}
