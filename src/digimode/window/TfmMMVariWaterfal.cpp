#include "digimode/window/TfmMMVariWaterfal.h"

#include "digimode/TXMMVView.h"
#include "digimode/WaterfallPalette.h"
#include "widgets/ColorRef.h"
#include "widgets/EventFilterRemoval.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Slider 1 carries colour 1, sliders 2..7 colours 6..11.
constexpr int kSliderColourIndex[TfmMMVariWaterfal::kSliders] = {1, 6, 7, 8, 9, 10, 11};

} // namespace

TfmMMVariWaterfal::TfmMMVariWaterfal(TXMMVView& view, QWidget* parent) : QDialog(parent), view_(view) {
    setObjectName(QStringLiteral("fmMMVariWaterfal"));
    setWindowTitle(QStringLiteral("Setup Waterfall"));
    const WaterfallPalette& palette = view_.Picture().Palette;

    auto* sliders = new QHBoxLayout(&GroupBox7);
    for (int k = 0; k < kSliders; ++k) {
        QSlider& slider = RxSlider[size_t(k)];
        slider.setObjectName(QStringLiteral("RxSlider%1").arg(k + 1));
        slider.setOrientation(Qt::Vertical);
        slider.setRange(0, 254);
        slider.setSingleStep(1);
        slider.setMinimumHeight(160);
        slider.setValue(k < 6 ? palette.WaterLevel[size_t(k)] : 254);
        slider.installEventFilter(this);
        SetSliderColour(k, palette.WaterColor[size_t(kSliderColourIndex[k])]);
        sliders->addWidget(&slider);
        connect(&slider, &QSlider::valueChanged, this, [this] { ApplyToWaterfall(); });
    }
    GroupBox7.setAutoFillBackground(true);
    QPalette groupColours = GroupBox7.palette();
    groupColours.setColor(QPalette::Window, ColorFromColorRef(palette.WaterColor[0]));
    groupColours.setColor(QPalette::WindowText, Qt::white);
    GroupBox7.setPalette(groupColours);

    WaterNoiseH.setObjectName(QStringLiteral("WaterNoiseH"));
    WaterNoiseH.setRange(0, 100);
    WaterNoiseH.setSingleStep(5);
    WaterNoiseH.setPageStep(5);
    WaterNoiseH.setValue(view_.Picture().wWaterNoiseH);
    connect(&WaterNoiseH, &QSlider::valueChanged, this, [this] { ShowNoiseLabel(); });
    // The picture is rebuilt when the slider is let go, not on every step.
    WaterNoiseH.installEventFilter(this);

    OKBtn.setDefault(true);
    connect(&OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(&CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&OKBtn);
    buttons->addWidget(&CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&GroupBox7);
    layout->addWidget(&WaterNoiseHLabel);
    layout->addWidget(&WaterNoiseH);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FReady = true;
    ShowNoiseLabel();
}

TfmMMVariWaterfal::~TfmMMVariWaterfal() {
    RemoveEventFilters(*this);
}

TfmMMVariWaterfal*
TfmMMVariWaterfal::ShowWaterfallSetup(TXMMVView& view, std::function<void(WaterfallPalette&)> loadLastPalette,
                                      QWidget* parent) {
    auto* dialog = new TfmMMVariWaterfal(view, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, &view, [&view, loadLastPalette](int result) {
        if (result == QDialog::Accepted)
            return;
        loadLastPalette(view.Picture().Palette);
        view.ResetView();
    });
    dialog->open();
    return dialog;
}

void TfmMMVariWaterfal::SetSliderColour(int k, int colorRef) {
    colours_[size_t(k)] = colorRef;
    QPalette colours = RxSlider[size_t(k)].palette();
    const QColor colour = ColorFromColorRef(colorRef);
    colours.setColor(QPalette::Button, colour);
    colours.setColor(QPalette::Highlight, colour);
    RxSlider[size_t(k)].setPalette(colours);
}

void TfmMMVariWaterfal::ApplyToWaterfall() {
    if (!FReady)
        return;
    WaterfallPalette& palette = view_.Picture().Palette;
    for (int i = 0; i < 6; ++i)
        palette.WaterLevel[size_t(i)] = RxSlider[size_t(i)].value();
    for (int k = 0; k < kSliders; ++k)
        palette.WaterColor[size_t(kSliderColourIndex[k])] = colours_[size_t(k)];
    view_.ResetView();
}

void TfmMMVariWaterfal::ShowNoiseLabel() {
    WaterNoiseHLabel.setText(QStringLiteral("Waterfall noise = %1 db").arg(WaterNoiseH.value()));
}

void TfmMMVariWaterfal::PickColour(int k) {
    if (colourDialog_)
        colourDialog_->deleteLater();
    colourDialog_ = new QColorDialog(ColorFromColorRef(colours_[size_t(k)]), this);
    colourDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(colourDialog_, &QColorDialog::colorSelected, this, [this, k](const QColor& colour) {
        SetSliderColour(k, ColorRefFromColor(colour));
        ApplyToWaterfall();
    });
    colourDialog_->open();
}

bool TfmMMVariWaterfal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &WaterNoiseH && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && FReady) {
        view_.Picture().wWaterNoiseH = WaterNoiseH.value();
        view_.ResetView();
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (int k = 0; k < kSliders; ++k) {
            if (&RxSlider[size_t(k)] == watched) {
                PickColour(k);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
