#pragma once

class DigitalWindowHost;
class EngineSettings;
class MmvariEngine;
class ViewPicture;

// The radio frequencies of the digital-mode window without widgets: the
// frequency of the tuned signal for the log, retuning the rig so that a
// clicked signal sounds at the receive carrier, the carrier moved by the mouse
// wheel, and the pass band of the custom receive filter. The waterfall keeps
// the rig's dial frequency (0 for an audio scale) and side band.
class FrequencyController {
public:
    FrequencyController(MmvariEngine& engine, DigitalWindowHost& host, const EngineSettings& settings,
                        ViewPicture& waterfall)
        : engine_(engine), host_(host), settings_(settings), waterfall_(waterfall) {}

    struct Signal {
        int dialHz = 0;
        bool lsb = false;
        int rigMode = 0;
        // The window works the rig in SSB, CW or FM.
        bool rigModeActive = false;
        bool digInYaesu = false;
        int catCorrection = 0;
    };
    // The radio frequency of a signal at an audio carrier; 0 without a dial frequency.
    static int SignalFrequency(const Signal& signal, int carrier);
    // Whole units of 100 Hz and 10 Hz, halves to the even neighbour.
    static int LogFrequency(int hz);
    static int LogFrequencyTenHz(int hz);
    // Receive-carrier Hz of a wheel turn: one per notch of 120, toward zero.
    static int WheelSteps(int delta) { return delta / 120; }
    // The side band of the waterfall's scale for the rig's frequency and mode.
    static bool WaterfallLsb(int rigHz, int rigMode, bool digLsb, bool digInYaesu, bool showIcom);

    // The tuned signal's frequency to the entry panel and the log.
    void ShowSignalFrequency(int carrier, bool rigModeActive);
    // The rig was read: with the RF scale the waterfall takes its dial and side band.
    void RigRefreshed(int rigHz, int rigMode, bool lsb);
    // "Shift RX freq. here": the rig moves so that the signal heard at the
    // active tab's carrier sounds at clickHz; the other channels keep their
    // signals. Nothing with the audio scale. True when the rig was retuned.
    bool ShiftRxHere(int clickHz, int activeTab, bool rfScale);
    void Wheel(int delta);

    struct PassBand {
        double low = 0;
        double high = 0;
    };
    PassBand CustomPassBand() const;
    // The custom filter buttons 0..3 in order: a pressed one below 3 sets the
    // filter of order x 8 taps and ends the visit; every other one visited switches it off.
    void ApplyCustomFilter(int pressedButton, int order);

private:
    bool DigitalRigMode() const;

    MmvariEngine& engine_;
    DigitalWindowHost& host_;
    const EngineSettings& settings_;
    ViewPicture& waterfall_;
};
