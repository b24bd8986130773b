#include "digimode/window/WaterfallSide.h"

#include "data/TAdm.h"
#include "digimode/MmvariEngine.h"
#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/EngineSettings.h"
#include "digimode/window/TFrequencyDisplay.h"
#include "digimode/window/TfmDrawWave.h"
#include "digimode/window/TfmMMVariWaterfal.h"
#include "widgets/FormStorage.h"

WaterfallSide::WaterfallSide(DigitalWindowFrame& window)
    : QObject(&window), window_(window), frequencyDisplay_(std::make_unique<TFrequencyDisplay>(&window)) {
    DefaultWaterFall1.setObjectName(QStringLiteral("DefaultWaterFall1"));
    SetupWaterfall1.setObjectName(QStringLiteral("SetupWaterfall1"));
    // The palette commands head the View menu's "WaterFall" submenu.
    QMenu& waterfallMenu = WaterfallMenu();
    QAction* first = waterfallMenu.actions().value(0);
    waterfallMenu.insertAction(first, &DefaultWaterFall1);
    waterfallMenu.insertAction(first, &SetupWaterfall1);
    connect(&DefaultWaterFall1, &QAction::triggered, this, [this] { SetDefaultPalette(); });
    connect(&SetupWaterfall1, &QAction::triggered, this, [this] { ShowWaterfallSetup(); });

    ShowFreqMonitorAction.setObjectName(QStringLiteral("Showfreqmonitor1"));
    connect(&ShowFreqMonitorAction, &QAction::triggered, this, [this] { ShowFreqMonitor(); });
    window_.XMMVView0PopupMenu.addAction(&ShowFreqMonitorAction);

    // The keying envelope is a developer's tool.
    Button15.setObjectName(QStringLiteral("Button15"));
    Button15.setToolTip(QStringLiteral("Keying envelope"));
    Button15.setVisible(Adm() && Adm()->DeveloperMode);
    connect(&Button15, &QAction::triggered, this, [this] { ShowKeyingWave(); });
    window_.ToolBar1.addAction(&Button15);

    connect(&window_.Engine(), &MmvariEngine::OnDrawWave, this, [this] {
        if (drawWave_ && !drawWave_->FBusy)
            drawWave_->ShowWave(window_.Engine().WaveSamples());
    });

    connect(frequencyDisplay_.get(), &TFrequencyDisplay::FrequencyChanged, this,
            [this](int dialHz, bool lsb) {
                ViewPicture& picture = window_.XMMVView0.Picture();
                picture.bLSB = lsb;
                picture.dwFreqHz = dialHz;
                window_.XMMVView0.ResetView();
                window_.ShowSignalFrequency(window_.Engine().ChannelRxCarrier(0));
            });
    connect(&window_, &DigitalWindowFrame::Closed, this, &WaterfallSide::Closing);
    window_.Host().Storage().RestoreGeometry(*frequencyDisplay_);
    connect(frequencyDisplay_.get(), &TFrequencyDisplay::BandChosen, this,
            [this](const QString& band) { window_.Host().SetBand(band); });
}

WaterfallSide::~WaterfallSide() = default;

QMenu& WaterfallSide::WaterfallMenu() {
    for (QAction* item : window_.View1.actions()) {
        if (item->menu() && item->menu()->title() == WaterFall1.title())
            return *item->menu();
    }
    WaterFall1.setObjectName(QStringLiteral("WaterFall1"));
    window_.View1.addMenu(&WaterFall1);
    return WaterFall1;
}

void WaterfallSide::SetDefaultPalette() {
    window_.XMMVView0.Picture().Palette.SetDefault();
    window_.XMMVView0.ResetView();
}

TfmMMVariWaterfal* WaterfallSide::ShowWaterfallSetup() {
    FormStorage& storage = window_.Host().Storage();
    const EngineSettings settings(storage, window_.Host().MainIni());
    TfmMMVariWaterfal* dialog = TfmMMVariWaterfal::ShowWaterfallSetup(
        window_.XMMVView0, [settings](WaterfallPalette& palette) { settings.RestorePalette(palette); },
        &window_);
    storage.RestoreGeometry(*dialog);
    connect(dialog, &QDialog::finished, this, [&storage, dialog] { storage.SaveGeometry(*dialog); });
    return dialog;
}

void WaterfallSide::ShowFreqMonitor() {
    if (frequencyDisplay_->isVisible()) {
        window_.Host().Storage().SaveGeometry(*frequencyDisplay_);
        frequencyDisplay_->close();
        return;
    }
    frequencyDisplay_->show();
    const int dialHz = window_.XMMVView0.Picture().dwFreqHz;
    if (dialHz > 0)
        frequencyDisplay_->SetFrequency(dialHz / 10);
}

void WaterfallSide::ShowKeyingWave() {
    if (!drawWave_)
        drawWave_ = new TfmDrawWave(envelope_, &window_);
    drawWave_->show();
    drawWave_->raise();
}

void WaterfallSide::Closing() {
    if (frequencyDisplay_->isVisible())
        window_.Host().Storage().SaveGeometry(*frequencyDisplay_);
    frequencyDisplay_->hide();
    frequencyDisplay_->close();
    if (drawWave_) {
        drawWave_->FBusy = true;
        drawWave_->close();
    }
}
