/*
 * Turns received sample blocks into character, carrier and spectrum events, and queued text into
 * transmit samples. Receive cleans and notches a block, feeds the spectrum that steers AFC, then
 * hands the block to the active channels' demodulators; Transmit pulls symbols step by step until
 * it has enough samples. Both sides share channel 0's mode and speed and the transmit state: 0
 * receiving, 1 sending, 2 finishing after a receive request, 4 steady tone. Results gather in
 * events_ until TakeEvents fetches them. There is no locking, so calls must not overlap.
 */
#include "digimode/ModemCore.h"

#include "digimode/dsp/BinaryFsk.h"
#include "digimode/dsp/Mfsk.h"
#include "digimode/dsp/Varicode.h"
#include "station/keyer/MorseTable.h"

#include <cmath>
#include <numbers>

namespace {

// An empty result tells Rebuild and StartSymbols that the mode is not one of the two-tone kinds
// and needs another modem class.
std::optional<BinaryFskKind> BinaryKind(ModeCatalog::Kind kind)
{
    switch (kind) {
    case ModeCatalog::Kind::Gmsk:
        return BinaryFskKind::Gmsk;
    case ModeCatalog::Kind::Fsk:
        return BinaryFskKind::Fsk;
    case ModeCatalog::Kind::FskWide:
        return BinaryFskKind::FskWide;
    default:
        return std::nullopt;
    }
}

// Reversals that let a receiver find the symbol clock before the text.
constexpr int kPreambleSymbols = 32;
// Steady carrier after the text, and zeros that push QPSK's last bits through the decoder.
constexpr int kPostambleSymbols = 32;
constexpr int kQpskFlushBits = 40;

} // namespace

// sampleRate_ is declared before history_, so the ring is sized from the corrected rate: at 11025
// it holds 661500 samples, 60 seconds.
ModemCore::ModemCore(double sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 11025), history_(size_t(sampleRate_ * kPlayBackSeconds), 0.0f)
{
    for (int ch = 0; ch < kChannels; ++ch) {
        // Mode::kind has no default value, so the mode must be set before Rebuild reads it.
        channels_[ch].mode = *ModeCatalog::Find(QStringLiteral("bpsk"));
        Rebuild(ch);
    }
    channels_[0].active = true;
}

void ModemCore::Post(ModemEvent::Type type, int channel, int value, double number, const QString& text)
{
    events_.push_back(ModemEvent{type, channel, value, number, text});
}

// The swap leaves events_ empty, so an event is handed out once.
std::vector<ModemEvent> ModemCore::TakeEvents()
{
    std::vector<ModemEvent> taken;
    taken.swap(events_);
    return taken;
}

// Leaves exactly one of psk, rtty and text set; the rest of the class tells the families apart by
// which pointer is non-null. The new receiver starts without the old one's state, and at
// c.carrier, the last frequency given to SetCarrier, not one the old receiver had tracked to.
void ModemCore::Rebuild(int ch)
{
    Channel& c = channels_[ch];
    c.psk.reset();
    c.rtty.reset();
    c.text.reset();
    if (const auto binary = BinaryKind(c.mode.kind)) {
        c.text = std::make_unique<BinaryFskDemodulator>(*binary, sampleRate_, c.speed);
        c.text->SetCarrier(c.carrier);
    } else if (c.mode.kind == ModeCatalog::Kind::Mfsk) {
        c.text = std::make_unique<MfskDemodulator>(sampleRate_, c.speed, c.mode.lowerSideBand);
        c.text->SetCarrier(c.carrier);
    } else if (c.mode.kind == ModeCatalog::Kind::Rtty) {
        c.rtty = std::make_unique<RttyDemodulator>(sampleRate_, c.speed, c.mode.lowerSideBand);
        c.rtty->SetCarrier(c.carrier);
    } else {
        // Filter widths in baud for the BPF settings 0..3.
        static constexpr double kWidth[4] = {0.85, 0.75, 0.65, 0.55};
        c.psk = std::make_unique<PskDemodulator>(sampleRate_, c.speed, c.mode.kind == ModeCatalog::Kind::Qpsk,
                                                 c.mode.lowerSideBand, kWidth[std::clamp(bpf_, 0, 3)]);
        c.psk->SetCarrier(c.carrier);
        c.psk->SetTracking(c.afc);
        c.psk->SetTimingCorrection(atc_);
    }
}

bool ModemCore::SetMode(int ch, const QString& name)
{
    const auto mode = ModeCatalog::Find(name);
    // Clamp sends an out-of-range number to channel 0, not to the nearest channel: 13 becomes 0,
    // not 12.
    Channel& c = channels_[Clamp(ch)];
    const double speedBefore = c.speed;
    if (mode) {
        // Another family starts at its usual speed (BPSK31 to MFSK gives
        // MFSK16); a side band's change keeps the speed.
        const bool kindChanged = mode->kind != c.mode.kind;
        c.mode = *mode;
        if (kindChanged)
            c.speed = mode->defaultSpeed;
        Rebuild(Clamp(ch));
    }
    // The answer names the mode the channel now has, and its speed when the
    // mode changed it: the window shows the speed the engine sends.
    Post(ModemEvent::Type::Mode, Clamp(ch), ModeCatalog::IndexOf(c.mode.name), 0, c.mode.name);
    // Between the PSK kinds the speed is posted just when it moved: bpsk at 62.5 to qpsk-L falls
    // back to 31.25 and posts it, while at 31.25 only the mode goes out. For the other kinds it is
    // posted on each successful change.
    if (mode && ((mode->kind != ModeCatalog::Kind::Bpsk && mode->kind != ModeCatalog::Kind::Qpsk) ||
                 c.speed != speedBefore))
        Post(ModemEvent::Type::Speed, Clamp(ch), 0, c.speed);
    return bool(mode);
}

// The event carries the snapped speed, not the one asked for: 60 on a BPSK channel is reported as
// 62.5. The receiver is replaced even when the speed stays the same.
void ModemCore::SetSpeed(int ch, double baud)
{
    Channel& c = channels_[Clamp(ch)];
    c.speed = ModeCatalog::SnapSpeed(c.mode.kind, baud);
    Rebuild(Clamp(ch));
    Post(ModemEvent::Type::Speed, Clamp(ch), 0, c.speed);
}

// Retunes the receiver in place, so it is not rebuilt. The range is 100 to 5412.5 Hz at a rate of
// 11025. No event is posted here; ReceiveChannel reports the new carrier with the next block the
// channel gets.
void ModemCore::SetCarrier(int ch, double hz)
{
    Channel& c = channels_[Clamp(ch)];
    c.carrier = std::clamp(hz, 100.0, sampleRate_ / 2 - 100);
    if (c.psk)
        c.psk->SetCarrier(c.carrier);
    if (c.rtty)
        c.rtty->SetCarrier(c.carrier);
    if (c.text)
        c.text->SetCarrier(c.carrier);
}

// The receiver's own value comes first because its tracking can move away from c.carrier, which
// changes in SetCarrier alone.
double ModemCore::Carrier(int ch) const
{
    const Channel& c = channels_[Clamp(ch)];
    return c.psk ? c.psk->Carrier() : c.rtty ? c.rtty->Carrier() : c.text ? c.text->Carrier() : c.carrier;
}

void ModemCore::SetAfc(int ch, bool on)
{
    Channel& c = channels_[Clamp(ch)];
    c.afc = on;
    // The PSK receiver's own carrier tracking is part of AFC.
    if (c.psk)
        c.psk->SetTracking(on);
}

void ModemCore::SetActive(int ch, bool on)
{
    Channel& c = channels_[Clamp(ch)];
    // An inactive channel gets no samples, so its receiver's state is stale by the time it is
    // switched on again. Repeating "on" for an active channel must not reset it.
    if (on && !c.active)
        Rebuild(Clamp(ch));
    c.active = on;
}

// Half the signal's width in Hz around the carrier, growing with the speed: 31.25 for BPSK at
// 31.25 baud, 46.875 for FSK-W at the same speed.
double ModemCore::HalfWidth(int ch) const
{
    const Channel& c = channels_[Clamp(ch)];
    switch (c.mode.kind) {
    case ModeCatalog::Kind::Rtty:
        return RttyDemodulator::kShift / 2 + c.speed;
    case ModeCatalog::Kind::Mfsk:
        return Mfsk::kTones / 2 * c.speed;
    case ModeCatalog::Kind::FskWide:
        return 1.5 * c.speed;
    default:
        return c.speed;
    }
}

// The filter width is given to PskDemodulator on construction, so a change means new PSK
// receivers; the other families do not use it and are left running.
void ModemCore::SetBpf(int filter)
{
    bpf_ = std::clamp(filter, 0, 3);
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].psk)
            Rebuild(ch);
}

// Reaches the running receivers without rebuilding them; atc_ is kept so that Rebuild can pass it
// to later ones.
void ModemCore::SetAtc(bool on)
{
    atc_ = on;
    for (Channel& c : channels_)
        if (c.psk)
            c.psk->SetTimingCorrection(on);
}

// Gives 0 when channel 0 is not in a PSK mode, so 0 does not prove a measured offset of zero.
int ModemCore::Atc() const
{
    const Channel& c = channels_[0];
    return c.psk ? int(std::lround(c.psk->TimingPpm())) : 0;
}

void ModemCore::SetCustomFilter(const std::optional<CustomFilter>& filter)
{
    custom_.reset();
    if (filter)
        custom_ = std::make_unique<BandPass>(*filter, sampleRate_);
}

void ModemCore::Receive(const float* samples, size_t count)
{
    // The history keeps the sound before the notches, since PlayBack applies the notches set at
    // that time. It needs its own clean-up because it reads the raw input.
    for (size_t i = 0; i < count; ++i) {
        history_[historyAt_] = std::isfinite(samples[i]) ? std::clamp(samples[i], -kClip, kClip) : 0.0f;
        historyAt_ = (historyAt_ + 1) % history_.size();
        // Coming back to index 0 means each slot has been written once; from then on LastSamples
        // may use the whole ring.
        historyFull_ = historyFull_ || historyAt_ == 0;
    }
    filtered_.assign(samples, samples + count);
    // A broken device's NaN or wild values would stay in every filter's state
    // for good: they become silence, and overdrive is cut at the clip level.
    for (float& s : filtered_)
        s = std::isfinite(s) ? std::clamp(s, -kClip, kClip) : 0.0f;
    // Notching comes before the spectrum, so the AFC searches read the notched signal too.
    notches_.Process(filtered_.data(), filtered_.size());
    // This runs ahead of the half-duplex return below, so spectrum, S/N and timing events go on
    // during transmission. A finished spectrum line may retune channels before they get this
    // block.
    for (float s : filtered_)
        if (spectrum_.Push(s))
            ReadSpectrum();
    // A half-duplex station does not listen to itself.
    if (txState_ != 0 && !fullDuplex_)
        return;
    ReceiveChannels(filtered_.data(), filtered_.size());
}

void ModemCore::ReceiveChannels(const float* samples, size_t count)
{
    if (count == 0)
        return;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!channels_[ch].active)
            continue;
        // Channel 0's band-pass works on a copy; filtering the shared block in place would narrow
        // what the channels after it hear.
        if (ch == 0 && custom_) {
            channel0_.assign(samples, samples + count);
            custom_->Process(channel0_);
            ReceiveChannel(0, channel0_.data(), count);
        } else {
            ReceiveChannel(ch, samples, count);
        }
    }
}

// The demodulators call back once per decoded character, and each becomes an RxChar event. Live
// sound and play-back both come through here.
void ModemCore::ReceiveChannel(int ch, const float* samples, size_t count)
{
    Channel& c = channels_[ch];
    if (c.psk)
        c.psk->Process(samples, count, [&](char k) { Post(ModemEvent::Type::RxChar, ch, k, 0, QString(QChar(k))); });
    const auto print = [&](QChar k) { Post(ModemEvent::Type::RxChar, ch, k.unicode(), 0, QString(k)); };
    if (c.rtty)
        c.rtty->Process(samples, count, print);
    if (c.text) {
        // Neither Rebuild nor SetAfc passes the AFC switch to these receivers, so it is set again
        // with each block.
        c.text->SetTracking(c.afc);
        c.text->Process(samples, count, print);
    }
    // Compared in whole Hz to keep small tracking movements from flooding the host: a drift from
    // 1750.1 to 1750.4 posts nothing, 1750.6 posts 1751.
    const int carrier = int(std::lround(Carrier(ch)));
    if (carrier != c.reportedCarrier) {
        c.reportedCarrier = carrier;
        Post(ModemEvent::Type::RxCarrier, ch, carrier);
        // NET: the transmitter follows channel 0's receive carrier.
        if (ch == 0 && net_ && txState_ == 0)
            SetTxCarrier(carrier);
    }
}

// Runs once per finished spectrum line: updates the average, then S/N for the active channels,
// then AFC where it is on. DrawFFT is posted last, when the numbers belonging to the line are in
// place.
void ModemCore::ReadSpectrum()
{
    const std::vector<float>& line = spectrum_.Levels();
    // AFC and S/N read a spectrum averaged over about half a second: one line
    // of a weak signal is mostly noise.
    averaged_.resize(line.size(), 0.0);
    std::vector<float> db(line.size());
    for (size_t k = 0; k < line.size(); ++k) {
        // The averaging is done on power, not on dB. From an empty start a steady 0 dB line reads
        // 0.2 (-7 dB), then 0.36 (-4.4 dB), and climbs towards 0. The 1e-12 below keeps the
        // logarithm off zero.
        averaged_[k] = 0.8 * averaged_[k] + 0.2 * std::pow(10.0, line[k] / 10);
        db[k] = float(10 * std::log10(averaged_[k] + 1e-12));
    }
    const double bin = SpectrumBinHz();
    const double floor = SpectrumReading::NoiseFloor(db, bin, 200, std::min(3000.0, sampleRate_ / 2 - 100));
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[ch];
        if (!c.active)
            continue;
        const double at = Carrier(ch);
        c.sn = int(std::lround(SpectrumReading::SignalToNoise(db, bin, at, HalfWidth(ch) / 2, floor)));
        // S/N above is still refreshed with AFC off; from here on carriers may move, which must
        // not happen while a half-duplex station is sending.
        if (!c.afc || (txState_ != 0 && !fullDuplex_))
            continue;
        if (c.rtty) {
            // The search is capped at 40 Hz for RTTY even if the AFC width is larger, as the
            // default 50 is.
            const double centre = SpectrumReading::TwoToneCentre(db, bin, at, RttyDemodulator::kShift,
                                                                 std::min(afcWidth_, 40), floor, afcLevel_);
            // Offsets up to 2 Hz are left alone, so the receiver is not retuned for jitter in the
            // estimate.
            if (std::abs(centre - at) > 2)
                SetCarrier(ch, centre);
            continue;
        }
        // MFSK and the GMSK/FSK kinds stop here: their AFC is the tracking switched on in
        // ReceiveChannel.
        if (!c.psk)
            continue;
        // Coarse search: the centre of the energy within the AFC width, close
        // enough for the tracking to pull in. The tracking also holds half a
        // baud or a baud off the signal, where the phase turns by a whole
        // symbol's step: a hold that far from the centre is left.
        // Measured against the noise around the signal: a sloping spectrum
        // (a hum, a burst's leakage) is no signal.
        const double around =
            std::max(floor, SpectrumReading::NoiseFloor(db, bin, at - 2 * afcWidth_, at + 2 * afcWidth_));
        const double centre = SpectrumReading::Centre(db, bin, at, afcWidth_, c.speed, around, afcLevel_);
        // A receiver with good quality is given more room before it is moved. At 31.25 baud the
        // limits are 12.5 and 7.8 Hz, so a centre 10 Hz away retunes a poor receiver and leaves a
        // good one. Both lie below the half-baud false hold at 15.6 Hz.
        const double limit = c.psk->Quality() > 0.3 ? c.speed * 0.4 : c.speed / 4;
        if (std::abs(centre - at) > limit)
            SetCarrier(ch, centre);
    }
    Post(ModemEvent::Type::DrawFFT, 0, int(line.size()));
    Post(ModemEvent::Type::Timing, 0, Atc());
}

// Returns fewer than count samples while the ring holds fewer. The ring size is added before want
// is subtracted to keep the unsigned index from wrapping: with 10 slots, historyAt_ 3 and want 5,
// the slots read are 8, 9, 0, 1, 2.
std::vector<float> ModemCore::LastSamples(size_t count) const
{
    const size_t stored = historyFull_ ? history_.size() : historyAt_;
    const size_t want = std::min(stored, count);
    std::vector<float> copy(want);
    for (size_t i = 0; i < want; ++i)
        copy[i] = history_[(historyAt_ + history_.size() - want + i) % history_.size()];
    return copy;
}

// Asking for more than is stored plays what there is. The two PlayBack events, 1 and 0, bracket
// the characters decoded from old sound, so the host can tell them from live ones.
bool ModemCore::PlayBack(int seconds)
{
    if (seconds <= 0)
        return false;
    std::vector<float> copy = LastSamples(size_t(seconds * sampleRate_));
    notches_.Process(copy.data(), copy.size());
    // Fresh receivers read the old sound; the live ones go on where they were.
    std::array<std::unique_ptr<PskDemodulator>, kChannels> livePsk;
    std::array<std::unique_ptr<RttyDemodulator>, kChannels> liveRtty;
    std::array<std::unique_ptr<TextDemodulator>, kChannels> liveText;
    // The live receivers are moved out before Rebuild, which would otherwise destroy them along
    // with their lock and tracked carriers.
    for (int ch = 0; ch < kChannels; ++ch) {
        livePsk[ch] = std::move(channels_[ch].psk);
        liveRtty[ch] = std::move(channels_[ch].rtty);
        liveText[ch] = std::move(channels_[ch].text);
        Rebuild(ch);
    }
    Post(ModemEvent::Type::PlayBack, 0, 1);
    ReceiveChannels(copy.data(), copy.size());
    Post(ModemEvent::Type::PlayBack, 0, 0);
    for (int ch = 0; ch < kChannels; ++ch) {
        channels_[ch].psk = std::move(livePsk[ch]);
        channels_[ch].rtty = std::move(liveRtty[ch]);
        channels_[ch].text = std::move(liveText[ch]);
    }
    return true;
}

// Also retunes modulators already running, so the carrier can move in mid-transmission. The event
// carries the clamped value, not the one asked for.
void ModemCore::SetTxCarrier(double hz)
{
    txCarrier_ = std::clamp(hz, 100.0, sampleRate_ / 2 - 100);
    if (shaper_)
        shaper_->SetCarrier(txCarrier_);
    if (rttyTx_)
        rttyTx_->SetCarrier(txCarrier_);
    if (textTx_)
        textTx_->SetCarrier(txCarrier_);
    Post(ModemEvent::Type::TxCarrier, 0, int(std::lround(txCarrier_)));
}

// Read in StartSymbols alone, so a new offset waits for the next start.
void ModemCore::SetTxOffset(double hz) { txOffset_ = hz; }

// The order of events frames the transmission: Ptt 1 comes before the first TxState, Ptt 0 after
// the last. Moving between non-zero states, such as 1 to 2, posts TxState alone and leaves the
// keying as it is.
void ModemCore::SetTxState(int state)
{
    const bool wasOn = txState_ != 0;
    txState_ = state;
    const bool fsk = keyer_ && channels_[0].mode.kind == ModeCatalog::Kind::Rtty;
    if (fsk && wasOn != (state != 0))
        keyer_->Ptt(state != 0);
    if (!wasOn && state != 0)
        Post(ModemEvent::Type::Ptt, 0, 1);
    Post(ModemEvent::Type::TxState, 0, state);
    if (wasOn && state == 0)
        Post(ModemEvent::Type::Ptt, 0, 0);
}

// Prepares a fresh transmission from channel 0's settings; text already queued is kept. The shaper
// is built for all modes because the steady tone uses it whatever the mode.
void ModemCore::StartSymbols()
{
    const Channel& c = channels_[0];
    // The offset corrects the sound card's clock: with 5 the modulators count 11030 samples to a
    // second instead of 11025.
    const double rate = sampleRate_ + txOffset_;
    shaper_ = std::make_unique<SymbolShaper>(rate, txCarrier_, c.speed);
    rttyTx_ = std::make_unique<RttyModulator>(rate, txCarrier_, c.speed, c.mode.lowerSideBand);
    textTx_.reset();
    if (c.mode.kind == ModeCatalog::Kind::Mfsk)
        textTx_ = std::make_unique<MfskModulator>(rate, txCarrier_, c.speed, c.mode.lowerSideBand);
    if (const auto binary = BinaryKind(c.mode.kind))
        textTx_ = std::make_unique<BinaryFskModulator>(*binary, rate, txCarrier_, c.speed);
    textStarted_ = false;
    encoder_ = ConvolutionalEncoder();
    fskBaudot_.Reset();
    fskCodes_.clear();
    txBits_.clear();
    postamble_ = 0;
    askedForText_ = false;
    // A 0 bit reverses BPSK's phase, so these zeros are the reversals; 32 of them last about a
    // second at 31.25 baud.
    if (c.mode.kind == ModeCatalog::Kind::Bpsk || c.mode.kind == ModeCatalog::Kind::Qpsk)
        txBits_.assign(kPreambleSymbols, 0);
}

// Switching off here cuts the transmission and drops what is queued; SetReqRx is the way to let
// the text finish. A request for receive left from before is cleared, or the new transmission
// would end as soon as its text ran out.
void ModemCore::SetTx(bool on)
{
    if (on == (txState_ != 0))
        return;
    if (!on) {
        EndTransmission();
        return;
    }
    reqRx_ = false;
    StartSymbols();
    SetTxState(1);
}

// The modulators are gone after this, so a caller must return without touching them; state 0 then
// ends Transmit's loop.
void ModemCore::EndTransmission()
{
    txText_.clear();
    cwText_.clear();
    cwElements_.clear();
    txBits_.clear();
    reqRx_ = false;
    shaper_.reset();
    rttyTx_.reset();
    textTx_.reset();
    SetTxState(0);
}

// While sending, this moves to state 2 and the Next... methods finish the waiting text before they
// close. A steady tone (4) does not look at the flag.
void ModemCore::SetReqRx(bool on)
{
    reqRx_ = on;
    if (on && txState_ == 1)
        SetTxState(2);
}

// Returns how many characters were used, fewer than given once the queue is full. A backspace
// removes the last waiting character and counts as used: "ab\bc" into an empty queue returns 4 and
// leaves "ac". With nothing waiting, it is queued as a character to send.
int ModemCore::QueueText(const QString& text)
{
    int taken = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\b') && !txText_.empty()) {
            txText_.pop_back();
            ++taken;
            continue;
        }
        if (txText_.size() >= kTxQueueLimit)
            break;
        txText_.push_back(c);
        ++taken;
    }
    // The host has answered, so TakeTxChar may ask again when the queue next runs empty.
    askedForText_ = false;
    return taken;
}

// This text goes out after the postamble of a PSK transmission; NextPskSymbol is the one place
// that keys it.
int ModemCore::QueueCw(const QString& text)
{
    int taken = 0;
    for (const QChar c : text) {
        if (cwText_.size() >= kTxQueueLimit)
            break;
        cwText_.push_back(c);
        ++taken;
    }
    return taken;
}

// From receive the shaper must be built first, as Transmit uses it for the tone. Waiting text is
// not cleared.
void ModemCore::SendTone()
{
    if (txState_ == 0)
        StartSymbols();
    txBits_.clear();
    SetTxState(4);
}

void ModemCore::ReportSent(QChar c)
{
    // A half-duplex station does not hear itself: each character is reported
    // on channel 0 as it goes out, so the receive window shows what was sent.
    // A full-duplex station prints its own signal from the receiver.
    if (!fullDuplex_)
        Post(ModemEvent::Type::RxChar, 0, c.unicode(), 0, QString(c));
}

// An empty result means idle, or finish if reqRx_ is set. askedForText_ limits the host to one
// GetTxChar until QueueText answers, instead of one per idle symbol.
std::optional<QChar> ModemCore::TakeTxChar()
{
    if (txText_.empty()) {
        if (!askedForText_ && !reqRx_) {
            askedForText_ = true;
            Post(ModemEvent::Type::GetTxChar);
        }
        return std::nullopt;
    }
    const QChar c = txText_.front();
    txText_.pop_front();
    ReportSent(c);
    // The next character is asked for while this one goes out: the host's
    // answer is there before the carrier would have to idle for it.
    if (txText_.empty() && !askedForText_ && !reqRx_) {
        askedForText_ = true;
        Post(ModemEvent::Type::GetTxChar);
    }
    return c;
}

bool ModemCore::NextCwElement(std::vector<float>& out)
{
    if (cwElements_.empty()) {
        if (cwText_.empty())
            return false;
        const QChar c = cwText_.front();
        cwText_.pop_front();
        ReportSent(c);
        // At 20 words a minute a dot lasts 60 ms; speeds below 5 count as 5.
        const double dot = 1.2 / std::max(5, cwSpeed_);
        const QString pattern = MorseTable::Pattern(c);
        if (pattern.isEmpty())
            cwElements_.emplace_back(false, 4 * dot);
        for (const QChar e : pattern) {
            cwElements_.emplace_back(true, e == QLatin1Char('-') ? 3 * dot : dot);
            cwElements_.emplace_back(false, dot);
        }
        // Together with the one-dot pause after the last element this makes the three-dot gap
        // between letters: "A" is 60 ms on, 60 off, 180 on, then 180 off at 20 words a minute.
        cwElements_.emplace_back(false, 2 * dot);
    }
    const auto [down, seconds] = cwElements_.front();
    cwElements_.pop_front();
    shaper_->PushKeyed(down, seconds, out);
    return true;
}

// Sends one bit per call while bits are waiting. When they run out it looks for text first, then
// for the closing steps counted by postamble_, and otherwise idles. BPSK closes in one step, QPSK
// in two because its decoder is flushed first.
void ModemCore::NextPskSymbol(std::vector<float>& out)
{
    const bool qpsk = channels_[0].mode.kind == ModeCatalog::Kind::Qpsk;
    if (txBits_.empty()) {
        if (const auto c = TakeTxChar()) {
            // Characters from 128 up go out as a question mark.
            for (char b : Varicode::Bits(uchar(c->unicode() < 128 ? c->unicode() : '?')))
                txBits_.push_back(b == '1');
            // Two zeros mark the end of a character; Varicode has no two zeros in a row inside a
            // code.
            txBits_.push_back(0);
            txBits_.push_back(0);
        } else if (reqRx_) {
            if (postamble_ == 0 && qpsk)
                txBits_.assign(kQpskFlushBits, 0);
            if (postamble_ == 0 && !qpsk)
                txBits_.assign(kPostambleSymbols, 1);
            if (postamble_ == 1 && qpsk)
                txBits_.assign(kPostambleSymbols, 1);
            if (postamble_ >= (qpsk ? 2 : 1)) {
                // The carrier fades before Morse keys it again.
                if (!cwText_.empty() && cwElements_.empty() && std::abs(shaper_->Current()) > 0) {
                    shaper_->Push({0, 0}, out);
                    return;
                }
                if (NextCwElement(out))
                    return;
                // Fade the carrier out, then back to receive.
                shaper_->Push({0, 0}, out);
                // This destroys the shaper, so the return must come before the symbol code below.
                EndTransmission();
                return;
            }
            ++postamble_;
        } else {
            // Idle: reversals until the host has more text.
            txBits_.push_back(0);
        }
        if (txBits_.empty())
            return;
    }
    const int bit = txBits_.front();
    txBits_.pop_front();
    std::complex<double> now = shaper_->Current();
    // With no carrier standing there is no phase to turn from, so a reference is assumed.
    if (std::abs(now) < 0.5)
        now = {1, 0};
    if (!qpsk) {
        // BPSK carries the bit in the change: 1 keeps the phase, 0 reverses it. That makes idle
        // zeros reversals and postamble ones a steady carrier.
        shaper_->Push(bit ? now : -now, out);
        return;
    }
    // The encoder remembers earlier bits, so each bit must pass through it once and in order.
    // Lower side band turns the phase the other way.
    const double turn = QpskPhaseShift(encoder_.Encode(bit)) * (channels_[0].mode.lowerSideBand ? -1 : 1);
    shaper_->Push(now * std::polar(1.0, turn), out);
}

// Waiting text goes before the close. The closing idle is sent on one call and the transmission
// ends on a later one, so the idle reaches the output first.
void ModemCore::NextRttyChar(std::vector<float>& out)
{
    if (const auto c = TakeTxChar()) {
        rttyTx_->PushChar(*c, out);
        return;
    }
    if (reqRx_) {
        if (postamble_ == 0) {
            rttyTx_->PushIdle(3, out);
            ++postamble_;
            return;
        }
        EndTransmission();
        return;
    }
    rttyTx_->PushIdle(1.5, out);
}

void ModemCore::NextFskStep(std::vector<float>& out)
{
    // The keyer sets the pace; the sound card meanwhile plays silence.
    out.insert(out.end(), size_t(sampleRate_ / 100), 0.0f);
    if (keyer_->Busy())
        return;
    if (fskCodes_.empty()) {
        if (const auto c = TakeTxChar()) {
            // One character can need two codes, as Baudot puts a shift before it when changing
            // between letters and figures.
            for (int code : fskBaudot_.Encode(*c))
                fskCodes_.push_back(code);
        } else if (reqRx_) {
            // Reached when the keyer is no longer busy and no codes wait, so the last character is
            // not cut off.
            EndTransmission();
            return;
        }
    }
    if (!fskCodes_.empty()) {
        keyer_->Put(fskCodes_.front());
        fskCodes_.pop_front();
    }
}

// Sends the start once, then text or idle, and after a receive request the end once. postamble_ is
// 0 on the call that pushes the end and above 0 on the next, which closes.
void ModemCore::NextTextSymbols(std::vector<float>& out)
{
    if (!textStarted_) {
        textStarted_ = true;
        textTx_->PushStart(out);
        return;
    }
    if (const auto c = TakeTxChar()) {
        textTx_->PushChar(*c, out);
        return;
    }
    if (!reqRx_) {
        textTx_->PushIdle(out);
        return;
    }
    if (postamble_++ == 0) {
        textTx_->PushEnd(out);
        return;
    }
    EndTransmission();
}

// Appends to out and leaves what is there. Whole symbols can overshoot: BPSK at 31.25 baud takes
// about 353 samples a symbol, so asking for 1000 gives some 1058. Fewer than count come back when
// the transmission ends on the way.
void ModemCore::Transmit(size_t count, std::vector<float>& out)
{
    const size_t start = out.size();
    while (txState_ != 0 && out.size() - start < count) {
        if (txState_ == 4) {
            shaper_->Push({1, 0}, out);
            continue;
        }
        // The keyer is tested first, since RTTY with a keyer must not also go out as audio tones.
        if (channels_[0].mode.kind == ModeCatalog::Kind::Rtty && keyer_)
            NextFskStep(out);
        else if (channels_[0].mode.kind == ModeCatalog::Kind::Rtty)
            NextRttyChar(out);
        else if (textTx_)
            NextTextSymbols(out);
        else
            NextPskSymbol(out);
    }
}
