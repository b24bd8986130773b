#pragma once

#include "digimode/window/CallRecogniser.h"
#include "digimode/window/ContestSide.h"
#include "digimode/window/DigitalControlPanel.h"
#include "digimode/window/DigitalStatusBar.h"
#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/RxTextSink.h"
#include "digimode/window/TransmitSide.h"
#include "widgets/PopupMenuItem.h"

#include <QAction>
#include <QElapsedTimer>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <vector>

class DigitalWindowHost;
class EngineSettings;
class FrequencyController;
class ModeController;

// The digital-mode window: the operator's station for the keyboard modes over
// the modem. It feeds the engine with the stored settings, shows what the
// engine reports (pictures, meters, received text) and connects it with the
// entry panel and the rig through its host. At most one exists; closing it
// stores the settings and frees it.
class TfmMMvari : public DigitalWindowFrame {
    Q_OBJECT
public:
    TfmMMvari(std::unique_ptr<MmvariEngine> engine, DigitalWindowHost& host, QWidget* parent = nullptr);
    ~TfmMMvari() override;

    MmvariEngine& Engine() override { return *engine_; }
    DigitalWindowHost& Host() override { return host_; }

    // Applies the stored settings to the engine, shows the window and starts the engine.
    void StartEngine();

    // --- Operations other windows use ---------------------------------------------------
    void SetModeByName(const QString& name) override;
    // The radio frequency of a signal at this audio carrier goes to the entry and the log.
    void ShowSignalFrequency(int carrier) override;
    // The rig was read: with the RF scale the waterfall takes its dial frequency and side band.
    void RigRefreshed(int rigHz, int rigMode, bool lsb);
    void ApplyColors();
    void RefreshControls() override;
    void UpdateCustomFilter();
    void FormResize();
    void StopSpeech() override;
    // "SSB", "CW" or "FM" while the rig is worked without the engine; empty otherwise.
    QString RigModeText() const override;
    // The log's mode family of channel 0's engine mode.
    QString ModeFamily() const override;
    int ActiveTab() const override { return PageControl.currentIndex(); }
    // "Shift RX freq. here" at the last right click on the waterfall (also run by macros).
    void ShiftRxFreqHere() override;
    // A character the engine received, or one keyed in CW shown as sent text.
    void RxChar(int channel, const QString& text, int wChar) override;

    // --- Attach points of the window's other parts ------------------------------------
    // A null sink gives the channel back to the plain display.
    void SetRxTextSink(int channel, RxTextSink* sink) override;
    void SetTransmitSide(TransmitSide* side) override;
    void SetCallRecogniser(CallRecogniser* recogniser) override;
    void SetContestSide(ContestSide* side) override;
    TransmitSide& Transmit() const override { return *transmit_; }
    ContestSide& Contest() const override { return *contest_; }
    // The places the transmit window, the macro buttons and the contest panel go into.
    QVBoxLayout& TxPlace() override { return *txPlace_; }
    // The column of the receive panel: the tabs, the last-contact line and the spectrum strip.
    QVBoxLayout& ReceivePlace() override { return *receivePlace_; }
    QVBoxLayout& MacroPlace() override { return *macroPlace_; }
    QVBoxLayout& ContestPlace() override { return *contestPlace_; }
    // A row of macro buttons: its buttons share its width whenever it resizes;
    // the wheel over the macro area scrolls by five rows of the first one.
    void AddMacroRow(QWidget& row) override;
    // Where received words go to be recognised as calls.
    CallRecogniser& Recogniser() const override { return *recogniser_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PlainRxText;

    void BuildMenus();
    void BuildLayout();
    void BuildModeMenu();
    void BuildSpeedMenus();
    void BindControls();
    void BindEngine();
    void FormShow();
    void DrawFFT();
    void WaterfallTick();
    void RxCarrier(int channel, int hz);
    void EngineMode(int channel);
    void EngineSpeed(int channel, double speed);
    void ApplyMode();
    void ShowMode(const QString& modeText, const QString& checkedCaption);
    void ModeItemClick(const QString& caption);
    void SpeedClick();
    void SpeedItemClick(const QString& caption);
    void StatusBarClick(int panel, Qt::MouseButton button, const QPoint& globalPos);
    void ToggleAfc();
    void ToggleNet();
    void WaterfallLeftClick(int wFreq);
    void WaterfallRightClick(int wFreq);
    void BuildVoiceMenu();
    void VoiceEngineClick(QAction* item);
    void OpenSoundSetup();
    void FormCloseQuery();
    // Engine failures go to the status bar; those that answer what the operator
    // just did (opening the devices, transmitting) also to a message.
    void EngineError(const QString& text);
    void SoundInput(int open);

    std::unique_ptr<MmvariEngine> engine_;
    DigitalWindowHost& host_;
    std::unique_ptr<EngineSettings> settings_;
    std::unique_ptr<ModeController> mode_;
    std::unique_ptr<FrequencyController> frequency_;
    // The plain display of a channel without a sink of its own.
    std::array<std::unique_ptr<PlainRxText>, MmvariEngine::kChannels> plain_;
    std::array<RxTextSink*, MmvariEngine::kChannels> sinks_{};
    TransmitSide noTransmit_;
    CallRecogniser noRecogniser_;
    ContestSide noContest_;
    TransmitSide* transmit_ = &noTransmit_;
    CallRecogniser* recogniser_ = &noRecogniser_;
    ContestSide* contest_ = &noContest_;
    QVBoxLayout* txPlace_ = nullptr;
    QVBoxLayout* receivePlace_ = nullptr;
    QVBoxLayout* macroPlace_ = nullptr;
    QVBoxLayout* contestPlace_ = nullptr;
    std::vector<QPointer<QWidget>> macroRows_;
    // Voice1's Tag: speech is ready.
    bool speechReady_ = false;
    bool propertiesRestored_ = false;
    bool closing_ = false;
    // The devices were (re)opened and no sound has come yet.
    bool awaitingSound_ = false;
    // Receive failed on its own; its message goes once sound flows again.
    bool receiveLost_ = false;
    QElapsedTimer receiveLostFor_;
    // The status message that tells of the recording device's failure.
    QString inputMessage_;
    bool messageOpen_ = false;
};
