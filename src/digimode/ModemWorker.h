#pragma once

#include "digimode/ModemCore.h"
#include "digimode/dsp/LiquidFilter.h"
#include "digimode/sound/SoundPorts.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class ExtFskLibrary;

// What the user-interface side mirrors besides the events.
struct ModemSnapshot {
    std::vector<float> spectrum;
    double spectrumBinHz = 0;
    std::array<int, ModemCore::kChannels> sn{};
    std::array<double, ModemCore::kChannels> halfWidth{};
    std::vector<int> wave;
};

// The modem's own thread: reads the recording device every few milliseconds,
// resamples to the modem's rate, runs the receivers, keeps the playback device
// fed while transmitting and hands the events over in batches.
class ModemWorker : public QObject {
    Q_OBJECT
public:
    using Deliver = std::function<void(std::vector<ModemEvent>, ModemSnapshot)>;
    // Batches handed over but not yet taken; beyond this only text and states go over.
    static constexpr int kMaxPendingBatches = 20;
    // Events kept while the window is behind.
    static constexpr size_t kMaxHeldEvents = 20000;
    // Recorded sound read in one go beyond this is dropped as lost.
    static constexpr double kMaxBacklogSeconds = 1.0;
    // Ticks between two tries to open a lost recording device again.
    static constexpr int kReopenTicks = 100;
    // Samples of the keying-envelope picture.
    static constexpr size_t kWaveSamples = 2489;

    ModemWorker(SoundPortFactory factory, Deliver deliver, std::shared_ptr<std::atomic<int>> pending);
    ~ModemWorker() override;

    // All of these run on the worker's thread.
    void Change(const std::function<void(ModemCore&)>& change);
    void Start(const QString& soundId, double sampleRate, int soundChannel,
               const std::function<void(ModemCore&)>& configure);
    void Stop();
    void SetSoundChannel(int channel) { soundChannel_ = channel; }
    // "EXTFSK" keys RTTY through the outside library; any other port sends it as audio.
    void SetPttPort(const QString& port, const QString& fskLibrary);

private:
    void Tick();
    bool OpenInput(QString* error);
    bool OpenOutput(QString* error);
    // A recording device that failed is opened again now and then, quietly.
    void Reopen();
    void Hear();
    void Speak();
    void Flush();
    void Fail(const QString& text);
    void ReportInput(bool open);

    SoundPortFactory factory_;
    Deliver deliver_;
    std::shared_ptr<std::atomic<int>> pending_;
    std::unique_ptr<ModemCore> core_;
    std::unique_ptr<SoundInput> input_;
    std::unique_ptr<SoundOutput> output_;
    std::unique_ptr<LiquidResampler> inResampler_;
    std::unique_ptr<LiquidResampler> outResampler_;
    std::vector<float> frames_;
    std::vector<float> mono_;
    std::vector<float> atRate_;
    std::vector<float> txPending_;
    std::vector<ModemEvent> held_;
    std::unique_ptr<ExtFskLibrary> fsk_;
    std::unique_ptr<FskKeyer> fskKeyer_;
    int soundChannel_ = 0;
    QString soundId_;
    int ticksToReopen_ = 0;
    // A loss is reported once, until the device it came back as has read for a while.
    bool lossReported_ = false;
    int goodReads_ = 0;
    QTimer* timer_ = nullptr;
};
