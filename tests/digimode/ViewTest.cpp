/*
 * Draws made-up spectra into the waterfall picture and reads back pixels, frequencies and scale
 * texts, so the mapping between Hz and x can be checked without a sound card. A spectrum line goes
 * in through DrawFFT together with the bin width and the centre carrier, and the lookups that
 * follow are judged against that drawing. The last test sends real mouse events through the
 * widget, fed by a scripted engine, to check the signals built on the same mapping.
 */
#include "digimode/ScriptedEngine.h"
#include "digimode/TXMMVView.h"
#include "digimode/ViewPicture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr double kBin = 11025.0 / 2048;

std::vector<float> LineWithSignalAt(double hz, float level = 30.0f)
{
    // The peak lands in the nearest bin: 1000 Hz / 5.383 = 185.8, so bin 186. The 1024 bins reach
    // about 5512 Hz; a higher hz would index past the end.
    std::vector<float> db(1024, -40.0f);
    db[size_t(std::lround(hz / kBin))] = level;
    return db;
}

TEST(ViewPicture, PlacesSpansAndScales)
{
    ViewPicture view;
    view.Resize(QSize(500, 50));
    struct Case {
        int span;
        int centre;
        int x;
        double hz;
    };
    // 3000 Hz starts at 0; narrower spans centre on channel 0's carrier.
    const Case cases[] = {{3000, 1500, 250, 1500}, {3000, 800, 0, 0}, {500, 1000, 0, 750}, {1000, 1000, 500, 1500},
                          {2000, 300, 0, 0}};
    for (const Case& c : cases) {
        view.wWidthFreq = c.span;
        view.DrawFFT(LineWithSignalAt(1000), kBin, c.centre, {});
        EXPECT_DOUBLE_EQ(view.FrequencyAt(c.x), c.hz) << c.span << " " << c.centre;
    }
    view.wWidthFreq = 3000;
    // With no dial frequency the scale shows audio Hz. With one it shows kHz on the air: 14070000
    // + 1500 gives 14071.50, and in LSB 7040000 - 1500 gives 7038.50.
    view.DrawFFT(LineWithSignalAt(1000), kBin, 1000, {});
    EXPECT_EQ(view.ScaleText(1500), QStringLiteral("1500"));
    view.dwFreqHz = 14070000;
    EXPECT_EQ(view.ScaleText(1500), QStringLiteral("14071.50"));
    view.bLSB = true;
    view.dwFreqHz = 7040000;
    EXPECT_EQ(view.ScaleText(1500), QStringLiteral("7038.50"));
}

TEST(ViewPicture, WaterfallShowsTheSignalInThePaletteOnTheNewestLine)
{
    ViewPicture view;
    view.Resize(QSize(600, 10));
    view.ResetView();
    view.DrawFFT(LineWithSignalAt(1500), kBin, 1500, {});
    view.DrawFFT(LineWithSignalAt(500), kBin, 1500, {});
    // Newest line on top, the older one moved down.
    EXPECT_EQ(view.Image().pixelColor(100, 0), QColor(255, 0, 0));
    EXPECT_EQ(view.Image().pixelColor(300, 1), QColor(255, 0, 0));
    EXPECT_EQ(view.Image().pixelColor(300, 0), QColor(0, 0, 0));
    // A larger noise range draws the same signal lower in the palette.
    view.wWaterNoiseH = 200;
    view.DrawFFT(LineWithSignalAt(1500), kBin, 1500, {});
    EXPECT_NE(view.Image().pixelColor(300, 0), QColor(255, 0, 0));
}

TEST(ViewPicture, FindsNotchesAndChannelsUnderThePointer)
{
    ViewPicture view;
    // At 10 Hz a pixel, x 251 means 2510 Hz and still finds the notch at 2500. Results count from
    // 1, and 0 means nothing is there.
    view.Resize(QSize(300, 20));
    ViewMarks marks;
    marks.channelCarriers = {1000, 0, 2000};
    marks.notches = {1500, 2500};
    view.DrawFFT(LineWithSignalAt(1000), kBin, 1000, marks);
    EXPECT_EQ(view.NotchAt(150, marks), 1);
    EXPECT_EQ(view.NotchAt(251, marks), 2);
    EXPECT_EQ(view.NotchAt(200, marks), 0);
    EXPECT_EQ(view.ChannelAt(99, marks), 1);
    EXPECT_EQ(view.ChannelAt(200, marks), 3);
    // A switched-off channel is not there.
    EXPECT_EQ(view.ChannelAt(0, marks), 0);
}

TEST(TXMMVView, ReportsTheFrequencyAndTheNotchUnderTheMouse)
{
    ScriptedEngine engine;
    engine.SetNotch(1500);
    engine.ScriptSpectrum(LineWithSignalAt(1000));
    // The scripted spectrum arrives later, so the view must not draw before it is there.
    QTRY_VERIFY(!engine.SpectrumDb().empty());
    TXMMVView view;
    view.resize(300, 60);
    view.show();
    view.DrawFFT(engine);
    QSignalSpy right(&view, &TXMMVView::OnRMouseDown);
    QSignalSpy left(&view, &TXMMVView::OnLMouseDown);
    QTest::mouseMove(&view, QPoint(150, 30));
    EXPECT_EQ(view.wMouseNotch(), 1);
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(150, 30));
    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(right.at(0).at(0).toInt(), 1500);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(175, 30));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0).at(0).toInt(), 1750);
    EXPECT_EQ(view.wMouseNotch(), 0);
    EXPECT_EQ(view.wMouseChannel(), 1);
}

} // namespace
