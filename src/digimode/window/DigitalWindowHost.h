#pragma once

#include <QColor>
#include <QString>

class FormStorage;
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

    // --- Main window ---------------------------------------------------------------
    virtual QColor WindowColor() const { return {}; }
    // The log grid's colours and font colour the receive windows take.
    virtual QColor GridColor() const { return {}; }
    virtual QColor GridFontColor() const { return {}; }
    virtual QColor GridTitleFontColor() const { return {}; }
    // The window opened or closed; the main window lays itself out anew.
    virtual void WindowOpened() {}
    virtual void WindowClosed() {}
};
