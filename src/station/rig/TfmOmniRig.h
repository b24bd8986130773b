#pragma once

#include "station/rig/BandMemories.h"
#include "station/rig/RigCustomCommands.h"
#include "station/rig/RigPanelReading.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class FormStorage;
class ModemInputLines;
class RigX;
class TAdm;
class TOmniRigX;

// The rig panel: the only link between the log and the rigs. It shows the
// selected rig (nine frequency digits, mode, VFO and band buttons, TX and RX
// lamps, status), publishes it as the shared rig state of the data module and
// hands frequency and mode to the entry panel. Every read comes from the last
// snapshot of the rig's worker thread; every write is queued to that thread.
class TfmOmniRig : public QWidget {
    Q_OBJECT
public:
    // How long a dropped command's message stays in the status lines.
    static constexpr int DroppedShownMs = 10000;

    // storage: the program's settings store (the panel keeps its own key);
    // adm: the shared rig state.
    TfmOmniRig(TOmniRigX& omniRig, FormStorage& storage, TAdm& adm, QWidget* parent = nullptr);
    ~TfmOmniRig() override;

    // --- Plugged in by the main window ---------------------------------------------
    // Its "Omni-Rig" item is checked: CAT is wanted.
    std::function<bool()> CatWanted;
    // The digital-mode window is open: it gives the entry its mode, the rig does not.
    std::function<bool()> DigitalWindowOpen;
    // Its stored "IfShowOmniRig": the panel shows when CAT starts.
    std::function<bool()> ShowOnConnect;
    // The band table's FrequencyToKhzText.
    std::function<QString(const QString&)> KhzTextOfMhz;

    // --- Controls ---------------------------------------------------------------------
    QCheckBox cbRig; // "Rig1 / Rig2": checked is Rig1
    QLabel Mode;
    QLabel RitOffset;
    QLabel Status;
    QLabel ImageTX;
    QLabel ImageRX;
    std::array<QLabel*, 9> Digits{};            // Image0 (1 GHz) .. Image8 (10 Hz)
    std::array<QToolButton*, 8> ModeButtons{};  // sbCW_U .. sbFM, in mode table order
    std::array<QToolButton*, 8> VfoButtons{};   // VfoA VfoB VfoEqual VfoSwap VfoAA VfoAB VfoBB VfoBA
    std::array<QToolButton*, 14> BandButtons{}; // sbfreq1 .. sbfreq14
    std::array<QToolButton*, 6> StepButtons{};  // down 10, 100, 1000; up 1000, 100, 10
    QToolButton sbMvfo;                         // "M->V"
    QToolButton sbVfom;                         // "V->M"
    QLineEdit ConvertFSK_OLD;
    QLineEdit ConvertFSK;
    QCheckBox cbDIG_mode_in_YAESU;
    QCheckBox cb_DIG_LSB;
    QCheckBox Donotchangethepower;
    QPushButton btSetup;
    QTimer FrerqTimer;         // 100 ms, held-button tuning
    QTimer CustomCommandTimer; // 10 s, FT-767 polling

    // The virtual port: an outside program keys the rig by raising RTS or DTR
    // on the other end of a port pair, which this port reads as CTS or DSR.
    QCheckBox USEVirtualport; // "Virtual Port"
    QComboBox cbPort;         // its device, listed or typed
    QCheckBox RSTCheckBox;    // "RTS": CTS keys the rig
    QCheckBox DTRCheckBox;    // "DTR": DSR keys the rig
    QLabel ImageCTS;
    QLabel ImageDSR;
    QLabel VirtualPortStatus; // why the port is not open; empty while it is
    QTimer RtsTimer;          // 1 ms, one shot: CTS to the rig
    QTimer DtrTimer;          // 1 ms, one shot: DSR to the rig

    // --- Connection and state -----------------------------------------------------------
    void ConnectRig();
    void RefreshRig(int freqHz = 0, int modeParam = 0, int useGiven = 0);
    void RigTypeChange();
    void StatusChange();
    void ParamsChange(int params);
    void ShowFrequencyDigits(int freq10Hz);
    // Opens the port of cbPort while "Virtual Port" is checked, else closes it.
    void OpenVirtualPort();
    // The program ends: the virtual port closes, so the rigs it keyed go back
    // to receive, then the rig link ends.
    void CloseRigLink();
    // Replaces the serial port the virtual port is read through (closed first).
    void UseVirtualPortLines(std::unique_ptr<ModemInputLines> lines);
    bool CatActive() const;
    RigX& SelectedRig() const;
    int RigFreq() const { return FRigFreq; }
    QString RigType() const { return FRigType; }
    QString CivAddress() const { return FCivAddress; }
    bool ShowIcom() const;

    // --- Commands ---------------------------------------------------------------------------
    void SetRigParam(int param);
    void SetRigFrequency(int param, int hz);
    void SetRigMode(const QString& modeName);
    int ModeParamByName(const QString& modeName) const;
    static bool SameModeGroup(int paramA, int paramB);
    void SetSplit(double offsetKHz);
    void SplitOff();
    void StartFrequencyStep(int stepHz);
    // Ends held-button tuning; a click shorter than a tick tunes one step.
    void StopFrequencyStep();
    void FrerqTimerTimer();
    void BandButtonClick(int number);
    // A click on digit k (0..8): up with the left button, down with another.
    void DigitClick(int digit, bool up);

    // --- Custom commands --------------------------------------------------------------------
    void SendCustomCommand(const QString& commandHex, int replyLength);
    void SendIcomCommand(const QString& commandHex, int replyLength);
    void SetIcomPower(int power);
    void CustomReply(const QByteArray& command, const QByteArray& reply);
    void CustomCommandTimerTimer();

    BandMemories& Memories() { return memories_; }

signals:
    // TfmEditNewQso.FrequencyChanged: a good rig frequency for the band field.
    void FrequencyChanged(int hz);
    // TfmEditNewQso.SetMode: the rig's mode family as the entry's mode.
    void EntryModeChanged(const QString& mode);
    // The shared rig state changed (frequency, mode, CAT on or off).
    void RigStateChanged();
    // A custom command could not go to the rig.
    void CustomCommandRefused(const QString& message);
    // A command was dropped for a rig that did not answer, or a rig was not
    // reached at all (the main window shows it, so the operator who clicked a
    // band learns it did nothing, and one whose rig never answered learns why).
    // Shown for shownMs; 0: until RigReached.
    void RigTrouble(const QString& message, int shownMs);
    // A rig told as not reached answers now.
    void RigReached();
    // "Omni rig setup": the rigs' models and ports.
    void SetupRequested();
    // A click on the TX (true) or RX lamp.
    void PttRequested(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildLayout();
    void ConnectHandlers();
    void RestoreSettings();
    void SaveSettings() const;
    void DetectIcom();
    void ShowNotAnswering(bool notAnswering);
    void SendSequence(const QList<RigCustomCommands::Command>& sequence);
    bool IsFt767() const;
    void StepDigit(int digit, bool up);
    // One line of the virtual port, its box, lamp and timer, and the rig it keys.
    struct VirtualLine {
        QCheckBox& Box;
        QLabel& Lamp;
        QTimer& Timer;
        bool Last = false; // the line's last state
        int KeyedRig = 0;  // the rig (1 or 2) this line put in transmit; 0 when none
    };
    // A line of the virtual port changed: its lamp and, with CAT on, its timer
    // that hands the line's state to the rig, while its box is checked.
    void VirtualLineChange(bool on, VirtualLine& line);
    // The timer's hand-over: the selected rig transmits, or the rig the line
    // keyed goes back to receive.
    void VirtualLineToRig(VirtualLine& line);
    // The line keys no rig any more: the rig it keyed goes back to receive.
    void ReleaseVirtualLine(VirtualLine& line);
    void CloseVirtualPort();

    TOmniRigX& omniRig_;
    FormStorage& storage_;
    TAdm& adm_;
    BandMemories memories_;
    int FRigFreq = 0;
    QString FRigType;
    bool FFreqReadable = false;
    bool FFreqAReadable = false;
    bool FFreqBReadable = false;
    bool FVfoAActive = false;
    bool FVfoBActive = false;
    QString FCivAddress;
    QWidget* settingsPanel_ = nullptr;
    int stepHz_ = 0;
    int stepFreq_ = 0;
    bool stepTaken_ = false; // the held button has tuned at least one step
    bool notReachedTold_ = false;
    std::unique_ptr<ModemInputLines> virtualPort_;
    QString virtualPortName_; // the device last opened or tried; empty while closed
    VirtualLine cts_{RSTCheckBox, ImageCTS, RtsTimer};
    VirtualLine dsr_{DTRCheckBox, ImageDSR, DtrTimer};
};

// The one rig panel of the run; null before the station module creates it.
TfmOmniRig* fmOmniRig();
