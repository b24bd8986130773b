#pragma once

#include "digimode/MmvariEngine.h"
#include "digimode/TXMMVView.h"
#include "digimode/window/CallRecogniser.h"
#include "digimode/window/ContestSide.h"
#include "digimode/window/DigitalControlPanel.h"
#include "digimode/window/DigitalStatusBar.h"
#include "digimode/window/RxTextSink.h"
#include "digimode/window/TransmitSide.h"
#include "widgets/PopupMenuItem.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>

class DigitalWindowHost;

// The digital-mode window as its parts (receive and waterfall sides, CW,
// macros, transmitter, hand-over, map) see it: its controls, the engine and
// the host, the places the parts go into, and what the window announces.
class DigitalWindowFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kRxWindows = 9;

    explicit DigitalWindowFrame(QWidget* parent = nullptr) : QMainWindow(parent) {}

    virtual MmvariEngine& Engine() = 0;
    virtual DigitalWindowHost& Host() = 0;

    // --- Operations the parts use ---------------------------------------------------------
    virtual void SetModeByName(const QString& name) = 0;
    // The radio frequency of a signal at this audio carrier goes to the entry and the log.
    virtual void ShowSignalFrequency(int carrier) = 0;
    virtual void RefreshControls() = 0;
    virtual void StopSpeech() = 0;
    // "SSB", "CW" or "FM" while the rig is worked without the engine; empty otherwise.
    virtual QString RigModeText() const = 0;
    // The log's mode family of channel 0's engine mode.
    virtual QString ModeFamily() const = 0;
    virtual int ActiveTab() const = 0;
    // "Shift RX freq. here" at the last right click on the waterfall (also run by macros).
    virtual void ShiftRxFreqHere() = 0;
    // A character the engine received, or one keyed in CW shown as sent text.
    virtual void RxChar(int channel, const QString& text, int wChar) = 0;

    // --- Attach points of the window's parts --------------------------------------------
    // A null sink gives the channel back to the plain display.
    virtual void SetRxTextSink(int channel, RxTextSink* sink) = 0;
    virtual void SetTransmitSide(TransmitSide* side) = 0;
    virtual void SetCallRecogniser(CallRecogniser* recogniser) = 0;
    virtual void SetContestSide(ContestSide* side) = 0;
    virtual TransmitSide& Transmit() const = 0;
    virtual ContestSide& Contest() const = 0;
    // The places the transmit window, the macro buttons and the contest panel go into.
    virtual QVBoxLayout& TxPlace() = 0;
    // The column of the receive panel: the tabs, the last-contact line and the spectrum strip.
    virtual QVBoxLayout& ReceivePlace() = 0;
    virtual QVBoxLayout& MacroPlace() = 0;
    virtual QVBoxLayout& ContestPlace() = 0;
    // A row of macro buttons: its buttons share its width whenever it resizes;
    // the wheel over the macro area scrolls by five rows of the first one.
    virtual void AddMacroRow(QWidget& row) = 0;
    // Where received words go to be recognised as calls.
    virtual CallRecogniser& Recogniser() const = 0;
    // The window's own stored control properties ("Control.Property"); parts add theirs.
    QStringList StoredProperties;

    // --- Controls ----------------------------------------------------------------------
    QMenu Mode1{QStringLiteral("Mode")};
    QMenu Configure1{QStringLiteral("Configure")};
    QMenu Options1{QStringLiteral("Options")};
    QMenu View1{QStringLiteral("View")};
    QMenu WaterFall1{QStringLiteral("WaterFall")};
    QMenu FrequencyScale1{QStringLiteral("Frequency Scale")};
    QMenu Voice1{QStringLiteral("Voice")};
    QMenu SpeedPopupMenu;
    QMenu XMMVView0PopupMenu;
    // Status panel 4's copy of the mode menu.
    TPopupMenuItem Mode1PopupMenuItem;
    QAction Setup1{QStringLiteral("Sound device settings"), this};
    QAction TRCVRCAT1{QStringLiteral("TRCVR CAT"), this};
    QAction amplitudeoftheFFTdisplay1{QStringLiteral("Amplitude of the FFT display (Db)"), this};
    QAction WaterfallAGC1{QStringLiteral("Waterfall AGC"), this};
    QAction ToneAF1{QStringLiteral("Tone (AF) frequencies "), this};
    QAction RigRF1{QStringLiteral("Rig  (RF) frequencies "), this};
    QActionGroup FrequencyScaleGroup{this};
    QAction Worldmapmonitoring1{QStringLiteral("World map monitoring"), this};
    QAction SpeakVisible{QStringLiteral("Enabled"), this};
    QAction Speakreceivedcallsign1{QStringLiteral("Speak received callsign"), this};
    QAction Speakreceivedtext1{QStringLiteral("Speak received text"), this};
    QActionGroup VoiceEngines{this};
    QAction ShiftRxHere1{QStringLiteral("Shift RX freq. here"), this};
    QAction SetNotchHere1{QStringLiteral("Set notch here"), this};
    QAction DeleteAllNotches1{QStringLiteral("&Delete all notches"), this};
    QAction mnuTxCarrier{QStringLiteral("Set TX freq. here"), this};
    QAction tbGet_forecast{QStringLiteral("Get forecast"), this};
    QAction MMVARI_BNET{this}; // Ctrl+X
    QAction MMVARI_bAFC{this}; // Ctrl+A
    QToolBar ToolBar1;
    // Declared before the panels it holds, so it is destroyed after them.
    QSplitter Splitter{Qt::Vertical};
    DigitalControlPanel Panel5;
    QWidget Panel1; // receive panel
    QTabWidget PageControl;
    std::array<QPlainTextEdit*, kRxWindows> RxWindow{};
    std::array<TXMMVLvl*, kRxWindows> XMMVLvl{};
    QTableWidget LogGrid{1, 10};
    TXMMVView XMMVView1; // spectrum
    TXMMVView AFCLvl;
    QWidget Panel2;
    QWidget Panel7;      // waterfall panel
    TXMMVView XMMVView0; // waterfall
    QWidget Panel11;
    QWidget ContestPanel;
    QWidget TxWindowPanel;
    QWidget MacroPanel;
    DigitalStatusBar StatusBar;
    // The status bar's panels 0..8 (transmit, carriers, S/N, mode, AFC, NET, AutoCQ, CW speed).
    std::array<QLabel*, 9> StatusPanel{};
    QTimer Timer10;
    // The audio frequency of the last right click on the waterfall.
    int FClickFreq = 0;

signals:
    // Closing: the settings are stored, the window goes.
    void Closed();
    // The engine changed a channel's mode or speed.
    void ChannelChanged(int channel);
    // A mode became current; the text is the log's mode text.
    void ModeApplied(const QString& modeText);
    // The TX window took the focus: received text held back is shown now.
    void TxWindowEntered();
};
