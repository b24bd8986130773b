/*
 * Retunes the rig after a band is picked: BandClick keeps the text and restarts a one-shot timer,
 * whose timeout works out the frequency and hands it to the rig panel. Of several picks less than
 * 100 ms apart only the last counts. KhzTextOfMhz must be set first; until then every text gives 0
 * Hz and nothing is sent.
 */
#include "station/rig/RigBandControl.h"

#include "data/TAdm.h"
#include "station/rig/BandMemories.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigLogging.h"
#include "station/rig/TfmOmniRig.h"
#include "widgets/FormStorage.h"

RigBandControl::RigBandControl(TfmOmniRig& panel, TAdm& adm, FormStorage& storage, QObject* parent)
    : QObject(parent), panel_(panel), adm_(adm), storage_(storage) {
    BandTimer.setSingleShot(true);
    BandTimer.setInterval(100);
    connect(&BandTimer, &QTimer::timeout, this, &RigBandControl::BandTimerTimer);
}

void RigBandControl::BandClick(const QString& bandText) {
    bandText_ = bandText;
    BandTimer.start();
}

int RigBandControl::TargetHz(const QString& bandText) const {
    if (!KhzTextOfMhz)
        return 0;
    const QString key = KhzTextOfMhz(bandText);
    const int number = BandMemories::NumberOfKey(key);
    // A memory is cut to whole kHz: 14025500 Hz tunes to 14025000. Without a band number the key
    // itself is read as kHz, and a key that is no number gives 0.
    const int khz = number != 0 ? panel_.Memories().Memory(number) / 1000 : key.toInt();
    return khz > 0 ? khz * 1000 : 0;
}

void RigBandControl::BandTimerTimer() {
    BandTimer.stop();
    if (!adm_.CatActive)
        return;
    const int hz = TargetHz(bandText_);
    // A text that is no band sends nothing: 0 Hz is no frequency to tune to.
    if (hz <= 0)
        return;
    if (storage_.ReadValue(QStringLiteral("MMvari1"), QStringLiteral("cbManagementMode"), false).toBool()) {
        QString band, modes, trcvrMode, mmvariMode;
        int khz = hz / 1000;
        try {
            // If this throws, no mode is sent, but the frequency below still goes out.
            adm_.FindBandPlan(band, modes, trcvrMode, mmvariMode, khz);
            panel_.SetRigMode(trcvrMode);
        } catch (const std::exception& e) {
            qCWarning(lcRig, "No band plan for %d kHz: %s", hz / 1000, e.what());
        }
    }
    panel_.SetRigFrequency(OmniRigParam::FREQ, hz);
    panel_.RefreshRig(0, 0, 0);
}
