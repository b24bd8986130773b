#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <array>
#include <functional>

class ExtFskLibrary;
class FormStorage;
class MmvariEngine;
class PttSwitch;

// What the PTT setup asks of the digital-mode window around it.
class PttSetupHost {
public:
    virtual ~PttSetupHost() = default;
    // Before the dialog: the twelve-channel window closes, the call status cache is cleared.
    virtual void PrepareForSetup() = 0;
    virtual bool IfCwType() const = 0;
    virtual QString RxWindowFontName() const = 0;
    virtual int RxWindowFontSize() const = 0;
    virtual QColor TxWindowColor() const = 0;
    virtual void ResetView() = 0;
    virtual void ClearRXwindow() = 0;
    // Every receive window and the TX window take this font.
    virtual void ApplyWindowFont(const QString& name, int size) = 0;
    virtual void HideAllChannels() = 0;
    // Runs the modal dialog (exec unless a test plugs in its own).
    virtual int ExecModal(QDialog& dialog) { return dialog.exec(); }
};

// "MMvari PTT Setup": how the transmitter is switched and CW keyed, FSK, and
// settings of the transmit and receive windows. The dialog only edits values;
// Run fills it, stores them and hands them to the engine and the windows.
class TfmMMvariPTTSetup : public QDialog {
    Q_OBJECT
public:
    // ports: the port list's items; extfsk: the FSK library for its own setup, if any.
    TfmMMvariPTTSetup(const QStringList& ports, ExtFskLibrary* extfsk, QWidget* parent = nullptr);
    ~TfmMMvariPTTSetup() override;

    // The whole run of the window's "PTT Setup". Whatever happens (OK, Cancel,
    // an error while storing), the engine runs again afterwards, the main PTT
    // port is closed and the printer port's PTT lines are released.
    static bool Run(MmvariEngine& engine, FormStorage& storage, PttSwitch& lines, const QStringList& ports,
                    PttSetupHost& host, ExtFskLibrary* extfsk, QWidget* parent = nullptr);

    void Fill(const FormStorage& storage, const MmvariEngine& engine, const PttSetupHost& host);
    void Store(FormStorage& storage) const;

    // First: they hold controls declared below.
    QGroupBox GroupBox3{QStringLiteral("LPT")};
    QGroupBox ColorGroupBox; // preview of the TX window's colour and font
    QComboBox PTTport;
    QLabel lbPTT{QStringLiteral("PTT pins")};
    QComboBox cbPTT;
    QLabel CW_KEYLabel{QStringLiteral("CW KEY")};
    QComboBox cbKey;
    QCheckBox LPT_PRAX{QStringLiteral("PRAX inteface")};
    QComboBox LPT_PTT;
    QComboBox LPT_KEY;
    QComboBox LPT_Pover1;
    QComboBox LPT_Pover2;
    QCheckBox PTTLock{QStringLiteral("Exclusive lock")};
    QCheckBox cbFSK{QStringLiteral("Sound+FSK/Sound")};
    QCheckBox cbUsePttPortInFsk{QStringLiteral("Use PTT port in FSK")};
    QPushButton FSKbtn{QStringLiteral("FSK")};
    QSpinBox AUTOCQTime;
    QLineEdit TxPrefix;
    QCheckBox SaveToRxLog{QStringLiteral("Save to RxLog")};
    QCheckBox ShowTransmittedTextOnRxWindow{QStringLiteral("Show transmitted text on Rx window")};
    QSpinBox DeltaTxCarrier;
    QLineEdit CatCorrectionDigi;
    QCheckBox cbManagementMode{QStringLiteral("Management modulation  of transceiver")};
    QFontComboBox RxWindowFont;
    QComboBox RxWindowFontSize;
    QLabel TxFontColorLabel{QStringLiteral("Tx font color")};
    QLabel NewcontryCB{QStringLiteral("New contry")};
    QLabel NewcontryonbandormodeCB{QStringLiteral("New country on band / mode")};
    QLabel NewcallCB{QStringLiteral("New call")};
    QLabel NewCallonbandormodeCB{QStringLiteral("New call on band or mode")};

    void PTTportChange();
    void SaveToRxLogClick();
    // Picks a colour for a colour label (its text colour).
    std::function<QColor(const QColor&)> ChooseColor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLabel*, 5> ColorLabels();
    void BuildLayout();
    void UpdatePreview();

    ExtFskLibrary* extfsk_;
};
