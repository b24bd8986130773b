#pragma once

#include "app/EntryMacroFields.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/TfmMMvari.h"

#include <QAction>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class DigitalCw;
class DigitalMacros;
class MmvariEngine;
class StationModule;
class TAdm;
class TfmEditNewQso;

// "Digital modes" of the Modules menu: prepares the main window and opens the
// digital-mode window over the modem, one at a time; answers what the window
// asks of the entry panel, the rig and the main window.
class DigitalModeCommands : public QObject, public DigitalWindowHost {
    Q_OBJECT
public:
    DigitalModeCommands(TAdm& adm, TfmEditNewQso& window, StationModule* station);
    ~DigitalModeCommands() override;

    QAction MMVari1; // "Digital modes"

    void MMVari1Click();
    // The open window, null while closed.
    TfmMMvari* Window() const { return window_; }
    // The open window's macro buttons and CW keying, null while closed.
    DigitalMacros* Macros() const { return macros_.get(); }
    DigitalCw* Cw() const { return cw_.get(); }
    // The engine a new window works over; the modem unless a test plugs in its own.
    std::function<std::unique_ptr<MmvariEngine>()> CreateEngine;

    // DigitalWindowHost
    FormStorage& Storage() override;
    TIni& MainIni() override;
    QString EntryMode() const override;
    void SetEntryMode(const QString& mode) override;
    void EmptyQso() override;
    void FrequencyChanged(int hz) override;
    void SetLogFrequency(int hundredHz, int tenHz) override;
    bool CatActive() const override;
    int RigFrequency() const override;
    int RigMode() const override;
    bool DigModeInYaesu() const override;
    void SetRigFrequency(int hz) override;
    void RefreshRig() override;
    void SetIcomPower(int power) override;
    QColor WindowColor() const override;
    QColor GridColor() const override;
    QColor GridFontColor() const override;
    QColor GridTitleFontColor() const override;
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
    // The program's message socket to outside programs.
    std::function<void(const QByteArray&)> BroadcastOutside;

private:
    void AttachMacrosAndCw();

    TAdm& adm_;
    TfmEditNewQso& main_;
    StationModule* station_;
    QPointer<TfmMMvari> window_;
    // The entry's mode when the window opened; it comes back at close.
    QString modeAtOpening_;
    EntryMacroFields entryFields_;
    std::unique_ptr<DigitalMacros> macros_;
    std::unique_ptr<DigitalCw> cw_;
};
