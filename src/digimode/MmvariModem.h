#pragma once

#include "digimode/MirroredEngine.h"
#include "digimode/ModemWorker.h"
#include "digimode/sound/SoundPorts.h"
#include "station/lines/SerialLines.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// The program's own modem behind the engine interface: the DSP runs on a
// thread of its own (ModemWorker); puts go there queued, events come back
// queued to the thread that owns this object. While transmitting it keys the
// serial port named by strPTTPort on the lines PTTLine switches on.
class MmvariModem : public MirroredEngine {
    Q_OBJECT
public:
    using SerialOpener = std::function<std::unique_ptr<SerialLines>(const QString& device, QString* error)>;

    explicit MmvariModem(SoundPortFactory factory, QObject* parent = nullptr, SerialOpener opener = DeviceOpener());
    explicit MmvariModem(QObject* parent = nullptr);
    ~MmvariModem() override;

    static SerialOpener DeviceOpener();

    // The outside FSK keying library used while strPTTPort is "EXTFSK"
    // ("Extfsk" in the data folder unless set).
    void SetExtFskLibrary(const QString& name) { fskLibrary_ = name; }

    void SetwTxCarrier(int hz) override;
    void SetbActive(bool on) override;
    void SetbATC(bool on) override;
    void SetbNET(bool on) override;
    void SetbCOMFSK(bool on) override;
    void SetbTX(bool on) override;
    void SetdblSampleFreq(double hz) override;
    void SetdblTxOffset(double hz) override;
    void SetbReqRX(bool on) override;
    void SetnBPF(int filter) override;
    void SetstrSoundID(const QString& id) override;
    void SetwSoundCH(int channel) override;
    QString strVersion() const override;
    void SetwAFCWidth(int hz) override;
    void SetwAFCLevel(int db) override;
    void SetbLoopExternal(bool on) override;
    void SetstrPTTPort(const QString& port) override;
    void SetbPTTLock(bool on) override;
    void SetwFFTType(int type) override;
    void SetwCWSpeed(int wpm) override;
    void SetbPlayBack(bool on) override;

    void SetChannelMode(int ch, const QString& mode) override;
    void SetChannelSpeed(int ch, double baud) override;
    void SetChannelRxCarrier(int ch, int hz) override;
    void SetChannelActive(int ch, int on) override;
    void SetChannelAFC(int ch, int on) override;
    void SetPTTLine(int i, int on) override;

    bool PlayBack(int seconds) override;
    void SendTone(int kind) override;
    int QueueTxText(const QString& text) override;
    int QueueCWText(const QString& text) override;
    void CustomFilterOff() override;
    void SetNotch(int hz) override;
    void DeleteNotch(int index) override;
    bool SetCustomFilter(int kind, int taps, double lowHz, double highHz, int value) override;

private:
    void Post(std::function<void(ModemCore&)> change);
    void Take(const std::vector<ModemEvent>& events, const ModemSnapshot& snapshot);
    void KeyPort(bool on);
    // Puts every mirrored setting into a fresh core.
    std::function<void(ModemCore&)> Configuration() const;

    QThread thread_;
    std::shared_ptr<std::atomic<int>> pending_;
    ModemWorker* worker_ = nullptr;
    SerialOpener opener_;
    std::unique_ptr<SerialLines> pttPort_;
    QString fskLibrary_;
};
