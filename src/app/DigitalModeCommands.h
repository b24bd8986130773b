#pragma once

#include "app/EntryMacroFields.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/SpeechEngine.h"
#include "digimode/window/TfmMMvari.h"

#include <QAction>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class DigitalTransmitter;
class MasterVolume;
class CwTxText;
class DigitalMacros;
class MacroTransmit;
class DigitalCw;
class MmvariEngine;
class OutsideMessageServer;
class StationModule;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainWindowState;
struct MainMenuItems;
class MainWindowActions;
class QMainWindow;

// "Digital modes" of the Modules menu: prepares the main window and opens the
// digital-mode window over the modem, one at a time; answers what the window
// asks of the entry panel, the rig and the main window.
class DigitalModeCommands : public QObject, public DigitalWindowHost {
    Q_OBJECT
public:
    DigitalModeCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                        MainWindowState& windowState, MainMenuItems& menuItems,
                        MainWindowActions& windowActions, StationModule* station,
                        OutsideMessageServer* messages);
    ~DigitalModeCommands() override;

    QAction MMVari1; // "Digital modes"

    void MMVari1Click();
    // At exit, while the main window still stands: the window stores its settings and goes.
    void CloseWindow();
    // The window works with the open log: another log closes it.
    void LogOpening();
    // The window's last-contact line follows every save and the log grid's last row.
    void LastQsoLinesChanged();
    // The start-up's windows: opens the window when "IfShowMMari" is set.
    void OpenAtStart();
    // The open window, null while closed.
    TfmMMvari* Window() const { return window_; }
    DigitalTransmitter* Transmitter() const { return transmitter_.get(); }
    // The open window's macro buttons and CW keying, null while closed.
    DigitalMacros* Macros() const { return macros_.get(); }
    DigitalCw* Cw() const { return cw_.get(); }
    // The engine a new window works over; the modem unless a test plugs in its own.
    std::function<std::unique_ptr<MmvariEngine>()> CreateEngine;
    // The default playback device's master volume, taken when the main window is made;
    // null when the system has none. The window stores it when it closes.
    std::unique_ptr<MasterVolume> MasterVolumeEndpoint;

    // DigitalWindowHost
    FormStorage& Storage() override;
    TIni& MainIni() override;
    QString EntryMode() const override;
    void SetEntryMode(const QString& mode) override;
    void EmptyQso() override;
    void FrequencyChanged(int hz) override;
    void SetLogFrequency(int hundredHz, int tenHz) override;
    void SetBand(const QString& band) override;
    bool CatActive() const override;
    int RigFrequency() const override;
    int RigMode() const override;
    bool DigModeInYaesu() const override;
    void SetRigFrequency(int hz) override;
    void RefreshRig() override;
    void SetIcomPower(int power) override;
    void ClearCallStatusCache() override;
    void SetCivAddress(const QString& hex) override;
    void LptPttOff() override;
    void TrcvrCat() override;
    QString MainTimeText() const override;
    QStringList LastQsoLines() const override;
    void RefreshWeather() override;
    void AudioRecorderMessage(int wParam) override;
    OperatorDialogs* Dialogs() override;
    SpeechEngine& Speech() override { return speech_; }
    QColor WindowColor() const override;
    QColor GridColor() const override;
    QColor GridFontColor() const override;
    QColor GridTitleFontColor() const override;
    std::optional<double> MasterVolumeScalar() override;
    void WindowOpened() override;
    void WindowClosed() override;
    const MacroFieldProvider* EntryFields() const override { return &entryFields_; }
    void SplitOff() override;
    void SetSplit(double offsetKHz) override;
    void SendRigCommand(const QByteArray& command) override;
    void SetQslQueued() override;
    TCWtype* Keyer() override;
    void SetStationPtt(bool on) override;
    void SetKeyLine(bool down) override;
    void SendOutsideMessage(const QByteArray& line) override;

signals:
    // A new window stands, before its engine starts: its other parts attach now.
    void WindowOpening(TfmMMvari& window);

private:
    // The rig panel read the rig: the waterfall follows its dial and side band.
    void RigRefreshed();
    // The window's map panel shows or hides: the main window's globe may go into it, and
    // comes out of it at once. True when that changed; the caller arranges the main window.
    bool DigitalMapShown(bool visible, QWidget* panel);
    void AttachTransmitter();
    // The macros and the CW keying take the transmit side's TX window.
    void ConnectTransmitSide();
    // The contest window and the CwType bar close; the interface items are kept and, when
    // "Use Standard interface in Digi mode" says so, the standard interface is chosen.
    void PrepareMainWindow();
    bool UseStandardInterface() const;

    TAdm& adm_;
    OutsideMessageServer* messages_;
    SpeechEngine speech_;
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    MainMenuItems& menuItems_;
    MainWindowActions& windowActions_;
    StationModule* station_;
    QPointer<TfmMMvari> window_;
    // The window's transmit side, ended when the window closes.
    std::unique_ptr<DigitalTransmitter> transmitter_;
    // The macro buttons with their interpreter, and CW keying in the rig mode CW.
    std::unique_ptr<DigitalMacros> macros_;
    std::unique_ptr<DigitalCw> cw_;
    std::unique_ptr<MacroTransmit> macroTransmit_;
    std::unique_ptr<CwTxText> cwText_;
    // The entry's mode and the interface items when the window opened; they come back at close.
    QString modeAtOpening_;
    bool standardAtOpening_ = false;
    bool manyWindowsAtOpening_ = false;
    // The main window is going: nothing more is written into its panels.
    bool shuttingDown_ = false;
    EntryMacroFields entryFields_;
};
