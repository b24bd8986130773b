/*
 * Converts between the rig's dial frequency and audio carriers, and passes the results to the rig,
 * the entry panel and the engine. RigRefreshed stores the dial in the waterfall, and
 * ShowSignalFrequency and ShiftRxHere work from that stored value. In digital rig modes it
 * includes the CAT correction, so code that adds or removes the correction must stay in step.
 * Channel 0 alone serves the wheel and the custom filter.
 */
#include "digimode/window/FrequencyController.h"

#include "digimode/MmvariEngine.h"
#include "digimode/ViewPicture.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/EngineSettings.h"
#include "station/rig/OmniRigParams.h"

#include <QString>

#include <cmath>
#include <cstdlib>

namespace {

bool IsDigital(int mode) {
    return mode == OmniRigParam::DIG_U || mode == OmniRigParam::DIG_L;
}

} // namespace

int FrequencyController::SignalFrequency(const Signal& signal, int carrier) {
    int f = signal.dialHz;
    if (f == 0)
        return 0;
    const int m = signal.rigMode;
    // The carrier goes up or down with the side band: dial 14070000 and carrier 1500 give
    // 14071500, or 14068500 on LSB. In other cases, such as CW, the dial itself stands for the
    // signal.
    if ((!signal.rigModeActive && (m == OmniRigParam::USB || m == OmniRigParam::LSB)) ||
        (IsDigital(m) && signal.digInYaesu))
        f = signal.lsb ? f - carrier : f + carrier;
    // Takes off what RigRefreshed added to the dial for the same modes.
    if (IsDigital(m))
        f -= signal.catCorrection;
    return f;
}

int FrequencyController::LogFrequency(int hz) {
    // With the default rounding mode 14071250 Hz becomes 140712, since the tie goes to the even
    // number.
    return static_cast<int>(std::nearbyint(hz / 100.0));
}

int FrequencyController::LogFrequencyTenHz(int hz) {
    return static_cast<int>(std::nearbyint(hz / 10.0));
}

bool FrequencyController::WaterfallLsb(int rigHz, int rigMode, bool digLsb, bool digInYaesu, bool showIcom) {
    // This frequency rule overrides the mode rules below; exactly 10 MHz already counts as upper
    // side band.
    if (digLsb && digInYaesu && IsDigital(rigMode))
        return rigHz < 10000000;
    // CW and digital side bands are reversed against the last rule, while LSB is lower in both.
    if (showIcom)
        return rigMode == OmniRigParam::CW_U || rigMode == OmniRigParam::LSB || rigMode == OmniRigParam::DIG_U;
    return rigMode == OmniRigParam::CW_L || rigMode == OmniRigParam::LSB || rigMode == OmniRigParam::DIG_L;
}

bool FrequencyController::DigitalRigMode() const {
    return IsDigital(host_.RigMode());
}

void FrequencyController::ShowSignalFrequency(int carrier, bool rigModeActive) {
    const Signal signal{waterfall_.dwFreqHz, waterfall_.bLSB,     host_.RigMode(),
                        rigModeActive,       host_.DigModeInYaesu(), settings_.CatCorrectionDigi()};
    if (signal.dialHz == 0)
        return;
    const int f = SignalFrequency(signal, carrier);
    // The correction can still bring f to 0; then only the log fields are set.
    if (f != 0)
        host_.FrequencyChanged(f);
    host_.SetLogFrequency(LogFrequency(f), LogFrequencyTenHz(f));
}

void FrequencyController::RigRefreshed(int rigHz, int rigMode, bool lsb) {
    waterfall_.dwFreqHz = rigHz + (IsDigital(rigMode) ? settings_.CatCorrectionDigi() : 0);
    waterfall_.bLSB = lsb;
}

bool FrequencyController::ShiftRxHere(int clickHz, int activeTab, bool rfScale) {
    const bool fskOnDigital = settings_.ComFsk() && DigitalRigMode();
    const int catCorrection = settings_.CatCorrectionDigi();
    // Port-keyed FSK has a fixed tone position, so the click position is replaced by the size of
    // the correction.
    if (fskOnDigital)
        clickHz = std::abs(catCorrection);
    if (!rfScale)
        return false;
    const int a = engine_.ChannelRxCarrier(activeTab);
    const int b = clickHz;
    // Keeps the signal's radio frequency: on USB with dial 14070000, moving from 1000 to 1500 Hz
    // retunes to 14069500, and the signal stays at 14071000.
    int f = waterfall_.bLSB ? waterfall_.dwFreqHz + (b - a) : waterfall_.dwFreqHz + (a - b);
    engine_.SetChannelRxCarrier(activeTab, b);
    // The retuning shifts all audio by b - a, so the other active channels follow; the active tab
    // is skipped because it already has its new carrier.
    for (int i = 0; i <= 8; ++i)
        if (i != activeTab && engine_.ChannelActive(i) == 1)
            engine_.SetChannelRxCarrier(i, engine_.ChannelRxCarrier(i) + b - a);
    // The rig gets the dial without the correction, while the waterfall keeps it included, as
    // RigRefreshed does.
    if (fskOnDigital) {
        f -= catCorrection;
        waterfall_.dwFreqHz = f + catCorrection;
    }
    host_.SetRigFrequency(f);
    return true;
}

void FrequencyController::Wheel(int delta) {
    engine_.SetChannelRxCarrier(0, engine_.ChannelRxCarrier(0) + WheelSteps(delta));
}

FrequencyController::PassBand FrequencyController::CustomPassBand() const {
    const double w = engine_.ChannelHalfWidth(0);
    const int correction = settings_.CatCorrectionDigi();
    // The band is centred 85 Hz below the correction's size, the carrier
    // ModeController::FskCarrier gives: correction 2125 and half width 100 make 1940 to 2140.
    if (correction != 0 && settings_.ComFsk() && engine_.ChannelMode(0).toUpper().startsWith(QLatin1String("RTTY"))) {
        const int r = std::abs(correction);
        return {r - w - 85, r + w - 85};
    }
    const int c = engine_.ChannelCenter(0);
    return {c - w, c + w};
}

void FrequencyController::ApplyCustomFilter(int pressedButton, int order) {
    const PassBand band = CustomPassBand();
    // Button 2 switches the filter off twice before setting it; button 3 or an unknown number only
    // switches it off.
    for (int tag = 0; tag <= 3; ++tag) {
        if (tag == pressedButton && tag < 3) {
            engine_.SetCustomFilter(tag, order * 8, band.low, band.high, 60);
            return;
        }
        engine_.CustomFilterOff();
    }
}
