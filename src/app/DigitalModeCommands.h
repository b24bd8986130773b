#pragma once

#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/TfmMMvari.h"

#include <QAction>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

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

signals:
    // A new window stands, before its engine starts: its other parts attach now.
    void WindowOpening(TfmMMvari& window);

private:
    TAdm& adm_;
    TfmEditNewQso& main_;
    StationModule* station_;
    QPointer<TfmMMvari> window_;
    // The entry's mode when the window opened; it comes back at close.
    QString modeAtOpening_;
};
