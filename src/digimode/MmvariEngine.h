#pragma once

#include <QObject>
#include <QString>

#include <vector>

// The modem as the digital-mode window sees it: properties, channel properties,
// methods and events. Thirteen receive channels (0..12); channel 0 is the main
// channel and the only one that transmits. Events always arrive on the thread
// that owns the engine object (the user-interface thread), queued, never from
// inside the call that caused them.
class MmvariEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int kChannels = 13;

    using QObject::QObject;
    ~MmvariEngine() override = default;

    // --- Properties ------------------------------------------------------------
    virtual int wTxCarrier() const = 0;
    virtual void SetwTxCarrier(int hz) = 0;
    virtual int dwATC() const = 0;
    virtual bool bActive() const = 0;
    virtual void SetbActive(bool on) = 0;
    virtual bool bATC() const = 0;
    virtual void SetbATC(bool on) = 0;
    virtual bool bNET() const = 0;
    virtual void SetbNET(bool on) = 0;
    virtual bool bCOMFSK() const = 0;
    virtual void SetbCOMFSK(bool on) = 0;
    virtual bool bTX() const = 0;
    virtual void SetbTX(bool on) = 0;
    virtual double dblSampleFreq() const = 0;
    virtual void SetdblSampleFreq(double hz) = 0;
    virtual double dblTxOffset() const = 0;
    virtual void SetdblTxOffset(double hz) = 0;
    virtual int wModeMax() const = 0;
    virtual bool bReqRX() const = 0;
    virtual void SetbReqRX(bool on) = 0;
    virtual int nBPF() const = 0;
    virtual void SetnBPF(int filter) = 0;
    virtual QString strSoundID() const = 0;
    virtual void SetstrSoundID(const QString& id) = 0;
    virtual int wSoundCH() const = 0;
    virtual void SetwSoundCH(int channel) = 0;
    virtual int dwHandle() const = 0;
    virtual QString strVersion() const = 0;
    virtual int wAFCWidth() const = 0;
    virtual void SetwAFCWidth(int hz) = 0;
    virtual int wAFCLevel() const = 0;
    virtual void SetwAFCLevel(int db) = 0;
    virtual bool bLoopExternal() const = 0;
    virtual void SetbLoopExternal(bool on) = 0;
    virtual QString strPTTPort() const = 0;
    virtual void SetstrPTTPort(const QString& port) = 0;
    virtual bool bPTTLock() const = 0;
    virtual void SetbPTTLock(bool on) = 0;
    virtual int wFFTType() const = 0;
    virtual void SetwFFTType(int type) = 0;
    virtual int wCWSpeed() const = 0;
    virtual void SetwCWSpeed(int wpm) = 0;
    virtual bool bPlayBack() const = 0;
    virtual void SetbPlayBack(bool on) = 0;
    virtual int wNumNotches() const = 0;
    // The notches' audio frequencies, in the order DeleteNotch counts them.
    virtual std::vector<int> Notches() const = 0;

    // The last spectrum line for the pictures: power in dB per bin from 0 Hz,
    // bins SpectrumBinHz apart.
    virtual std::vector<float> SpectrumDb() const = 0;
    virtual double SpectrumBinHz() const = 0;
    // The last received samples for the keying-envelope picture (full scale
    // 32767), the array OnDrawWave announces.
    virtual std::vector<int> WaveSamples() const = 0;

    // --- Indexed properties (ch = 0..12) ---------------------------------------
    virtual QString ModeList(int i) const = 0;
    virtual QString ChannelMode(int ch) const = 0;
    // Answered with OnMode.
    virtual void SetChannelMode(int ch, const QString& mode) = 0;
    virtual double ChannelSpeed(int ch) const = 0;
    // Answered with OnSpeed.
    virtual void SetChannelSpeed(int ch, double baud) = 0;
    virtual int ChannelRxCarrier(int ch) const = 0;
    virtual void SetChannelRxCarrier(int ch, int hz) = 0;
    virtual int ChannelActive(int ch) const = 0;
    virtual void SetChannelActive(int ch, int on) = 0;
    virtual int ChannelSN(int ch) const = 0;
    virtual int ChannelAFC(int ch) const = 0;
    virtual void SetChannelAFC(int ch, int on) = 0;
    virtual double ChannelHalfWidth(int ch) const = 0;
    virtual int ChannelCenter(int ch) const = 0;
    // Line 0 RTS, 1 DTR, 2 TXD.
    virtual int PTTLine(int i) const = 0;
    virtual void SetPTTLine(int i, int on) = 0;

    // --- Methods ---------------------------------------------------------------
    // Plays back the last seconds of received sound through the receivers; 0 stops.
    virtual bool PlayBack(int seconds) = 0;
    virtual void SendTone(int kind) = 0;
    // "\b" takes back the last character not yet sent. Returns the characters taken.
    virtual int QueueTxText(const QString& text) = 0;
    virtual int QueueCWText(const QString& text) = 0;
    virtual void CopyWave(int* dest, const int* source, int count) = 0;
    virtual void CustomFilterOff() = 0;
    virtual void SetNotch(int hz) = 0;
    // Index 0-based; -1 deletes all.
    virtual void DeleteNotch(int index) = 0;
    // Kind 0 low-ripple (Kaiser window), 1 steep (Blackman-Harris window), 2 flat
    // (Hamming window) band pass of taps coefficients; value is the stop-band
    // attenuation in dB.
    virtual bool SetCustomFilter(int kind, int taps, double lowHz, double highHz, int value) = 0;

signals:
    void OnRxChar(int nIndex, const QString& strChar, int wChar);
    void OnRxCarrier(int nIndex, int wFreq);
    void OnMode(int nIndex, int mIndex, const QString& strMode);
    void OnSpeed(int nIndex, double dblSpeed);
    void OnNET(int bNET);
    // A new spectrum line (levels 0..255 per bin) is ready for the pictures.
    void OnDrawFFT(int wCount);
    void OnDrawWave(int wCount);
    void OnTiming(int nIndex, int dwTiming, int wUnit);
    // The transmitter can take a character; the host answers with QueueTxText.
    void OnGetTxChar(int wChar);
    // 0 receiving, 1 transmitting, 2 waiting to return to receive, 3 waiting, 4 tone.
    void OnTxState(int wState);
    void OnTxCarrier(int wFreq);
    void OnPTT(int wTX);
    // 1 playback started, 0 ended.
    void OnPlayBack(int wStat);
    // The sound device failed or vanished; text says which and why.
    void OnError(const QString& text);
    // The recording device: 0 it failed or could not be opened (right after
    // its OnError), 1 it is open.
    void OnSoundInput(int wOpen);
};
