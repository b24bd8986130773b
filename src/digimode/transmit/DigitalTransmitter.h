#pragma once

#include "digimode/transmit/AlsaLevelMixer.h"
#include "digimode/transmit/LevelsPanel.h"
#include "digimode/transmit/MixerLevels.h"
#include "digimode/transmit/PttHandler.h"
#include "digimode/transmit/TfmMMvariPTTSetup.h"
#include "digimode/transmit/TransmitFlow.h"
#include "digimode/transmit/TransmitHost.h"
#include "digimode/transmit/VolumeCommands.h"
#include "digimode/window/TransmitSide.h"

#include <QAction>
#include <QObject>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

#include <functional>
#include <memory>

class PttSwitch;
class TxWindowMenu;
class TLptPortConnection;
class DigitalWindowFrame;

// What the transmit side needs beyond the window's host: the station's lines,
// the rig panel's chosen rig and the entry panel's save.
struct TransmitLinks {
    PttSwitch* Lines = nullptr;
    TLptPortConnection* Lpt = nullptr;
    // A transmit or receive parameter to the rig the rig panel has chosen.
    std::function<void(int)> SetRigParam;
    std::function<void()> SaveQso;
    // "Use CwType" of the keyer.
    std::function<bool()> IfCwType;
    // The band plan's transceiver mode of a band and a window mode.
    std::function<QString(const QString& band, const QString& mode)> TransceiverMode;
    std::function<int(const QString& modeName)> ModeParamByName;
    std::function<void(const QString& modeName)> SetRigMode;
    // The rig panel's held-button tuning: a step in Hz, and its end.
    std::function<void(int)> StartFrequencyStep;
    std::function<void()> StopFrequencyStep;
};

// The transmit side put into the digital-mode window: the TX window, the TX
// and TX-off buttons, tuning, the PTT handler, "PTT Setup" and the sound-card
// levels of digital work (saved at opening, given back at closing). Its
// owner ends it when the window closes; the controls stay with the window.
class DigitalTransmitter : public QObject, public TransmitSide, public TransmitHost, public PttSetupHost {
    Q_OBJECT
public:
    DigitalTransmitter(DigitalWindowFrame& window, TransmitLinks links);
    ~DigitalTransmitter() override;

    // Owned by the window's TX place.
    QPlainTextEdit* TxWindow = nullptr;
    QToolButton* BtnTX = nullptr;
    QToolButton* BtnTXOFF = nullptr;
    LevelsPanel* Levels = nullptr;
    QAction Setuppanel1{QStringLiteral("Show a control panel")};
    QAction OnTx1{QStringLiteral("TX")};
    QAction TunetransmitterAction{QStringLiteral("Tune transmitter")};
    QAction StoptuningAction{QStringLiteral("Stop tuning")};
    QAction ClearTXwindow{QStringLiteral("Clear TX window")};
    QAction PTTSetup1{QStringLiteral("PTT Setup")};
    QAction ToolButton1{QStringLiteral("SaveQso")};
    QAction ToolButton2{QStringLiteral("EmptyQSO")};
    QAction TxWindowsClearAll{QStringLiteral("Clear")};
    QAction cbplayback{QStringLiteral("Playback")};
    QAction Onplayback{QStringLiteral("Play")};
    QAction Stoplayback{QStringLiteral("Stop")};
    QSpinBox* playbackTime = nullptr;
    QAction EscAction;
    // The TX window's popup; owned by the TX window.
    TxWindowMenu* TxMenu() const { return txMenu_; }

    TransmitFlow& Flow() { return *flow_; }
    VolumeCommands& Volume() { return *volume_; }
    void PTTSetup1Click();
    // The rig's mode follows the band plan while "Management modulation" is on.
    void SetRigModulation();
    // A rig step button pressed: up or down by hz, signed by the waterfall's sideband.
    void FrequencyStepPressed(bool up, int hz);

    // TransmitSide
    bool IsTransmitting() const override;
    void OnTx() override;
    void StopAutoCQ() override;
    void ModeApplied(const QString& rigModeText) override;
    void SetTxCarrierHere(int hz) override;
    void FocusTxWindow() override;
    void Closing() override;

    // TransmitHost
    int TxCaret() const override;
    void ResetTypingFormat() override;
    QString ModeFamily() const override;
    QString RigModeText() const override { return rigModeText_; }
    void ShowModeInEntry() override;
    void SelectMainChannelPage() override;
    void SwapActiveChannelIntoMain() override {}
    void RefreshControls() override {}
    void SaveQso() override;
    void ClearRxWindow() override;
    void RunMacro(const QString& text) override;
    bool CwKeyerReady() override { return CwReady && CwReady(); }
    void StartCwSending() override {
        if (CwStart)
            CwStart();
    }
    bool CwSending() const override { return CwBusy && CwBusy(); }
    void StopCwSending() override {
        if (CwStop)
            CwStop();
    }
    // The CW keying of the rig mode CW; the window's commands plug it in.
    std::function<bool()> CwReady;
    std::function<void()> CwStart;
    std::function<bool()> CwBusy;
    std::function<void()> CwStop;
    void TxStateChanged(int state) override;

    // PttSetupHost
    void PrepareForSetup() override {}
    bool IfCwType() const override;
    QString RxWindowFontName() const override;
    int RxWindowFontSize() const override;
    QColor TxWindowColor() const override;
    void ResetView() override;
    void ClearRXwindow() override;
    void ApplyWindowFont(const QString& name, int size) override;
    void HideAllChannels() override;

    // A macro text runs through here (AutoCQ's next call); the macro buttons plug it in.
    std::function<void(const QString&)> MacroRunner;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildStepButtons();
    void BuildPlayback();
    void ShowTxState(const QString& caption, bool transmitting, bool txDown, bool txOffDown, bool tuning);

    DigitalWindowFrame& window_;
    TransmitLinks links_;
    QString rigModeText_;
    std::unique_ptr<TransmitFlow> flow_;
    std::unique_ptr<PttHandler> ptt_;
    AlsaLevelMixer mixerRx_;
    AlsaLevelMixer mixerTx_;
    std::unique_ptr<MixerLevels> levels_;
    TxWindowMenu* txMenu_ = nullptr;
    std::unique_ptr<VolumeCommands> volume_;
};
