/*
 * Keeps the values behind the modem's properties in one State struct and answers the getters from
 * it. Derived engines write state_ themselves, either when a value is put or when the modem
 * reports one. Nothing here locks, so state_ must be read and written on one thread. Strings and
 * vectors are returned by value, so what a caller holds does not change with the next report.
 */
#pragma once

#include "digimode/MmvariEngine.h"

#include <array>

// The engine's values as the user-interface thread knows them: what was set,
// and what the modem last reported. Getters answer from here at once; the
// engines below decide what a put does.
class MirroredEngine : public MmvariEngine {
    Q_OBJECT
public:
    using MmvariEngine::MmvariEngine;

    int wTxCarrier() const override { return state_.txCarrier; }
    int dwATC() const override { return state_.atc; }
    bool bActive() const override { return state_.active; }
    bool bATC() const override { return state_.atcOn; }
    bool bNET() const override { return state_.net; }
    bool bCOMFSK() const override { return state_.comFsk; }
    bool bTX() const override { return state_.tx; }
    double dblSampleFreq() const override { return state_.sampleFreq; }
    double dblTxOffset() const override { return state_.txOffset; }
    int wModeMax() const override;
    bool bReqRX() const override { return state_.reqRx; }
    int nBPF() const override { return state_.bpf; }
    QString strSoundID() const override { return state_.soundId; }
    int wSoundCH() const override { return state_.soundCh; }
    // A fixed number with no state behind it.
    int dwHandle() const override { return 1; }
    int wAFCWidth() const override { return state_.afcWidth; }
    int wAFCLevel() const override { return state_.afcLevel; }
    bool bLoopExternal() const override { return state_.loopExternal; }
    QString strPTTPort() const override { return state_.pttPort; }
    bool bPTTLock() const override { return state_.pttLock; }
    int wFFTType() const override { return state_.fftType; }
    int wCWSpeed() const override { return state_.cwSpeed; }
    bool bPlayBack() const override { return state_.playBack; }
    // Counted from the list itself, so it cannot disagree with Notches().
    int wNumNotches() const override { return int(state_.notches.size()); }
    std::vector<int> Notches() const override { return state_.notches; }
    std::vector<float> SpectrumDb() const override { return state_.spectrum; }
    double SpectrumBinHz() const override { return state_.spectrumBinHz; }
    std::vector<int> WaveSamples() const override { return state_.wave; }

    QString ModeList(int i) const override;
    QString ChannelMode(int ch) const override { return Channel(ch).mode; }
    double ChannelSpeed(int ch) const override { return Channel(ch).speed; }
    int ChannelRxCarrier(int ch) const override { return Channel(ch).carrier; }
    int ChannelActive(int ch) const override { return Channel(ch).active; }
    int ChannelSN(int ch) const override { return Channel(ch).sn; }
    int ChannelAFC(int ch) const override { return Channel(ch).afc; }
    double ChannelHalfWidth(int ch) const override { return Channel(ch).halfWidth; }
    int ChannelCenter(int ch) const override { return Channel(ch).center; }
    // An index outside 0..2 reads as 0, a line that is off.
    int PTTLine(int i) const override { return i >= 0 && i < 3 ? state_.pttLines[size_t(i)] : 0; }

    void CopyWave(int* dest, const int* source, int count) override;

protected:
    // The defaults are what the getters answer for a channel until something is put or reported.
    // Carrier and center start equal, and active starts at 0 even for channel 0, so a derived
    // engine has to switch that one on.
    struct ChannelState {
        QString mode = QStringLiteral("bpsk");
        double speed = 31.25;
        int carrier = 1750;
        int active = 0;
        int sn = 0;
        int afc = 1;
        double halfWidth = 31.25;
        int center = 1750;
    };
    // A fresh State is also the configuration an engine starts from when no property was put.
    struct State {
        std::array<ChannelState, kChannels> channels{};
        std::array<int, 3> pttLines{};
        std::vector<float> spectrum;
        std::vector<int> wave;
        // Fits the default sampleFreq: 11025 / 2048 is about 5.38 Hz per bin. The .0 matters,
        // since integer division would give 5.
        double spectrumBinHz = 11025.0 / 2048;
        std::vector<int> notches;
        QString soundId = QStringLiteral("-1");
        QString pttPort = QStringLiteral("NONE");
        double sampleFreq = 11025;
        double txOffset = 0;
        int txCarrier = 1750;
        int atc = 0;
        int bpf = 0;
        int soundCh = 0;
        int afcWidth = 50;
        int afcLevel = 10;
        int fftType = 0;
        int cwSpeed = 20;
        bool active = false;
        bool atcOn = false;
        bool net = true;
        bool comFsk = false;
        bool tx = false;
        bool reqRx = false;
        bool loopExternal = false;
        bool pttLock = false;
        bool playBack = false;
    };
    static bool ValidChannel(int ch) { return ch >= 0 && ch < kChannels; }
    // Any invalid number lands on channel 0, so Channel(13) = x would overwrite the main channel.
    // Code that writes by a caller's number has to test ValidChannel first.
    ChannelState& Channel(int ch) { return state_.channels[size_t(ValidChannel(ch) ? ch : 0)]; }
    // For the getters the same fallback keeps a bad number from reading past the array; it answers
    // with channel 0's values.
    const ChannelState& Channel(int ch) const { return state_.channels[size_t(ValidChannel(ch) ? ch : 0)]; }

    State state_;
};
