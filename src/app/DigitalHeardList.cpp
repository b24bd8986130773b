/*
 * Hands the heard-stations list one callback that notes the digital window's tuning with a station
 * and one that restores it from a clicked row, both holding the window by a QPointer and returning
 * false once it is gone.
 */
#include "app/DigitalHeardList.h"

#include "app/EntryHelpers.h"
#include "data/TAdm.h"
#include "digimode/window/DigitalWindowFrame.h"
#include "station/rig/OmniRigParams.h"

#include <QPointer>

void DigitalHeardList::Attach(EntryHelpers& helpers, DigitalWindowFrame& window, TAdm& adm) {
    QPointer<DigitalWindowFrame> digital(&window);
    helpers.DigitalHeard = [digital, &adm](CallsignList::Station& station, CallsignList::Tuning& tuning) {
        if (!digital)
            return false;
        if (!digital->RigModeText().isEmpty())
            return true; // the rig alone: as the entry panel notes it
        MmvariEngine& engine = digital->Engine();
        // Noting reads the channel of the active tab, whereas a recall sets speed and carrier on
        // channel 0.
        const int channel = digital->ActiveTab();
        station.Mode = engine.ChannelMode(channel);
        tuning.TenHz = adm.LogFrequencyTenHz;
        tuning.DialHz = digital->XMMVView0.Picture().dwFreqHz;
        tuning.Carrier = QString::number(engine.ChannelRxCarrier(channel));
        tuning.Speed = QString::number(engine.ChannelSpeed(channel));
        return true;
    };
    helpers.DigitalRecall = [digital, &helpers, &adm](const CallsignList& rows, int row) {
        if (!digital)
            return false;
        // Needs both the engine's bCOMFSK() and one of the two DIG bits in the rig's mode.
        const bool fskOnDigitalRig =
            digital->Engine().bCOMFSK() && (adm.RigMode & (OmniRigParam::DIG_U | OmniRigParam::DIG_L)) != 0;
        const CallsignList::DigitalRecall recall =
            rows.RecallDigital(row, fskOnDigitalRig, digital->XMMVView0.Picture().dwFreqHz);
        digital->SetModeByName(recall.Mode);
        // A RigHz of 0 leaves the rig's frequency alone, just as an empty Speed, RigMode or
        // Carrier below leaves that setting.
        if (recall.RigHz > 0 && helpers.TuneRig)
            helpers.TuneRig(recall.RigHz);
        MmvariEngine& engine = digital->Engine();
        if (recall.Speed)
            engine.SetChannelSpeed(0, *recall.Speed);
        if (recall.RigMode && helpers.SetRigMode)
            helpers.SetRigMode(*recall.RigMode);
        if (recall.Carrier)
            engine.SetChannelRxCarrier(0, *recall.Carrier);
        return true;
    };
}
