#pragma once

#include "core/Module.h"
#include "station/antenna/AntennaSwitch.h"
#include "station/keyer/Sidetone.h"
#include "station/keyer/TCWtype.h"
#include "station/lines/PttSwitch.h"
#include "station/rotator/RotatorControl.h"
#include "station/lines/TLptPortConnection.h"
#include "station/rig/RigBandControl.h"
#include "station/rig/TOmniRigX.h"
#include "station/rig/TfmOmniRig.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QActionGroup>
#include <QPointer>
#include <QToolButton>

#include <memory>

class FormStorage;
class QMainWindow;
class QToolBar;
class TAdm;
class TfmAntSwitch;
class TfmRigSetup;

// The station folder's module: the two rigs and their panel, created at
// start-up and connected after the log is selected; the CAT menu and the
// tuning buttons of the main window; the rig refresh of every clock tick.
class StationModule : public QObject, public Module {
    Q_OBJECT
public:
    // storage: the program's settings store (the main window's "IfShowOmniRig"
    // and CAT choice, the panel's own key).
    StationModule(TAdm& adm, FormStorage& storage, QObject* parent = nullptr);
    ~StationModule() override;

    void Initialize(StepRegistry& steps) override;
    void AboutToShutdown() override;

    // Puts the CAT menu under the window's "Settings" menu, the tuning buttons
    // on a tool bar of their own and ChangeRig (Alt+1) into the window.
    void AddToMainWindow(QMainWindow& window);

    TOmniRigX& OmniRig() { return omniRig_; }
    TfmOmniRig& Panel() { return *panel_; }
    RigBandControl& BandControl() { return *bandControl_; }
    // The printer ports, shared by the PTT, key and antenna lines.
    TLptPortConnection& Lpt() { return *lpt_; }
    PttSwitch& Ptt() { return *ptt_; }
    // The one Morse keyer: keys the PTT setup's key line and sounds the sidetone.
    TCWtype& Keyer() { return keyer_; }
    // The keyer's speed, spacing, dash length and sidetone from the stored values.
    void ApplyKeyerSettings();
    AntennaSwitch& Antennas() { return *antenna_; }

    // --- Plugged in by the main window -----------------------------------------------
    // The MHz text of the band the entry is on ("14").
    std::function<QString()> CurrentBandText;
    // The call of the entry.
    std::function<QString()> CurrentCall;
    // The call analysis of the entered call run anew.
    std::function<void()> ReanalyseCall;
    // Runs a modal dialog of the module; its exec() unless the window plugs in its own.
    std::function<int(QDialog&)> ExecModal = [](QDialog& dialog) { return dialog.exec(); };

    // --- CAT menu "Use transceiver  control" ----------------------------------------
    QAction ShowOmniRig1; // "Show Omni-Rig"
    QAction OmniRigCAT;   // "Omni-Rig", checked by default
    QAction NoneCAT;      // "None"
    QActionGroup CatGroup;
    QAction TRCVR_CAT; // "TRCVR CAT"
    QAction ChangeRig; // Alt+1

    void OmniRigCATClick();
    void NoneCATClick();
    void TRCVR_CATExecute();
    void ChangeRigExecute();
    // The rigs' setup dialog; a changed setup reconnects a running link.
    void ShowRigSetup();

    QAction PTTSetup1; // "PTT Setup"
    void PTTSetup1Click();
    // The one PTT switch of the program.
    void SetPtt(bool on);

    QAction AntenaSwitch1; // "Antena Switch"
    void AntenaSwitch1Click();
    // Raises the antenna line of the current band when the switch is in use.
    void SelectBandAntenna();
    // The switch's port and use from the stored values; the lines of PTT, key
    // and power on the same port are kept by every antenna change.
    void ApplyAntennaSettings();

    // --- Rotator ------------------------------------------------------------------------
    QAction USEAntennaRotators1;         // "USE  Antenna Rotators", a tick
    QAction SoftwareforAntennaRotators1; // "Software for Antenna Rotators"
    // "LP/SP" on the rotator bar: the rotator turns the long way.
    bool LongPath() const { return longPath_; }
    RotatorControl& Rotator() { return rotator_; }
    void SoftwareforAntennaRotators1Click();
    // The bearing, call, frequency and path of the analysed call.
    void TurnRotatorToDx(int azimuth, const QString& call);
    // After a band or rig frequency change and a click on "LP/SP": the entry's
    // call as analysed, or only the frequency (the rig's when fromRig) and the path.
    void FollowBand(bool fromRig);
    // "S": stops the rotator, or lets it follow the log again.
    void StopRotatorClick();
    // The antenna panel's turn buttons: left or right while held.
    void TurnRotator(bool left, bool right);

signals:
    // A message for the operator (a refused setting or value).
    void StationMessage(const QString& text);

private:
    QToolBar* MakeStepBar(QWidget* parent);
    QToolBar* MakeRotatorBar(QWidget* parent);
    void ApplyRotatorSettings();
    bool IfShowOmniRig() const;
    void SetIfShowOmniRig(bool show);
    void StoreCatChoice();

    TAdm& adm_;
    FormStorage& storage_;
    TOmniRigX omniRig_;
    std::unique_ptr<TfmOmniRig> panel_;
    std::unique_ptr<RigBandControl> bandControl_;
    std::unique_ptr<TLptPortConnection> lpt_;
    std::unique_ptr<PttSwitch> ptt_;
    std::unique_ptr<AntennaSwitch> antenna_;
    QPointer<TfmAntSwitch> antennaWindow_;
    QString lastAntennaProblem_;
    RotatorControl rotator_;
    bool longPath_ = false;
    QPointer<QToolButton> stopRotator_; // owned by the window's rotator bar
    Sidetone sidetone_;
    TCWtype keyer_;
    QPointer<TfmRigSetup> setup_;
};
