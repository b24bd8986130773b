/*
 * Sounds the alert for one spot. The panel's check boxes are gathered into switches,
 * DecideSpotAlert turns them and the status into Morse, voice, both or neither, and the keyer
 * plays the result.
 */
#include "app/SpotAlertCommands.h"

#include "cluster/ClusterSettingsKeys.h"
#include "cluster/spots/SpotAlertRule.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "station/keyer/TCWtype.h"
#include "widgets/FormStorage.h"

SpotAlertCommands::SpotAlertCommands(TelnetPanel2& panel, TCWtype& keyer, FormStorage& storage,
                                     const QString& programFolder)
    : panel_(panel), keyer_(keyer), storage_(storage), programFolder_(programFolder) {}

void SpotAlertCommands::SpotAlert(int status, const QString& call) {
    // The panel's own switch, not the screen: a panel on a hidden page still alerts.
    if (panel_.Panel6.isHidden())
        return;
    namespace Keys = ClusterSettingsKeys;
    const QString window(Keys::MainWindow);
    // Sound and speed are read from the storage for each alert, so a changed setting counts from
    // the next spot on.
    keyer_.SetSound(storage_.ReadValue(window, QString(Keys::CWifSound), true).toBool());
    SpotAlertSwitches switches;
    switches.Voice = panel_.cbTelnet_Voice_info.isChecked();
    switches.Morse = panel_.cbTelnet_CWVoice_info.isChecked();
    switches.OnlyDxcc = panel_.cbTelnet_Voice_infoDXCC.isChecked();
    switches.OnlyBand = panel_.cbTelnet_Voice_infoBM.isChecked();
    switches.FromFile = panel_.cbTelnet_Voice_info_File.isChecked();
    // The call list is consulted only when its switch is on.
    const bool listed = switches.FromFile && IsAlertListCall(call, panel_.AlertCalls());
    const SpotAlertSounds sounds = DecideSpotAlert(switches, status, listed);
    if (sounds.Morse) {
        keyer_.SetSpeed(storage_.ReadValue(window, QString(Keys::CWSpeed), 60).toInt());
        keyer_.Announce(true, status, programFolder_, call);
    }
    // The first argument separates voice from Morse; when both are wanted, Morse is asked for
    // first.
    if (sounds.Voice)
        keyer_.Announce(false, status, programFolder_, call);
}
