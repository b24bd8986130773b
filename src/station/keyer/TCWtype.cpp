#include "station/keyer/TCWtype.h"

#include "station/StationLogging.h"

#include <pthread.h>
#include <sched.h>

namespace {
// The transmitter switches to transmit before the first element.
constexpr std::chrono::milliseconds kTxLead{50};

// Elements keep their time on a busy machine when the keying thread may run
// before ordinary threads; where the system does not permit it (no real-time
// limit for the user) the thread keeps the normal policy.
void RaiseKeyingPriority() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param))
        qCDebug(lcStation) << "Keying thread at normal priority:" << error;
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
    wake_.notify_all();
    thread_.join();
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
    wake_.notify_all();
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
    wake_.notify_all();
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
    wake_.notify_all();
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
            clock_->WaitUntil(lock, wake_, deadline, [&] { return Stopped(keyed, run); });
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
    for (const KeyStep& step : steps) {
        if (&step == &steps.back()) {
            // The character counts as sent when its letter space begins: the
            // next one handed on meanwhile follows on this schedule, not late.
            sent_ += character;
            buffer_.remove(0, 1);
            lock.unlock();
            emit OnSentChar(false);
            lock.lock();
        }
        if (step.Down) {
            lock.unlock();
            if (keyed) {
                if (KeyLine)
                    KeyLine(true);
                emit OnKey(true);
            }
            if (sound && Tone)
                Tone(step.Ms);
            lock.lock();
        }
        deadline += std::chrono::milliseconds(step.Ms);
        const bool reached = clock_->WaitUntil(lock, wake_, deadline, [&] { return Stopped(keyed, run); });
        if (step.Down && keyed) {
            lock.unlock();
            if (KeyLine)
                KeyLine(false);
            emit OnKey(false);
            lock.lock();
        }
        if (!reached || generation_ != run)
            return false;
    }
    return true;
}
