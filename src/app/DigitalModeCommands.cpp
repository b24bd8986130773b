#include "app/DigitalModeCommands.h"

#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "data/TAdm.h"
#include "digimode/MmvariModem.h"
#include "digimode/transmit/DigitalTransmitter.h"
#include "digimode/window/TfmMMvari.h"
#include "logbook/grid/LogGridView.h"
#include "station/StationModule.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/TfmOmniRig.h"

#include <QMenu>
#include <QMenuBar>

DigitalModeCommands::DigitalModeCommands(TAdm& adm, TfmEditNewQso& window, StationModule* station)
    : QObject(&window), MMVari1(QStringLiteral("Digital modes")), adm_(adm), main_(window), station_(station) {
    MMVari1.setObjectName(QStringLiteral("MMVari1"));
    CreateEngine = [] { return std::make_unique<MmvariModem>(); };
    connect(&MMVari1, &QAction::triggered, this, &DigitalModeCommands::MMVari1Click);
    QMenu* modules = main_.menuBar()->findChild<QMenu*>(QStringLiteral("Modules1"));
    if (!modules) {
        modules = main_.menuBar()->addMenu(QStringLiteral("Modules"));
        modules->setObjectName(QStringLiteral("Modules1"));
    }
    modules->addAction(&MMVari1);
}

DigitalModeCommands::~DigitalModeCommands() {
    // The window asks its host while it closes: it closes and goes first.
    if (window_)
        window_->close();
    transmitter_.reset();
    const std::unique_ptr<TfmMMvari> window(window_.data());
}

void DigitalModeCommands::MMVari1Click() {
    if (adm_.CurrentLog.LogFileName.trimmed().isEmpty()) {
        main_.Openlog1.trigger();
        return;
    }
    EmptyQso();
    modeAtOpening_ = EntryMode();
    if (window_)
        return;
    window_ = new TfmMMvari(CreateEngine(), *this, &main_);
    window_->setPalette(main_.palette());
    AttachTransmitter();
    window_->StartEngine();
}

void DigitalModeCommands::AttachTransmitter() {
    TransmitLinks links;
    if (station_) {
        links.Lines = &station_->Ptt();
        links.Lpt = &station_->Lpt();
        links.SetRigParam = [this](int param) { station_->Panel().SetRigParam(param); };
        links.ModeParamByName = [this](const QString& name) { return station_->Panel().ModeParamByName(name); };
        links.SetRigMode = [this](const QString& name) { station_->Panel().SetRigMode(name); };
        links.StartFrequencyStep = [this](int hz) { station_->Panel().StartFrequencyStep(hz); };
        links.StopFrequencyStep = [this] { station_->Panel().FrerqTimer.stop(); };
    }
    links.SaveQso = [this] {
        if (main_.NewQSOPanel)
            main_.NewQSOPanel->SaveQso.trigger();
    };
    links.TransceiverMode = [this](const QString& band, const QString& mode) {
        QString trcvrMode;
        adm_.GetTransceiverMode(band, mode, trcvrMode);
        return trcvrMode;
    };
    links.IfCwType = [this] { return Storage().ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("IfCwType"), false).toBool(); };
    transmitter_ = std::make_unique<DigitalTransmitter>(*window_, std::move(links));
    connect(window_, &TfmMMvari::Closed, this, [this] { transmitter_.reset(); });
}

FormStorage& DigitalModeCommands::Storage() {
    return main_.FormStorage1();
}

TIni& DigitalModeCommands::MainIni() {
    return main_.MainIni();
}

QString DigitalModeCommands::EntryMode() const {
    return main_.NewQSOPanel ? main_.NewQSOPanel->Mode.currentText() : QString();
}

void DigitalModeCommands::SetEntryMode(const QString& mode) {
    if (!main_.NewQSOPanel)
        return;
    main_.NewQSOPanel->SetMode(mode);
    main_.NewQSOPanel->Mode.setCurrentText(mode);
}

void DigitalModeCommands::EmptyQso() {
    if (main_.NewQSOPanel)
        main_.NewQSOPanel->EmptyQSO.trigger();
}

void DigitalModeCommands::FrequencyChanged(int hz) {
    main_.FrequencyChanged(hz);
}

void DigitalModeCommands::SetLogFrequency(int hundredHz, int) {
    adm_.LogFrequency = hundredHz;
}

bool DigitalModeCommands::CatActive() const {
    return adm_.CatActive;
}

int DigitalModeCommands::RigFrequency() const {
    return adm_.RigFrequency;
}

int DigitalModeCommands::RigMode() const {
    return adm_.RigMode;
}

bool DigitalModeCommands::DigModeInYaesu() const {
    return station_ && station_->Panel().cbDIG_mode_in_YAESU.isChecked();
}

void DigitalModeCommands::SetRigFrequency(int hz) {
    if (station_)
        station_->Panel().SetRigFrequency(OmniRigParam::FREQ, hz);
}

void DigitalModeCommands::RefreshRig() {
    if (station_)
        station_->Panel().RefreshRig();
}

void DigitalModeCommands::SetIcomPower(int power) {
    if (station_)
        station_->Panel().SetIcomPower(power);
}

QColor DigitalModeCommands::WindowColor() const {
    return main_.palette().color(QPalette::Window);
}

QColor DigitalModeCommands::GridColor() const {
    return main_.DBGrid1 ? main_.DBGrid1->palette().color(QPalette::Base) : QColor();
}

QColor DigitalModeCommands::GridFontColor() const {
    return main_.DBGrid1 ? main_.DBGrid1->palette().color(QPalette::Text) : QColor();
}

QColor DigitalModeCommands::GridTitleFontColor() const {
    return main_.DBGrid1 ? main_.DBGrid1->palette().color(QPalette::ButtonText) : QColor();
}

void DigitalModeCommands::WindowClosed() {
    // The entry goes back to the mode it had before the window opened.
    SetEntryMode(QStringLiteral("?"));
    SetEntryMode(modeAtOpening_);
    EmptyQso();
}
