#include "station/keyer/TCWtype.h"

#include "station/StationLogging.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace {
// The transmitter switches to transmit before the first element.
constexpr std::chrono::milliseconds kTxLead{50};

// Elements keep their time on a busy machine when the keying thread runs
// before ordinary threads: real-time first-in-first-out, else round robin, at
// the highest priority the system allows (a user's real-time limit when the
// process is not privileged); where neither is permitted, the lowest nice
// value allowed. A refusal leaves the thread as it is.
void RaiseKeyingPriority() {
    rlimit realtime{};
    const bool limited = getrlimit(RLIMIT_RTPRIO, &realtime) == 0 && realtime.rlim_cur != RLIM_INFINITY;
    for (const int policy : {SCHED_FIFO, SCHED_RR}) {
        const int top = sched_get_priority_max(policy);
        for (const int priority : {top, limited ? std::min<int>(top, int(realtime.rlim_cur)) : 0}) {
            if (priority < sched_get_priority_min(policy))
                continue;
            sched_param param{};
            param.sched_priority = priority;
            if (pthread_setschedparam(pthread_self(), policy, &param) == 0) {
                qCDebug(lcStation) << "Keying thread at real-time priority" << priority;
                return;
            }
        }
    }
    // The nice value of this thread alone: Linux keeps one per thread.
    const auto thread = static_cast<id_t>(gettid());
    for (int nice = -20; nice < 0; ++nice)
        if (setpriority(PRIO_PROCESS, thread, nice) == 0) {
            qCDebug(lcStation) << "Keying thread at nice" << nice;
            return;
        }
    qCDebug(lcStation) << "Keying thread at normal priority";
}
} // namespace

TCWtype::TCWtype(std::shared_ptr<KeyerClock> clock, QObject* parent) : QObject(parent), clock_(std::move(clock)) {
    thread_ = std::thread([this] { Run(); });
}

TCWtype::~TCWtype() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    Wake();
    thread_.join();
}

void TCWtype::Wake() {
    // Taken for a moment, so a wait between edges that checked before the change sleeps before the call.
    { const std::lock_guard edge(edgeMutex_); }
    edge_.notify_all();
    wake_.notify_all();
}

void TCWtype::SendText(const QString& text) {
    {
        const std::lock_guard lock(mutex_);
        if (announcing_)
            return;
        buffer_ += text.toUpper();
    }
    StartSending();
}

void TCWtype::StartSending() {
    {
        const std::lock_guard lock(mutex_);
        if (announcing_ || sending_)
            return; // a running thread takes what was appended
        if (buffer_.isEmpty())
            return;
        sending_ = true;
    }
    emit OnTX(true);
    Wake();
}

void TCWtype::StopSending() {
    {
        const std::lock_guard lock(mutex_);
        sent_ = QStringLiteral(" ");
        buffer_.clear();
        sending_ = false;
        announcing_ = false;
        txKeyed_ = false;
        ++generation_;
    }
    Wake();
    emit OnTX(false);
}

bool TCWtype::IsSending() const {
    const std::lock_guard lock(mutex_);
    return sending_;
}

bool TCWtype::IsAnnouncing() const {
    const std::lock_guard lock(mutex_);
    return announcing_;
}

bool TCWtype::IsKeying() const {
    const std::lock_guard lock(mutex_);
    return keying_;
}

QString TCWtype::GetSentText() const {
    const std::lock_guard lock(mutex_);
    return sent_;
}

QString TCWtype::BufferedText() const {
    const std::lock_guard lock(mutex_);
    return buffer_;
}

int TCWtype::GetSpeed() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(timing_.Speed);
}

void TCWtype::SetSpeed(int value) {
    if (value < KeyerTiming::MinSpeed || value > KeyerTiming::MaxSpeed)
        return;
    const std::lock_guard lock(mutex_);
    timing_.Speed = value;
}

void TCWtype::SetLetterSpace(int value) {
    const std::lock_guard lock(mutex_);
    timing_.LetterSpace = value - 2;
}

void TCWtype::SetDashLength(double units) {
    const std::lock_guard lock(mutex_);
    timing_.DashLength = units;
}

void TCWtype::SetSound(bool on) {
    const std::lock_guard lock(mutex_);
    sound_ = on;
}

void TCWtype::AnnounceMorse(const QString& text) {
    {
        const std::lock_guard lock(mutex_);
        const QString words = QLatin1Char(' ') + text.toUpper() + QStringLiteral(" =");
        if (announcing_) {
            buffer_ += words;
            return;
        }
        if (sending_)
            return;
        announcing_ = true;
        buffer_ = words;
    }
    Wake();
}

void TCWtype::Announce(bool asMorse, int alertKind, const QString& programFolder, const QString& text) {
    if (asMorse)
        AnnounceMorse(text);
    else
        voice_.Announce(alertKind, programFolder, text);
    emit AlertAnnounced(asMorse, alertKind, text);
}

bool TCWtype::Stopped(bool keyed, quint64 run) const {
    return quit_ || generation_ != run || (keyed ? !sending_ : !announcing_);
}

bool TCWtype::WaitUntil(KeyerClock::TimePoint deadline, bool keyed, quint64 run) {
    std::unique_lock edge(edgeMutex_);
    return clock_->WaitUntil(edge, edge_, deadline, [&] { return Stopped(keyed, run); });
}

void TCWtype::Run() {
    RaiseKeyingPriority();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || ((sending_ || announcing_) && !buffer_.isEmpty()); });
        if (quit_)
            return;
        keying_ = true;
        const bool keyed = !announcing_;
        // A stop ends this run; text sent after it starts a run of its own.
        const quint64 run = generation_;
        auto deadline = clock_->Now();
        // The lead only when the transmitter was not already keyed: text
        // handed on a character at a time keeps its letter spacing.
        if (keyed && !txKeyed_) {
            deadline += kTxLead;
            lock.unlock();
            WaitUntil(deadline, keyed, run);
            lock.lock();
            txKeyed_ = generation_ == run;
        }
        while (!buffer_.isEmpty() && !Stopped(keyed, run)) {
            if (!SendFront(lock, deadline, keyed, run))
                break;
        }
        if (generation_ == run) {
            if (keyed)
                sending_ = false;
            else
                announcing_ = false;
        }
        keying_ = false;
    }
}

bool TCWtype::SendFront(std::unique_lock<std::mutex>& lock, KeyerClock::TimePoint& deadline, bool keyed,
                        quint64 run) {
    const QChar character = buffer_.front();
    const bool sound = sound_;
    const std::vector<KeyStep> steps = KeyingPlan::Character(character, timing_);
    // The edges are keyed without the buffers' lock; it is taken again to count the character sent.
    lock.unlock();
    bool whole = true;
    for (const KeyStep& step : steps) {
        if (&step == &steps.back()) {
            // The character counts as sent when its letter space begins: the
            // next one handed on meanwhile follows on this schedule, not late.
            lock.lock();
            const bool stopped = generation_ != run;
            if (!stopped) {
                sent_ += character;
                buffer_.remove(0, 1);
            }
            lock.unlock();
            if (stopped) {
                whole = false;
                break;
            }
            emit OnSentChar(false);
        }
        if (step.Down) {
            if (keyed) {
                if (KeyLine)
                    KeyLine(true);
                emit OnKey(true);
            }
            if (sound && Tone)
                Tone(step.Ms);
        }
        deadline += std::chrono::milliseconds(step.Ms);
        const bool reached = WaitUntil(deadline, keyed, run);
        if (step.Down && keyed) {
            if (KeyLine)
                KeyLine(false);
            emit OnKey(false);
        }
        if (!reached || generation_ != run) {
            whole = false;
            break;
        }
    }
    lock.lock();
    return whole;
}
