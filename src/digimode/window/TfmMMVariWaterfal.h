#pragma once

#include <QColorDialog>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <array>
#include <functional>

class TXMMVView;
class WaterfallPalette;

// "Setup Waterfall": six level sliders and seven colours of the waterfall's
// palette, changed on the running waterfall as the sliders move (a right
// click on a slider picks its colour), and the noise level.
class TfmMMVariWaterfal : public QDialog {
    Q_OBJECT
public:
    explicit TfmMMVariWaterfal(TXMMVView& view, QWidget* parent = nullptr);
    ~TfmMMVariWaterfal() override;

    // Opens the dialog over the waterfall, window-modal, and returns at once.
    // Anything but OK puts back the palette stored in the settings file (the
    // one saved at the last close) through loadLastPalette; the noise level
    // stays as set.
    static TfmMMVariWaterfal* ShowWaterfallSetup(TXMMVView& view,
                                                 std::function<void(WaterfallPalette&)> loadLastPalette,
                                                 QWidget* parent);

    static constexpr int kSliders = 7;
    QGroupBox GroupBox7{QStringLiteral("WaterFall")};
    std::array<QSlider, kSliders> RxSlider;
    QSlider WaterNoiseH{Qt::Horizontal};
    QLabel WaterNoiseHLabel;
    QPushButton OKBtn{QStringLiteral("OK")};
    QPushButton CancelBtn{QStringLiteral("Cancel")};

    int SliderColour(int k) const { return colours_.at(size_t(k)); }
    void SetSliderColour(int k, int colorRef);
    // The colour dialog of the slider last clicked with the right button.
    QColorDialog* ColourDialog() const { return colourDialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyToWaterfall();
    void ShowNoiseLabel();
    void PickColour(int k);

    TXMMVView& view_;
    std::array<int, kSliders> colours_{};
    bool FReady = false;
    // Cleared by the dialog's own going, with no call into a window that may be going too.
    QPointer<QColorDialog> colourDialog_;
};
