/*
 * Carries calls and results between the caller's thread and a worker that owns the rig's link.
 * Each write is a lambda posted to the worker's event loop, so writes run there in call order,
 * stamped with a delivery deadline. The worker's reports return through queued signals; snapshots
 * go to Take, which stores them and announces only what differs. The flag started_ stays on the
 * caller's side and holds back reports still in flight after Stop.
 */
#include "station/rig/RigX.h"

#include "platform/ThreadEnd.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigWorker.h"

namespace {

// A command that has not reached the rig within this time is stale: the
// operator has moved on, and a rig that answers again is not pulled back.
constexpr int kDeliveryMs = 3000;

} // namespace

// The worker gets no parent, since moveToThread refuses an object that has one. RigSnapshot is
// registered because queued signals carry a copy of it between threads.
RigX::RigX(int rigNumber, QObject* parent) : QObject(parent), rigNumber_(rigNumber) {
    qRegisterMetaType<RigSnapshot>();
    snapshot_.Rig = rigNumber;
    worker_ = new RigWorker(rigNumber);
    worker_->moveToThread(&thread_);
    DeleteWhenThreadEnds(thread_, worker_);
    connect(worker_, &RigWorker::SnapshotTaken, this, &RigX::Take, Qt::QueuedConnection);
    connect(
        worker_, &RigWorker::CustomReplied, this,
        [this](const QByteArray& command, const QByteArray& reply) {
            emit CustomReply(rigNumber_, command, reply);
        },
        Qt::QueuedConnection);
    connect(
        worker_, &RigWorker::CustomFailed, this,
        [this](const QByteArray& command, const QString& error) {
            emit CustomCommandFailed(rigNumber_, command, error);
        },
        Qt::QueuedConnection);
    connect(
        worker_, &RigWorker::CommandDropped, this,
        [this](const QString& message) {
            if (started_)
                emit CommandDropped(rigNumber_, message);
        },
        Qt::QueuedConnection);
    connect(
        worker_, &RigWorker::NotReached, this,
        [this](const QString& message) {
            if (started_)
                emit NotReached(rigNumber_, message);
        },
        Qt::QueuedConnection);
    thread_.setObjectName(QStringLiteral("Rig%1").arg(rigNumber));
    thread_.start();
}

// The posted lambda points at thread_, which stays valid because wait() holds the destructor here
// until that thread has ended.
RigX::~RigX() {
    // The link closes on the rig's thread, after any command still queued: the thread's loop
    // ends from its own queue, since a quit from here would drop what it has not reached yet.
    QMetaObject::invokeMethod(
        worker_,
        [w = worker_, thread = &thread_] {
            w->Stop();
            thread->quit();
        },
        Qt::QueuedConnection);
    thread_.wait();
}

void RigX::Start(const RigSettings& settings) {
    started_ = true;
    QMetaObject::invokeMethod(
        worker_, [w = worker_, settings] { w->Start(settings); }, Qt::QueuedConnection);
}

// started_ goes false first, so from here on Take accepts only a NotConfigured snapshot. The local
// one clears the values at once, without waiting for the worker to close the link.
void RigX::Stop() {
    started_ = false;
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->Stop(); }, Qt::QueuedConnection);
    RigSnapshot stopped;
    stopped.Rig = rigNumber_;
    Take(stopped);
}

// The deadline is made on the calling thread, so time spent in the queue counts: a write held up
// for 4 s by a slow rig has passed its 3000 ms when its turn comes.
void RigX::SetParam(int param) {
    QMetaObject::invokeMethod(
        worker_, [w = worker_, param, by = QDeadlineTimer(kDeliveryMs)] { w->SetParam(param, by); },
        Qt::QueuedConnection);
}

void RigX::SetFrequency(int param, int hz) {
    QMetaObject::invokeMethod(
        worker_, [w = worker_, param, hz, by = QDeadlineTimer(kDeliveryMs)] { w->SetFrequency(param, hz, by); },
        Qt::QueuedConnection);
}

void RigX::SetFreq(int hz) {
    SetFrequency(OmniRigParam::FREQ, hz);
}

void RigX::SetFreqA(int hz) {
    SetFrequency(OmniRigParam::FREQA, hz);
}

void RigX::SetFreqB(int hz) {
    SetFrequency(OmniRigParam::FREQB, hz);
}

void RigX::SetPitch(int hz) {
    SetFrequency(OmniRigParam::PITCH, hz);
}

void RigX::SetRitOffset(int hz) {
    SetFrequency(OmniRigParam::RITOFFSET, hz);
}

void RigX::ClearRit() {
    SetParam(OmniRigParam::RIT0);
}

void RigX::SendCustomCommand(const QByteArray& command, int replyLength, const QByteArray& replyEnd) {
    QMetaObject::invokeMethod(
        worker_,
        [w = worker_, command, replyLength, replyEnd, by = QDeadlineTimer(kDeliveryMs)] {
            w->SendCustomCommand(command, replyLength, replyEnd, by);
        },
        Qt::QueuedConnection);
}

void RigX::Take(const RigSnapshot& snapshot) {
    // A snapshot still queued from before Stop does not bring the values back.
    if (!started_ && snapshot.Status != RigStatus::NotConfigured)
        return;
    // The new snapshot is stored before the signals go out, so a slot that calls the getters reads
    // the new values.
    const RigSnapshot before = std::exchange(snapshot_, snapshot);
    if (before.RigType != snapshot.RigType)
        emit RigTypeChange(rigNumber_);
    if (before.Status != snapshot.Status)
        emit StatusChange(rigNumber_);
    if (const int changed = RigSnapshot::ChangedParams(before, snapshot))
        emit ParamsChange(rigNumber_, changed);
}
