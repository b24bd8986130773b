/*
 * Each timer tick moves sound both ways through the modem core: recorded frames are mixed to one
 * channel, resampled and received, and transmit audio is made just fast enough to fill the
 * playback device. Errors and device states join the core's own events in held_, and Flush passes
 * them on as one batch with a snapshot of the spectrum and signal values. The buffers and devices
 * have no locks, so the tick and the public calls must share a thread; only the count of pending
 * batches is atomic.
 */
#include "digimode/ModemWorker.h"

#include "digimode/DigimodeLogging.h"
#include "digimode/ExtFskLibrary.h"
#include "digimode/dsp/LiquidFilter.h"

#include <cmath>
#include <utility>

ModemWorker::ModemWorker(SoundPortFactory factory, Deliver deliver, std::shared_ptr<std::atomic<int>> pending)
    : factory_(std::move(factory)), deliver_(std::move(deliver)), pending_(std::move(pending)),
      core_(std::make_unique<ModemCore>()), timer_(new QTimer(this))
{
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &ModemWorker::Tick);
}

namespace {

// Holds only a reference, so the library must outlive the keyer. The member order of the worker
// ensures this, since fskKeyer_ is declared after fsk_ and is destroyed first.
class LibraryKeyer : public FskKeyer {
public:
    explicit LibraryKeyer(ExtFskLibrary& library) : library_(library) {}
    bool Busy() override { return library_.IsTxBusy(); }
    void Put(int code) override { library_.PutChar(code); }
    void Ptt(bool on) override { library_.SetPTT(on); }

private:
    ExtFskLibrary& library_;
};

} // namespace

ModemWorker::~ModemWorker()
{
    // Members are destroyed in reverse order, so the keyer goes before the core. The core's raw
    // pointer is cleared first so that it never dangles.
    core_->SetFskKeyer(nullptr);
}

void ModemWorker::SetPttPort(const QString& port, const QString& fskLibrary)
{
    // Taken down from user to owner: the core lets go of the keyer, then the keyer goes, then the
    // library it refers to.
    core_->SetFskKeyer(nullptr);
    fskKeyer_.reset();
    fsk_.reset();
    if (port != QLatin1String("EXTFSK"))
        return;
    QString error;
    fsk_ = ExtFskLibrary::Load(fskLibrary, &error);
    if (fsk_ && !fsk_->Open(0))
        error = QStringLiteral("the FSK keyer did not open");
    if (!fsk_ || !error.isEmpty()) {
        fsk_.reset();
        Fail(QStringLiteral("FSK keying: %1; RTTY goes out as sound").arg(error));
        Flush();
        return;
    }
    fskKeyer_ = std::make_unique<LibraryKeyer>(*fsk_);
    core_->SetFskKeyer(fskKeyer_.get());
}

void ModemWorker::Change(const std::function<void(ModemCore&)>& change)
{
    change(*core_);
    Flush();
}

void ModemWorker::Start(const QString& soundId, double sampleRate, int soundChannel,
                        const std::function<void(ModemCore&)>& configure)
{
    Stop();
    soundChannel_ = soundChannel;
    // A core is tied to its sample rate, so only a new rate replaces it. At the same rate the core
    // keeps its settings and configure is not called.
    if (sampleRate != core_->SampleRate()) {
        core_ = std::make_unique<ModemCore>(sampleRate);
        configure(*core_);
        // The keyer belongs to the worker and survives the change, but a new core knows nothing of
        // it. A null pointer here means no outside keying.
        core_->SetFskKeyer(fskKeyer_.get());
        // The new core repeats the settings; the window knows them already.
        core_->TakeEvents();
    }
    soundId_ = soundId;
    lossReported_ = false;
    QString error;
    if (OpenInput(&error)) {
        ReportInput(true);
    } else {
        Fail(QStringLiteral("Sound input: %1").arg(error));
        ReportInput(false);
    }
    error.clear();
    // A missing playback device does not prevent receiving; Speak tries to open it again when
    // there is something to send.
    if (!OpenOutput(&error))
        Fail(QStringLiteral("Sound output: %1").arg(error));
    ticksToReopen_ = kReopenTicks;
    timer_->start();
}

bool ModemWorker::OpenInput(QString* error)
{
    inResampler_.reset();
    input_ = factory_.OpenInput ? factory_.OpenInput(soundId_, error) : nullptr;
    // The ratio is output rate over input rate: a 48000 Hz device and a 12000 Hz core give 0.25.
    // Equal rates need no resampler, and Hear then passes the samples straight on.
    if (input_ && input_->Rate() != core_->SampleRate())
        inResampler_ = std::make_unique<LiquidResampler>(core_->SampleRate() / input_->Rate());
    return bool(input_);
}

bool ModemWorker::OpenOutput(QString* error)
{
    outResampler_.reset();
    output_ = factory_.OpenOutput ? factory_.OpenOutput(soundId_, error) : nullptr;
    if (output_ && output_->Rate() != core_->SampleRate())
        outResampler_ = std::make_unique<LiquidResampler>(output_->Rate() / core_->SampleRate());
    return bool(output_);
}

void ModemWorker::Reopen()
{
    // The countdown runs only while there is no input; 100 ticks of 10 ms make about one second
    // between tries.
    if (input_ || --ticksToReopen_ > 0)
        return;
    ticksToReopen_ = kReopenTicks;
    QString error;
    if (OpenInput(&error)) {
        qCInfo(lcDigimode) << "Sound input open again";
        ReportInput(true);
    }
}

void ModemWorker::Stop()
{
    timer_->stop();
    // Transmission ends before the final Flush, so events this causes can still go out with it.
    if (core_->Tx())
        core_->SetTx(false);
    input_.reset();
    output_.reset();
    inResampler_.reset();
    outResampler_.reset();
    txPending_.clear();
    Flush();
}

void ModemWorker::Fail(const QString& text)
{
    qCWarning(lcDigimode) << text;
    held_.push_back(ModemEvent{ModemEvent::Type::Error, 0, 0, 0, text});
}

void ModemWorker::ReportInput(bool open)
{
    held_.push_back(ModemEvent{ModemEvent::Type::SoundInput, 0, open ? 1 : 0, 0, {}});
}

void ModemWorker::Tick()
{
    Reopen();
    Hear();
    Speak();
    Flush();
}

void ModemWorker::Hear()
{
    if (!input_)
        return;
    frames_.clear();
    QString error;
    if (!input_->Read(frames_, &error)) {
        input_.reset();
        ticksToReopen_ = kReopenTicks;
        // The flag stays set through quick reconnects, so a device that keeps failing is reported
        // once. It clears after 100 successful reads in a row, because each failure sets
        // goodReads_ back to zero.
        if (!std::exchange(lossReported_, true)) {
            Fail(QStringLiteral("Sound input: %1; receive resumes when it is back").arg(error));
            ReportInput(false);
        }
        goodReads_ = 0;
        return;
    }
    if (lossReported_ && ++goodReads_ >= kReopenTicks)
        lossReported_ = false;
    const int channels = std::max(1, input_->Channels());
    const size_t count = frames_.size() / size_t(channels);
    const size_t limit = size_t(kMaxBacklogSeconds * input_->Rate());
    size_t first = 0;
    // The newest second is kept and the older part skipped. At 48000 Hz, 60000 frames give first =
    // 12000, reported as 250 ms lost.
    if (count > limit) {
        first = count - limit;
        Fail(QStringLiteral("Sound input: %1 ms of sound lost").arg(std::lround(1000.0 * first / input_->Rate())));
    }
    mono_.clear();
    // Channel 1 is the left, 2 the right; mono mixes them.
    const int pick = soundChannel_ == 2 && channels > 1 ? 1 : soundChannel_ == 1 ? 0 : -1;
    for (size_t i = first; i < count; ++i) {
        const float* frame = frames_.data() + i * size_t(channels);
        if (pick >= 0) {
            mono_.push_back(frame[pick]);
        } else {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += frame[c];
            mono_.push_back(sum / float(channels));
        }
    }
    if (mono_.empty())
        return;
    if (inResampler_) {
        atRate_.clear();
        inResampler_->Process(mono_.data(), unsigned(mono_.size()), atRate_);
        core_->Receive(atRate_.data(), atRate_.size());
    } else {
        core_->Receive(mono_.data(), mono_.size());
    }
}

void ModemWorker::Speak()
{
    // Sound already made is still played after the core has left transmit, so the end of a
    // transmission is not cut off.
    if (!core_->Tx() && txPending_.empty())
        return;
    if (!output_) {
        // A device lost since the last transmission may be back.
        QString error;
        if (!OpenOutput(&error)) {
            txPending_.clear();
            core_->SetTx(false);
            Fail(QStringLiteral("Sound output: %1").arg(error));
            return;
        }
    }
    const size_t room = output_->Free();
    const double ratio = outResampler_ ? outResampler_->Ratio() : 1.0;
    while (txPending_.size() < room && core_->Tx()) {
        std::vector<float> made;
        // Converts the missing device samples to core samples: 480 missing at ratio 4 asks for
        // 121. The extra one guarantees a request of at least one, and the loop repeats if the
        // resampler returned too few.
        core_->Transmit(size_t(std::ceil((room - txPending_.size()) / ratio)) + 1, made);
        if (outResampler_)
            outResampler_->Process(made.data(), unsigned(made.size()), txPending_);
        else
            txPending_.insert(txPending_.end(), made.begin(), made.end());
    }
    // Writes no more than the device can take now; any surplus stays in txPending_ for the next
    // tick.
    const size_t n = std::min(room, txPending_.size());
    if (n == 0)
        return;
    std::vector<float> now(txPending_.begin(), txPending_.begin() + long(n));
    txPending_.erase(txPending_.begin(), txPending_.begin() + long(n));
    QString error;
    if (!output_->Write(now, &error)) {
        output_.reset();
        txPending_.clear();
        core_->SetTx(false);
        Fail(QStringLiteral("Sound output: %1").arg(error));
    }
}

void ModemWorker::Flush()
{
    for (ModemEvent& e : core_->TakeEvents())
        held_.push_back(std::move(e));
    if (held_.empty())
        return;
    // This class only raises the count, so the receiver must lower it for each batch taken, or
    // delivery stops at 20.
    if (pending_->load() >= kMaxPendingBatches) {
        // The window is behind: pictures are dropped, text and states wait,
        // up to a limit beyond which the oldest are lost and the loss reported.
        std::erase_if(held_, [](const ModemEvent& e) {
            return e.type == ModemEvent::Type::DrawFFT || e.type == ModemEvent::Type::Timing;
        });
        // Cuts to half the limit so that the erase is not repeated on every tick: 20001 events
        // lose 10001 and keep the newest 10000, plus the error added below.
        if (held_.size() > kMaxHeldEvents) {
            const size_t lost = held_.size() - kMaxHeldEvents / 2;
            held_.erase(held_.begin(), held_.begin() + long(lost));
            qCWarning(lcDigimode) << lost << "modem events lost while the window was busy";
            held_.push_back(ModemEvent{ModemEvent::Type::Error, 0, 0, 0,
                                       QStringLiteral("%1 received characters lost while the window was busy").arg(lost)});
        }
        return;
    }
    ModemSnapshot snapshot;
    snapshot.spectrum = core_->Spectrum();
    snapshot.spectrumBinHz = core_->SpectrumBinHz();
    for (int ch = 0; ch < ModemCore::kChannels; ++ch) {
        snapshot.sn[size_t(ch)] = core_->SignalToNoise(ch);
        snapshot.halfWidth[size_t(ch)] = core_->HalfWidth(ch);
    }
    for (float v : core_->LastSamples(kWaveSamples))
        snapshot.wave.push_back(int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
    // Counted before the handover, so a receiver that takes the batch at once cannot lower the
    // count ahead of this.
    ++*pending_;
    std::vector<ModemEvent> batch;
    batch.swap(held_);
    deliver_(std::move(batch), std::move(snapshot));
}
