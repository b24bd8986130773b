#pragma once

#include "digimode/MmvariEngine.h"

#include <QStringList>

#include <array>
#include <functional>

// A stand-in modem for tests of the windows over the engine: it keeps every
// property as set, records each call as text ("SetChannelMode(0,rtty-U)"),
// answers mode and speed puts with OnMode and OnSpeed and a transmit switch
// with OnPTT and OnTxState, and replays events a test scripts. Events are
// queued like the real modem's, so they arrive after the call returns.
class ScriptedEngine : public MmvariEngine {
    Q_OBJECT
public:
    explicit ScriptedEngine(QObject* parent = nullptr);

    // Every call so far, oldest first.
    QStringList Calls;
    // The text handed to QueueTxText and QueueCWText, in order.
    QString TxText;
    QString CwText;

    // Queued events the test wants the window to see.
    void ScriptRxText(int channel, const QString& text);
    void ScriptRxCarrier(int channel, int hz);
    void ScriptSpectrum(const std::vector<float>& db);
    void ScriptTxState(int state);
    void ScriptGetTxChar();
    void ScriptEvent(std::function<void()> emitEvent);
    // Values only the engine sets.
    void SetChannelSN(int ch, int db) { channels_[Index(ch)].sn = db; }
    void SetChannelCenter(int ch, int hz) { channels_[Index(ch)].center = hz; }
    void SetChannelHalfWidth(int ch, double hz) { channels_[Index(ch)].halfWidth = hz; }
    void SetdwATC(int ppm) { atc_ = ppm; }

    int wTxCarrier() const override { return txCarrier_; }
    void SetwTxCarrier(int hz) override;
    int dwATC() const override { return atc_; }
    bool bActive() const override { return active_; }
    void SetbActive(bool on) override;
    bool bATC() const override { return atcOn_; }
    void SetbATC(bool on) override;
    bool bNET() const override { return net_; }
    void SetbNET(bool on) override;
    bool bCOMFSK() const override { return comFsk_; }
    void SetbCOMFSK(bool on) override;
    bool bTX() const override { return tx_; }
    void SetbTX(bool on) override;
    double dblSampleFreq() const override { return sampleFreq_; }
    void SetdblSampleFreq(double hz) override;
    double dblTxOffset() const override { return txOffset_; }
    void SetdblTxOffset(double hz) override;
    int wModeMax() const override;
    bool bReqRX() const override { return reqRx_; }
    void SetbReqRX(bool on) override;
    int nBPF() const override { return bpf_; }
    void SetnBPF(int filter) override;
    QString strSoundID() const override { return soundId_; }
    void SetstrSoundID(const QString& id) override;
    int wSoundCH() const override { return soundCh_; }
    void SetwSoundCH(int channel) override;
    int dwHandle() const override { return 1; }
    QString strVersion() const override { return QStringLiteral("scripted"); }
    int wAFCWidth() const override { return afcWidth_; }
    void SetwAFCWidth(int hz) override;
    int wAFCLevel() const override { return afcLevel_; }
    void SetwAFCLevel(int db) override;
    bool bLoopExternal() const override { return loopExternal_; }
    void SetbLoopExternal(bool on) override;
    QString strPTTPort() const override { return pttPort_; }
    void SetstrPTTPort(const QString& port) override;
    bool bPTTLock() const override { return pttLock_; }
    void SetbPTTLock(bool on) override;
    int wFFTType() const override { return fftType_; }
    void SetwFFTType(int type) override;
    int wCWSpeed() const override { return cwSpeed_; }
    void SetwCWSpeed(int wpm) override;
    bool bPlayBack() const override { return playBack_; }
    void SetbPlayBack(bool on) override;
    int wNumNotches() const override { return notches_; }
    std::vector<float> SpectrumDb() const override { return spectrum_; }
    double SpectrumBinHz() const override { return 11025.0 / 2048; }

    QString ModeList(int i) const override;
    QString ChannelMode(int ch) const override { return channels_[Index(ch)].mode; }
    void SetChannelMode(int ch, const QString& mode) override;
    double ChannelSpeed(int ch) const override { return channels_[Index(ch)].speed; }
    void SetChannelSpeed(int ch, double baud) override;
    int ChannelRxCarrier(int ch) const override { return channels_[Index(ch)].carrier; }
    void SetChannelRxCarrier(int ch, int hz) override;
    int ChannelActive(int ch) const override { return channels_[Index(ch)].active; }
    void SetChannelActive(int ch, int on) override;
    int ChannelSN(int ch) const override { return channels_[Index(ch)].sn; }
    int ChannelAFC(int ch) const override { return channels_[Index(ch)].afc; }
    void SetChannelAFC(int ch, int on) override;
    double ChannelHalfWidth(int ch) const override { return channels_[Index(ch)].halfWidth; }
    int ChannelCenter(int ch) const override { return channels_[Index(ch)].center; }
    int PTTLine(int i) const override;
    void SetPTTLine(int i, int on) override;

    bool PlayBack(int seconds) override;
    void SendTone(int kind) override;
    int QueueTxText(const QString& text) override;
    int QueueCWText(const QString& text) override;
    void CopyWave(int* dest, const int* source, int count) override;
    void CustomFilterOff() override;
    void SetNotch(int hz) override;
    void DeleteNotch(int index) override;
    bool SetCustomFilter(int kind, int taps, double lowHz, double highHz, int value) override;

private:
    struct Channel {
        QString mode = QStringLiteral("bpsk");
        double speed = 31.25;
        int carrier = 1750;
        int active = 0;
        int sn = 0;
        int afc = 1;
        double halfWidth = 15.625;
        int center = 1750;
    };
    static int Index(int ch) { return ch < 0 || ch >= kChannels ? 0 : ch; }
    void Record(const QString& call) { Calls << call; }
    void Queue(std::function<void()> emitEvent);

    std::array<Channel, kChannels> channels_{};
    std::array<int, 3> pttLines_{};
    std::vector<float> spectrum_;
    QString soundId_ = QStringLiteral("-1");
    QString pttPort_ = QStringLiteral("NONE");
    double sampleFreq_ = 11025;
    double txOffset_ = 0;
    int txCarrier_ = 1750;
    int atc_ = 0;
    int bpf_ = 0;
    int soundCh_ = 0;
    int afcWidth_ = 50;
    int afcLevel_ = 10;
    int fftType_ = 0;
    int cwSpeed_ = 20;
    int notches_ = 0;
    bool active_ = false;
    bool atcOn_ = false;
    bool net_ = true;
    bool comFsk_ = false;
    bool tx_ = false;
    bool reqRx_ = false;
    bool loopExternal_ = false;
    bool pttLock_ = false;
    bool playBack_ = false;
};
