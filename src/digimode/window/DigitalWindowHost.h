#pragma once

#include <QColor>
#include <QString>

#include <QStringList>

#include <optional>

class FormStorage;
class OperatorDialogs;
class SpeechEngine;
class MacroFieldProvider;
class QByteArray;
class TCWtype;
class TIni;

// What the digital-mode window asks of the rest of the program: the settings
// stores, the entry panel, the rig and the main window. The main window answers.
class DigitalWindowHost {
public:
    virtual ~DigitalWindowHost() = default;

    // The registry store: the window's "MMvari1" section, the main window's
    // key and the window's own key.
    virtual FormStorage& Storage() = 0;
    // The main window's text settings file (sections "fmMMvari" and "Contest").
    virtual TIni& MainIni() = 0;

    // --- Entry panel -----------------------------------------------------------
    virtual QString EntryMode() const = 0;
    // The log mode text ("BPSK31", "RTTY", "CW") into the entry panel.
    virtual void SetEntryMode(const QString& mode) = 0;
    virtual void EmptyQso() {}
    // The radio frequency of the tuned signal (Hz) as the entry's frequency.
    virtual void FrequencyChanged(int /*hz*/) {}
    // The frequency the log takes, in 100 Hz and in 10 Hz.
    virtual void SetLogFrequency(int /*hundredHz*/, int /*tenHz*/) {}
    // The band (MHz text, "14") into the entry panel's band field.
    virtual void SetBand(const QString& /*band*/) {}

    // --- Rig ---------------------------------------------------------------------
    virtual bool CatActive() const { return false; }
    // The dial frequency in Hz, 0 without a rig.
    virtual int RigFrequency() const { return 0; }
    // The rig's mode as a rig parameter (USB 0x2000000, LSB 0x4000000, ...).
    virtual int RigMode() const { return 0; }
    // "DIG  mode in YAESU" of the rig panel.
    virtual bool DigModeInYaesu() const { return false; }
    virtual void SetRigFrequency(int /*hz*/) {}
    virtual void RefreshRig() {}
    virtual void SetIcomPower(int /*power*/) {}
    // Call recognition's status cache is emptied: the sound and PTT dialogs may change what it answered.
    virtual void ClearCallStatusCache() {}
    virtual void SetCivAddress(const QString& /*hex*/) {}
    // The printer-port PTT is let go.
    virtual void LptPttOff() {}
    // "TRCVR CAT": the main window's rig setup.
    virtual void TrcvrCat() {}

    // --- Main window ---------------------------------------------------------------
    virtual QColor WindowColor() const { return {}; }
    // The log grid's colours and font colour the receive windows take.
    virtual QColor GridColor() const { return {}; }
    virtual QColor GridFontColor() const { return {}; }
    virtual QColor GridTitleFontColor() const { return {}; }
    // The main window's time text.
    virtual QString MainTimeText() const { return {}; }
    // The main window's last contacts: fields joined by "|", newest first.
    virtual QStringList LastQsoLines() const { return {}; }
    // "Get forecast": the weather is fetched anew.
    virtual void RefreshWeather() {}
    // Tells the outside audio recorder (9999: the digital-mode window opened).
    virtual void AudioRecorderMessage(int /*wParam*/) {}
    virtual OperatorDialogs* Dialogs() { return nullptr; }
    // Speech for the Voice menu and the spoken calls.
    virtual SpeechEngine& Speech() = 0;
    // The system's master volume (0.0 .. 1.0); none when the system offers no master volume.
    virtual std::optional<double> MasterVolumeScalar() { return std::nullopt; }
    // The window opened or closed; the main window lays itself out anew.
    virtual void WindowOpened() {}
    virtual void WindowClosed() {}

    // --- Macros --------------------------------------------------------------------
    // The entry panel's and the station's values for macro fields; null without them.
    virtual const MacroFieldProvider* EntryFields() const { return nullptr; }
    virtual void SplitOff() {}
    // Split with the transmitter offsetKHz up.
    virtual void SetSplit(double /*offsetKHz*/) {}
    // A raw command to the selected rig; no reply is expected.
    virtual void SendRigCommand(const QByteArray& /*command*/) {}
    // The entry's QSL-sent choice becomes "Queued".
    virtual void SetQslQueued() {}

    // --- CW keying -------------------------------------------------------------------
    // The program's Morse keyer; null without one.
    virtual TCWtype* Keyer() { return nullptr; }
    // The program's PTT switch.
    virtual void SetStationPtt(bool /*on*/) {}
    // The CW key line of the PTT setup.
    virtual void SetKeyLine(bool /*down*/) {}
    // A line to the outside programs on the message socket.
    virtual void SendOutsideMessage(const QByteArray& /*line*/) {}
};
