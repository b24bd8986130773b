#pragma once

#include "digimode/ModeCatalog.h"
#include "digimode/ModemEvent.h"
#include "digimode/dsp/PskDemodulator.h"
#include "digimode/dsp/ReceiveFilters.h"
#include "digimode/dsp/RttyDemodulator.h"
#include "digimode/dsp/RttyModulator.h"
#include "digimode/dsp/SpectrumAnalyzer.h"
#include "digimode/dsp/SymbolShaper.h"
#include "digimode/dsp/TextModem.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Keys RTTY by an outside line instead of audio, one ITA2 code at a time.
class FskKeyer {
public:
    virtual ~FskKeyer() = default;
    virtual bool Busy() = 0;
    virtual void Put(int code) = 0;
    virtual void Ptt(bool on) = 0;
};

// The modem without sound devices or threads: sample blocks in, characters
// and pictures out; text in, sample blocks out. Thirteen receive channels;
// channel 0's mode, speed and carrier also drive the transmitter.
class ModemCore {
public:
    static constexpr int kChannels = 13;
    // Text waiting to be sent; more is refused.
    static constexpr size_t kTxQueueLimit = 8192;
    // Received sound kept for play-back.
    static constexpr int kPlayBackSeconds = 60;
    // Received samples beyond this are cut (full scale is 1).
    static constexpr float kClip = 4.0f;

    explicit ModemCore(double sampleRate = 11025);

    double SampleRate() const { return sampleRate_; }
    double SpectrumBinHz() const { return sampleRate_ / SpectrumAnalyzer::kSize; }
    const std::vector<float>& Spectrum() const { return spectrum_.Levels(); }
    // The last count received samples, oldest first.
    std::vector<float> LastSamples(size_t count) const;

    // --- Channels ---------------------------------------------------------------
    bool SetMode(int ch, const QString& mode);
    QString Mode(int ch) const { return channels_[Clamp(ch)].mode.name; }
    void SetSpeed(int ch, double baud);
    double Speed(int ch) const { return channels_[Clamp(ch)].speed; }
    void SetCarrier(int ch, double hz);
    double Carrier(int ch) const;
    void SetActive(int ch, bool on);
    bool Active(int ch) const { return channels_[Clamp(ch)].active; }
    void SetAfc(int ch, bool on);
    bool Afc(int ch) const { return channels_[Clamp(ch)].afc; }
    int SignalToNoise(int ch) const { return channels_[Clamp(ch)].sn; }
    double HalfWidth(int ch) const;
    void SetAfcWidth(int hz) { afcWidth_ = hz; }
    void SetAfcLevel(int db) { afcLevel_ = db; }
    void SetNet(bool on) { net_ = on; }
    void SetFullDuplex(bool on) { fullDuplex_ = on; }
    // Timing correction of the PSK receivers; the offset is reported either way.
    void SetAtc(bool on);
    // Channel 0's symbol clock offset, ppm.
    int Atc() const;
    // Receive filter width of the PSK channels: 0 standard (best for weak
    // signals) .. 3 narrowest (for crowded bands).
    void SetBpf(int filter);
    void SetNotches(const std::vector<int>& hz) { notches_.Set(hz, sampleRate_); }
    // Channel 0's band-pass; none when empty.
    void SetCustomFilter(const std::optional<CustomFilter>& filter);

    // --- Receive ----------------------------------------------------------------
    void Receive(const float* samples, size_t count);
    // Feeds the last seconds of received sound through the receivers again.
    bool PlayBack(int seconds);

    // --- Transmit ---------------------------------------------------------------
    void SetTxCarrier(double hz);
    double TxCarrier() const { return txCarrier_; }
    void SetTxOffset(double hz);
    void SetTx(bool on);
    bool Tx() const { return txState_ != 0; }
    void SetReqRx(bool on);
    bool ReqRx() const { return reqRx_; }
    int QueueText(const QString& text);
    int QueueCw(const QString& text);
    void SetCwSpeed(int wpm) { cwSpeed_ = wpm; }
    // RTTY goes to the keyer (not owned) while one is set; audio otherwise.
    void SetFskKeyer(FskKeyer* keyer) { keyer_ = keyer; }
    void SendTone();
    // At least count samples of transmit sound (whole symbols); nothing while receiving.
    void Transmit(size_t count, std::vector<float>& out);

    std::vector<ModemEvent> TakeEvents();

private:
    struct Channel {
        ModeCatalog::Mode mode;
        double speed = 31.25;
        double carrier = 1750;
        bool active = false;
        bool afc = true;
        int sn = 0;
        int reportedCarrier = 0;
        std::unique_ptr<PskDemodulator> psk;
        std::unique_ptr<RttyDemodulator> rtty;
        // The modes built on TextDemodulator (MFSK, GMSK, FSK, FSK-W).
        std::unique_ptr<TextDemodulator> text;
    };
    static int Clamp(int ch) { return ch < 0 || ch >= kChannels ? 0 : ch; }
    void Rebuild(int ch);
    void ReadSpectrum();
    void ReceiveChannels(const float* samples, size_t count);
    void ReceiveChannel(int ch, const float* samples, size_t count);
    void Post(ModemEvent::Type type, int channel = 0, int value = 0, double number = 0, const QString& text = {});
    void SetTxState(int state);
    void StartSymbols();
    void NextPskSymbol(std::vector<float>& out);
    void NextRttyChar(std::vector<float>& out);
    void NextFskStep(std::vector<float>& out);
    void NextTextSymbols(std::vector<float>& out);
    bool NextCwElement(std::vector<float>& out);
    void EndTransmission();
    std::optional<QChar> TakeTxChar();
    void ReportSent(QChar c);

    double sampleRate_;
    std::array<Channel, kChannels> channels_;
    SpectrumAnalyzer spectrum_;
    int afcWidth_ = 50;
    int afcLevel_ = 10;
    bool net_ = true;
    bool fullDuplex_ = false;
    int bpf_ = 0;
    bool atc_ = false;
    NotchBank notches_;
    std::unique_ptr<BandPass> custom_;
    std::vector<float> filtered_;
    std::vector<double> averaged_;
    std::vector<float> channel0_;
    std::vector<float> history_;
    size_t historyAt_ = 0;
    bool historyFull_ = false;
    std::vector<ModemEvent> events_;

    // Transmitter.
    double txCarrier_ = 1750;
    double txOffset_ = 0;
    int txState_ = 0;
    bool reqRx_ = false;
    bool askedForText_ = false;
    int cwSpeed_ = 20;
    std::deque<QChar> txText_;
    std::deque<QChar> cwText_;
    std::deque<int> txBits_;
    std::deque<std::pair<bool, double>> cwElements_;
    int postamble_ = 0;
    ConvolutionalEncoder encoder_;
    std::unique_ptr<SymbolShaper> shaper_;
    std::unique_ptr<RttyModulator> rttyTx_;
    std::unique_ptr<TextModulator> textTx_;
    bool textStarted_ = false;
    FskKeyer* keyer_ = nullptr;
    BaudotEncoder fskBaudot_;
    std::deque<int> fskCodes_;
};
