#include "app/DigitalModeCommands.h"

#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "data/TAdm.h"
#include "digimode/MmvariModem.h"
#include "digimode/cw/DigitalCw.h"
#include "digimode/macros/DigitalMacros.h"
#include "digimode/window/TfmMMvari.h"
#include "logbook/grid/LogGridView.h"
#include "station/StationModule.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/TfmOmniRig.h"

#include <QMenu>
#include <QMenuBar>

DigitalModeCommands::DigitalModeCommands(TAdm& adm, TfmEditNewQso& window, StationModule* station)
    : QObject(&window), MMVari1(QStringLiteral("Digital modes")), adm_(adm), main_(window), station_(station),
      entryFields_(adm, window) {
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
    macros_.reset();
    cw_.reset();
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
    AttachMacrosAndCw();
    window_->StartEngine();
}

void DigitalModeCommands::AttachMacrosAndCw() {
    macros_ = std::make_unique<DigitalMacros>(*window_);
    cw_ = std::make_unique<DigitalCw>(*window_);
    connect(window_, &TfmMMvari::Closed, this, [this] {
        macros_.reset();
        cw_.reset();
    });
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

void DigitalModeCommands::SplitOff() {
    if (station_)
        station_->Panel().SplitOff();
}

void DigitalModeCommands::SetSplit(double offsetKHz) {
    if (station_)
        station_->Panel().SetSplit(offsetKHz);
}

void DigitalModeCommands::SendRigCommand(const QByteArray& command) {
    if (station_ && adm_.CatActive)
        station_->Panel().SelectedRig().SendCustomCommand(command, 0, QByteArray());
}

void DigitalModeCommands::SetQslQueued() {
    if (main_.NewQSOPanel && main_.NewQSOPanel->cbQSLSent.count() > 2)
        main_.NewQSOPanel->cbQSLSent.setCurrentIndex(2);
}

TCWtype* DigitalModeCommands::Keyer() {
    return station_ ? &station_->Keyer() : nullptr;
}

void DigitalModeCommands::SetStationPtt(bool on) {
    if (station_)
        station_->SetPtt(on);
}

void DigitalModeCommands::SetKeyLine(bool down) {
    if (station_)
        station_->Ptt().SetKey(down);
}

void DigitalModeCommands::SendOutsideMessage(const QByteArray& line) {
    if (BroadcastOutside)
        BroadcastOutside(line);
}
