#pragma once

#include "digimode/MirroredEngine.h"

#include <QStringList>

#include <functional>

// A stand-in modem for tests of the windows over the engine: it keeps every
// property as set, records each call as text ("SetChannelMode(0,rtty-U)"),
// answers mode and speed puts with OnMode and OnSpeed and a transmit switch
// with OnPTT and OnTxState, and replays events a test scripts. Events are
// queued like the real modem's, so they arrive after the call returns.
class ScriptedEngine : public MirroredEngine {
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
    void SetChannelSN(int ch, int db) { Channel(ch).sn = db; }
    void SetChannelCenter(int ch, int hz) { Channel(ch).center = hz; }
    void SetChannelHalfWidth(int ch, double hz) { Channel(ch).halfWidth = hz; }
    void SetdwATC(int ppm) { state_.atc = ppm; }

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
    QString strVersion() const override { return QStringLiteral("scripted"); }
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
    void CopyWave(int* dest, const int* source, int count) override;
    void CustomFilterOff() override;
    void SetNotch(int hz) override;
    void DeleteNotch(int index) override;
    bool SetCustomFilter(int kind, int taps, double lowHz, double highHz, int value) override;

private:
    void Record(const QString& call) { Calls << call; }
    void Queue(std::function<void()> emitEvent);
};
