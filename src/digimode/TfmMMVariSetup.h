#pragma once

#include "digimode/SoundSettings.h"
#include "digimode/sound/AlsaMixer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <memory>

class FormStorage;
class MmvariEngine;
class OperatorDialogs;

// What the sound dialog asks of the rest of the program.
class SoundSetupHost {
public:
    virtual ~SoundSetupHost() = default;
    virtual bool CatActive() const = 0;
    // The digital-mode window works the rig in SSB, CW or FM without the engine.
    virtual bool RigModeActive() const = 0;
    virtual void SetIcomPower(int power) = 0;
    virtual void SetCivAddress(const QString& hex) = 0;
};

// "Sound device settings": recording and playback devices by name (or a
// device text typed by hand), their mixer lines and levels, the input
// channel, sample rate and offset, full duplex, and the Icom RF powers with
// the calibration of the playback level against the RF power.
class TfmMMVariSetup : public QDialog {
    Q_OBJECT
public:
    TfmMMVariSetup(MmvariEngine& engine, FormStorage& storage, SoundSetupHost& host, QWidget* parent = nullptr);

    // The whole run from the digital-mode window's menu: fills the dialog from
    // the engine and the stores, shows it, applies OK, and restarts the engine
    // with the new devices after OK or Cancel. True after OK.
    static bool Run(MmvariEngine& engine, FormStorage& storage, SoundSetupHost& host, OperatorDialogs& dialogs,
                    QWidget* parent = nullptr);
    // The same without waiting: the dialog opens over its parent, applies itself
    // when it finishes and goes. It keeps the host.
    static TfmMMVariSetup* Open(MmvariEngine& engine, FormStorage& storage, std::unique_ptr<SoundSetupHost> host,
                                QWidget* parent);
    // The dialog's values from the engine and the stores.
    void Fill();
    // OK stores and applies the values; after OK or Cancel the engine starts again.
    void Finish(bool accepted);

    void LoadSoundDriver();
    void StoreSoundDriver();
    SoundSettings::IcomCalibration Calibration() const;

    QCheckBox Activatesoundpanel{QStringLiteral("Activate sound panel")};
    QWidget SoundPanel;
    QComboBox DriverBox;
    QGroupBox GroupBox4{QStringLiteral("RX channel volume:")};
    QComboBox VolumeControlInputChanel;
    QSlider InputValue{Qt::Horizontal};
    QPushButton SndVolBitBtn{QStringLiteral("Properties of sound recording")};
    QWidget SoundPanel1;
    QComboBox DriverBoxTX;
    QComboBox VolumeControlOutputChanel;
    QSlider OutputWaveValue{Qt::Horizontal};
    QSlider OutputMasterValue{Qt::Horizontal};
    QLabel OutputWaveValueLabel;
    QLabel OutputMasterValueLabel;
    QLabel Panel1;
    QCheckBox CheckBox1{QStringLiteral("Enabled save (only Icom)")};
    QPushButton SpeedButton1{QStringLiteral("Save Tx sound volume for min RF power")};
    QPushButton SpeedButton2{QStringLiteral("Save Tx sound volume for max RF power")};
    QGroupBox SoundcartPanel{QStringLiteral("Soundcard Device ID")};
    QComboBox DeviceID;
    QPlainTextEdit DeviceHelp;
    QButtonGroup Soundinputchannel;
    QDoubleSpinBox dblSampleFreq;
    QDoubleSpinBox dblTxOffset;
    QCheckBox bLoopExternal{QStringLiteral("Full-duplex")};
    QGroupBox RFPowerCW_SSBGroup{QStringLiteral("RF Power CW. SSB[%]")};
    QSlider RFPowerCW_SSB{Qt::Horizontal};
    QGroupBox RFPowerGroup{QStringLiteral("RF Power Digi[%]")};
    QSlider RFPower{Qt::Horizontal};
    QLabel RigIDLabel{QStringLiteral("ICOM Rig ID")};
    QLineEdit RigID{QStringLiteral("5E")};
    QCheckBox ShowICOM;
    QPushButton OkButton{QStringLiteral("OK")};
    QPushButton CancelButton{QStringLiteral("Cancel")};

    AlsaMixer Mixer;
    AlsaMixer MixerTX;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void ActivatesoundpanelClick();
    void DriverBoxChange();
    void InputLineChange();
    void InputValueChange();
    void DriverBoxTXChange();
    void OutputLineChange();
    void OutputWaveValueChange();
    void OutputMasterValueChange();
    void RFPowerChange();
    void RFPowerCW_SSBChange();
    void CheckBox1Click();
    void UpdateSaveButtons();
    void SaveMinClick();
    void SaveMaxClick();
    void SendPower();
    bool IcomActive() const;
    void EnableIcom(bool on);
    static QString Percent(const QSlider& slider);

    MmvariEngine& engine_;
    FormStorage& storage_;
    SoundSetupHost& host_;
    std::unique_ptr<SoundSetupHost> ownedHost_;
    bool loading_ = false;
};
