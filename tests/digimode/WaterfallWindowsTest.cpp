/*
 * Exercises the windows around the waterfall through their real widgets: the palette dialog, the
 * frequency display and the keying wave window. The palette tests share a fixture that writes a
 * known palette to the settings, and they compare what the dialog leaves in the view with that
 * palette or with the slider values. The frequency display is driven by clicks, wheel and close,
 * and is judged by its digits and signals. The keying tests first check the envelope arithmetic on
 * plain sample vectors, then the window that draws its result.
 */
#include "TestEnvironment.h"

#include "core/FrequencyConversion.h"
#include "data/settings/TIni.h"
#include "digimode/TXMMVView.h"
#include "digimode/WaterfallPalette.h"
#include "digimode/window/KeyingEnvelope.h"
#include "digimode/window/TFrequencyDisplay.h"
#include "digimode/window/TfmDrawWave.h"
#include "digimode/window/TfmMMVariWaterfal.h"
#include "digimode/window/EngineSettings.h"
#include "widgets/FormStorage.h"

#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Compares the whole colour array, including the entries the fixture does not write to the
// settings, so a restore that disturbs those is noticed too.
bool SamePalette(const WaterfallPalette& a, const WaterfallPalette& b)
{
    return a.WaterLevel == b.WaterLevel && a.WaterColor == b.WaterColor;
}

class WaterfallSetup : public ::testing::Test {
protected:
    // Members are built in this order, and settings takes storage and mainIni, so it has to stay
    // below both.
    TestEnvironment env;
    TIni mainIni;
    FormStorage storage;
    EngineSettings settings{storage, mainIni};
    TXMMVView view;
    WaterfallPalette saved;

    WaterfallSetup()
    {
        // These values differ from the defaults, so a palette that was restored cannot be mistaken
        // for one that was merely reset.
        saved.WaterLevel = {5, 50, 100, 150, 200, 250};
        saved.WaterColor[1] = 0x123456;
        saved.WaterColor[9] = 0x00FF00;
        for (int i = 0; i < 6; ++i)
            mainIni.WriteInteger(QStringLiteral("fmMMvari"), QStringLiteral("SwWaterLevel%1").arg(i), saved.WaterLevel[size_t(i)]);
        // Colours 2 to 5 have no key here; they have to come through a restore unchanged for the
        // comparison with saved to hold.
        for (const int i : {1, 6, 7, 8, 9, 10, 11})
            mainIni.WriteInteger(QStringLiteral("fmMMvari"), QStringLiteral("ColorWater%1").arg(i), saved.WaterColor[size_t(i)]);
    }
};

TEST_F(WaterfallSetup, DefaultPaletteAndTheStoredOne)
{
    WaterfallPalette palette;
    palette.WaterLevel = {1, 2, 3, 4, 5, 6};
    palette.SetDefault();
    const std::array<int, 6> levels{10, 60, 134, 192, 220, 240};
    EXPECT_EQ(palette.WaterLevel, levels);
    // Colours are integers with blue in the high byte and red in the low one: 16711680 is
    // 0xFF0000, pure blue, and 255 is pure red.
    const int colours[][2] = {{1, 16711680}, {6, 16776960}, {7, 65535}, {8, 33023}, {9, 255}, {10, 255}, {11, 255}};
    for (const auto& c : colours)
        EXPECT_EQ(palette.WaterColor[size_t(c[0])], c[1]) << c[0];

    settings.RestorePalette(palette);
    EXPECT_TRUE(SamePalette(palette, saved));
}

// Cancel puts back the palette of the settings file, even after the default
// palette was chosen before the dialog opened; OK keeps what the sliders made.
TEST_F(WaterfallSetup, CancelRestoresTheStoredPaletteOkKeepsTheSliders)
{
    for (const bool ok : {false, true}) {
        view.Picture().Palette.SetDefault();
        TfmMMVariWaterfal* dialog = TfmMMVariWaterfal::ShowWaterfallSetup(
            view, [this](WaterfallPalette& palette) { settings.RestorePalette(palette); }, nullptr);
        // The dialog destroys itself some time after the click on OK or Cancel. The guarded
        // pointer turns null then, which is what the wait below looks for.
        QPointer<TfmMMVariWaterfal> alive(dialog);
        // 134 is the default for this level while the settings hold 100, so the sliders start from
        // the palette the view has now, not from the stored one.
        EXPECT_EQ(dialog->RxSlider[2].value(), 134);
        dialog->RxSlider[2].setValue(99);
        EXPECT_EQ(view.Picture().Palette.WaterLevel[2], 99);
        // Slider colour 6 is palette colour 11, an offset of 5. The colour is read back after
        // another slider has moved, so that move must not undo it.
        dialog->SetSliderColour(6, 0x0000FF);
        dialog->RxSlider[0].setValue(11);
        EXPECT_EQ(view.Picture().Palette.WaterColor[11], 0x0000FF);
        (ok ? dialog->OKBtn : dialog->CancelBtn).click();
        QTRY_VERIFY(alive.isNull());
        if (ok) {
            EXPECT_EQ(view.Picture().Palette.WaterLevel[2], 99);
            EXPECT_EQ(view.Picture().Palette.WaterLevel[0], 11);
        } else {
            EXPECT_TRUE(SamePalette(view.Picture().Palette, saved));
        }
    }
}

TEST_F(WaterfallSetup, RightClickPicksASliderColourAndNoiseAppliesOnRelease)
{
    TfmMMVariWaterfal dialog(view);
    dialog.show();
    // The press must return with the colour dialog open and not wait for an answer, or the lines
    // that answer it would never run.
    QTest::mousePress(&dialog.RxSlider[3], Qt::RightButton);
    ASSERT_NE(dialog.ColourDialog(), nullptr);
    dialog.ColourDialog()->setCurrentColor(QColor(0, 128, 255));
    dialog.ColourDialog()->accept();
    // Slider 3 sets colour 8, again 5 higher. Red 0, green 128, blue 255 becomes 0xFF8000 because
    // blue takes the high byte.
    EXPECT_EQ(view.Picture().Palette.WaterColor[8], 0xFF8000);

    dialog.WaterNoiseH.setValue(40);
    EXPECT_EQ(dialog.WaterNoiseHLabel.text(), QStringLiteral("Waterfall noise = 40 db"));
    // While the slider moves, only the label follows; the picture keeps its 65 until the mouse
    // button is released.
    EXPECT_EQ(view.Picture().wWaterNoiseH, 65);
    QTest::mouseRelease(&dialog.WaterNoiseH, Qt::LeftButton);
    EXPECT_EQ(view.Picture().wWaterNoiseH, 40);
}

TEST(FrequencyMonitor, DigitsBandsAndClamp)
{
    TFrequencyDisplay monitor;
    monitor.show();
    QSignalSpy changes(&monitor, &TFrequencyDisplay::FrequencyChanged);
    // Joins the digit labels from left to right. Below 1000000 the leading label is blank, which
    // is why six characters are expected from seven positions.
    auto digits = [&] {
        QString text;
        for (const QLabel& image : monitor.Image)
            text += image.text();
        return text;
    };

    QTest::mouseClick(&monitor.Image[6], Qt::LeftButton);
    EXPECT_EQ(monitor.Dial().FFrequency, 1);
    EXPECT_EQ(digits(), QStringLiteral("000001"));
    // The dial counts in units of 10 Hz while the signal carries Hz, so 1 is reported as 10. The
    // flag is the side band, true for LSB.
    EXPECT_EQ(changes.last(), QVariantList({10, true}));
    QTest::mouseClick(&monitor.Image[6], Qt::RightButton);
    // One right click goes from 1 back to 0; the second would go below zero and is held there.
    QTest::mouseClick(&monitor.Image[6], Qt::RightButton);
    EXPECT_EQ(monitor.Dial().FFrequency, 0);

    struct Band {
        int button;
        int frequency;
        const char* digits;
        bool lsb;
    };
    // The side band changes between 7.037 MHz, which is LSB, and 10 MHz, which is not.
    const Band bands[] = {{4, 1407000, "1407000", false}, {2, 703700, "703700", true}, {0, 184200, "184200", true},
                          {3, 1000000, "1000000", false}, {9, 5000000, "5000000", false}};
    for (const Band& b : bands) {
        monitor.SpeedButton[size_t(b.button)].click();
        EXPECT_EQ(monitor.Dial().FFrequency, b.frequency);
        EXPECT_EQ(digits(), QString::fromLatin1(b.digits));
        EXPECT_EQ(changes.last(), QVariantList({b.frequency * 10, b.lsb}));
    }
    monitor.SetFrequency(8500000);
    // The first digit is worth 1000000, so the click asks for 9500000 and is cut to the upper
    // limit of 9000000.
    QTest::mouseClick(&monitor.Image[0], Qt::LeftButton);
    EXPECT_EQ(monitor.Dial().FFrequency, 9000000);
    monitor.SetFrequency(-5);
    EXPECT_EQ(monitor.Dial().FFrequency, 0);

    // The wheel over a digit steps it; elsewhere nothing happens.
    const QPoint onKhz = monitor.Image[4].mapTo(&monitor, QPoint(8, 10));
    QWheelEvent forward(onKhz, monitor.mapToGlobal(onKhz), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&monitor, &forward);
    // One wheel notch of 120 adds one to the digit at index 4, worth 100 units or 1 kHz.
    EXPECT_EQ(monitor.Dial().FFrequency, 100);
}

TEST(FrequencyMonitor, ClosingSetsTheBandFromTheMegahertz)
{
    struct Case {
        int frequency;
        const char* mhz;
    };
    const Case cases[] = {{1407000, "14"}, {184200, "1"}, {703700, "7"}};
    for (const Case& c : cases) {
        TFrequencyDisplay monitor;
        monitor.show();
        QSignalSpy bands(&monitor, &TFrequencyDisplay::BandChosen);
        // The button chooses 7 MHz, but the band reported on closing comes from the frequency set
        // afterwards: 1407000 / 100000 gives 14. Closing also clears the dial and releases the
        // button.
        monitor.SpeedButton[2].click();
        monitor.SetFrequency(c.frequency);
        monitor.close();
        ASSERT_EQ(bands.size(), 1) << c.mhz;
        EXPECT_EQ(bands.at(0).at(0).toString(), FrequencyToDigiBand(QString::fromLatin1(c.mhz)));
        EXPECT_EQ(monitor.Dial().FFrequency, 0);
        EXPECT_FALSE(monitor.SpeedButton[2].isChecked());
    }
    EXPECT_EQ(FrequencyToDigiBand(QStringLiteral("14")), QStringLiteral("14"));

    // Closed at zero with no button pressed, the display announces no band.
    TFrequencyDisplay quiet;
    quiet.show();
    QSignalSpy bands(&quiet, &TFrequencyDisplay::BandChosen);
    quiet.close();
    EXPECT_TRUE(bands.isEmpty());
}

TEST(KeyingEnvelope, MoreThanEightyLoudMarksOfAWindowAreRaised)
{
    struct Case {
        int loud; // loud samples at the start of the first window
        int level;
    };
    // The limit is strict: 81 loud samples raise the window to 20000, while exactly 80 leave it at
    // 0.
    const Case cases[] = {{81, 20000}, {80, 0}, {160, 20000}, {0, 0}};
    for (const Case& c : cases) {
        KeyingEnvelope envelope;
        std::vector<int> samples(KeyingEnvelope::WaveSampleCount, 0);
        // Alternating signs show that loudness goes by magnitude.
        for (int i = 0; i < c.loud; ++i)
            samples[size_t(i)] = i % 2 ? 300 : -300;
        samples.back() = 777;
        envelope.Shape(samples);
        // The next window, 80 marks on, redraws from sample 79.
        for (int i = 0; i < 79; ++i)
            ASSERT_EQ(samples[size_t(i)], c.level) << c.loud << " at " << i;
        // After the last full window the samples are drawn as they came.
        EXPECT_EQ(samples.back(), 777);
    }

    // A quiet 200 is no mark; the marks run on into the next wave.
    KeyingEnvelope envelope;
    std::vector<int> first(KeyingEnvelope::WaveSampleCount, 200);
    envelope.Shape(first);
    EXPECT_EQ(first[100], 0);
    // Marks are kept whether loud or not. Windows are 160 marks long and move by 80, so the last
    // one ends at sample 2479; the 80 marks kept and the 9 samples after it make 89.
    EXPECT_EQ(envelope.WaveMarkCount(), 89);
    std::vector<int> loud(KeyingEnvelope::WaveSampleCount, 5000);
    envelope.Shape(loud);
    // With 89 marks carried the windows of this wave end at 70, 150, ... 2470.
    EXPECT_EQ(loud[2470], 20000);
    EXPECT_EQ(loud[2471], 5000);

    const std::vector<QPoint> points = KeyingEnvelope::Points({0, 20000, -47000}, 2489 * 2, 154);
    // Zero is at half the height, 77. 20000 lies 33 pixels above it, and -47000 reaches the bottom
    // edge at 154. Two pixels separate neighbouring samples.
    EXPECT_EQ(points[1], QPoint(2, 77 - 33));
    EXPECT_EQ(points[2], QPoint(4, 154));
}

TEST(KeyingEnvelope, WindowRefusesTheFirstCloseWhileIdle)
{
    KeyingEnvelope envelope;
    QPointer<TfmDrawWave> window(new TfmDrawWave(envelope));
    window->show();
    // This first wave leaves no points; the window has to stop being busy before the next one is
    // drawn. Of 3000 samples, WaveSampleCount become points.
    window->ShowWave(std::vector<int>(3000, 5000));
    EXPECT_TRUE(window->WavePoints().empty());
    QTRY_VERIFY_WITH_TIMEOUT(!window->FBusy, 10000);
    window->ShowWave(std::vector<int>(3000, 5000));
    ASSERT_EQ(window->WavePoints().size(), size_t(KeyingEnvelope::WaveSampleCount));

    // The refused close sets FBusy, and with that set the second close goes through and the window
    // destroys itself.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->FBusy);
    EXPECT_TRUE(window->close());
    QTRY_VERIFY(window.isNull());
}

} // namespace
