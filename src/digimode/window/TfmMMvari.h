#pragma once

#include "digimode/MmvariEngine.h"
#include "digimode/TXMMVView.h"
#include "digimode/window/CallRecogniser.h"
#include "digimode/window/ContestSide.h"
#include "digimode/window/RxTextSink.h"
#include "digimode/window/TransmitSide.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <memory>

class DigitalWindowHost;
class EngineSettings;
class MmvariEngine;

// The digital-mode window: the operator's station for the keyboard modes over
// the modem. It feeds the engine with the stored settings, shows what the
// engine reports (pictures, meters, received text) and connects it with the
// entry panel and the rig through its host. At most one exists; closing it
// stores the settings and frees it.
class TfmMMvari : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kRxWindows = 9;

    TfmMMvari(std::unique_ptr<MmvariEngine> engine, DigitalWindowHost& host, QWidget* parent = nullptr);
    ~TfmMMvari() override;

    MmvariEngine& Engine() { return *engine_; }
    DigitalWindowHost& Host() { return host_; }

    // Applies the stored settings to the engine, shows the window and starts the engine.
    void StartEngine();

    // --- Attach points of the window's other parts ------------------------------------
    // A null sink gives the channel back to the plain display.
    void SetRxTextSink(int channel, RxTextSink* sink);
    void SetTransmitSide(TransmitSide* side);
    void SetCallRecogniser(CallRecogniser* recogniser);
    void SetContestSide(ContestSide* side);
    TransmitSide& Transmit() const { return *transmit_; }
    // The places the transmit window, the macro buttons and the contest panel go into.
    QVBoxLayout& TxPlace() { return *txPlace_; }
    QVBoxLayout& MacroPlace() { return *macroPlace_; }
    QVBoxLayout& ContestPlace() { return *contestPlace_; }

    // --- Controls ----------------------------------------------------------------------
    QMenu Mode1{QStringLiteral("Mode")};
    QMenu Configure1{QStringLiteral("Configure")};
    QMenu Options1{QStringLiteral("Options")};
    QMenu View1{QStringLiteral("View")};
    QMenu Voice1{QStringLiteral("Voice")};
    QToolBar ToolBar1;
    // Declared before the panels it holds, so it is destroyed after them.
    QSplitter Splitter{Qt::Vertical};
    QWidget Panel5; // control panel
    QWidget Panel1; // receive panel
    QTabWidget PageControl;
    std::array<QPlainTextEdit*, kRxWindows> RxWindow{};
    std::array<TXMMVLvl*, kRxWindows> XMMVLvl{};
    TXMMVView XMMVView1; // spectrum
    TXMMVView AFCLvl;
    QWidget Panel7; // waterfall panel
    TXMMVView XMMVView0; // waterfall
    QWidget Panel11;
    QWidget ContestPanel;
    QWidget TxWindowPanel;
    QWidget MacroPanel;
    std::array<QLabel*, 9> StatusPanel{};
    QTimer Timer10;

signals:
    // Closing: the settings are stored, the window goes.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void BuildStatusBar();
    void BindEngine();
    void DrawFFT();
    void WaterfallTick();
    void RxChar(int channel, const QString& text, int wChar);
    void RxCarrier(int channel, int hz);
    void StoreAtClose();

    std::unique_ptr<MmvariEngine> engine_;
    DigitalWindowHost& host_;
    std::unique_ptr<EngineSettings> settings_;
    // The plain display of a channel without a sink of its own.
    class PlainRxText;
    std::array<std::unique_ptr<PlainRxText>, MmvariEngine::kChannels> plain_;
    std::array<RxTextSink*, MmvariEngine::kChannels> sinks_{};
    TransmitSide noTransmit_;
    CallRecogniser noRecogniser_;
    ContestSide noContest_;
    TransmitSide* transmit_ = &noTransmit_;
    CallRecogniser* recogniser_ = &noRecogniser_;
    ContestSide* contest_ = &noContest_;
    QVBoxLayout* txPlace_ = nullptr;
    QVBoxLayout* macroPlace_ = nullptr;
    QVBoxLayout* contestPlace_ = nullptr;
    bool closing_ = false;
};
