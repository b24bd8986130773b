/*
 * Turns one line of dB values at a time into pixels: DrawFFT chooses the frequency span and the
 * noise floor, draws a waterfall row or a curve, and puts the marks on top. The span it leaves in
 * fromHz_ and spanHz_ also serves the conversions and hit tests, which therefore answer for the
 * line drawn last.
 */
#include "digimode/ViewPicture.h"

#include "digimode/dsp/SpectrumAnalyzer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A mark counts as under the pointer within this many pixels.
constexpr int kHitPixels = 4;

// The strongest bin whose centre falls within [fromHz, toHz); the nearest
// bin when none does, so a column narrower than a bin still shows it.
float PeakIn(const std::vector<float>& db, double binHz, double fromHz, double toHz, float outside)
{
    const long first = std::lround(fromHz / binHz);
    // The end is exclusive, so neighbouring columns share no bin unless they are narrower than
    // one. With 10 Hz bins, 100 to 130 Hz reads bins 10 to 12, and 101 to 103 Hz reads bin 10.
    const long last = std::max(first, std::lround(toHz / binHz) - 1);
    float peak = outside;
    bool any = false;
    for (long k = std::max(0L, first); k <= last && k < long(db.size()); ++k) {
        peak = any ? std::max(peak, db[size_t(k)]) : db[size_t(k)];
        any = true;
    }
    return peak;
}

} // namespace

void ViewPicture::Resize(QSize size)
{
    if (size.isEmpty() || size == image_.size())
        return;
    image_ = QImage(size, QImage::Format_RGB32);
    ResetView();
}

void ViewPicture::ResetView()
{
    image_.fill(ColorRefToColor(Palette.WaterColor[0]));
    waterfall_ = image_.copy();
    // The next line then sets the floor directly instead of creeping up from an old value.
    haveFloor_ = false;
}

double ViewPicture::FrequencyAt(int x) const
{
    return fromHz_ + spanHz_ * x / std::max(1, image_.width());
}

int ViewPicture::XAt(double audioHz) const
{
    return int(std::lround((audioHz - fromHz_) * image_.width() / spanHz_));
}

int ViewPicture::NotchAt(int x, const ViewMarks& marks) const
{
    for (size_t i = 0; i < marks.notches.size(); ++i)
        if (std::abs(XAt(marks.notches[i]) - x) <= kHitPixels)
            return int(i) + 1;
    return 0;
}

int ViewPicture::ChannelAt(int x, const ViewMarks& marks) const
{
    for (size_t ch = 0; ch < marks.channelCarriers.size(); ++ch)
        if (marks.channelCarriers[ch] > 0 && std::abs(XAt(marks.channelCarriers[ch]) - x) <= kHitPixels)
            return int(ch) + 1;
    return 0;
}

QString ViewPicture::ScaleText(double audioHz) const
{
    if (dwFreqHz == 0)
        return QString::number(std::lround(audioHz));
    // With a dial of 14070000 Hz, 1500 Hz of audio reads 14071.50, or 14068.50 on lower side band.
    const double rf = bLSB ? dwFreqHz - audioHz : dwFreqHz + audioHz;
    return QString::number(rf / 1000.0, 'f', 2);
}

int ViewPicture::Level(float db, double floorDb) const
{
    const double range = std::max(1, wWaterNoiseH);
    // With a range of 65 dB, a value 32.5 dB above the floor gives 127; values below the floor
    // give 0.
    return std::clamp(int((db - floorDb) * 255 / range), 0, 255);
}

void ViewPicture::DrawFFT(const std::vector<float>& db, double binHz, int centreHz, const ViewMarks& marks)
{
    if (db.empty() || binHz <= 0 || image_.isNull())
        return;
    const int span = wType == Afc ? std::max(100, 4 * marks.afcWidth) : std::clamp(wWidthFreq, 500, 3000);
    spanHz_ = span;
    // A 500 Hz span around 1000 Hz starts at 750; around 100 Hz it starts at 0, and the carrier is
    // off centre.
    fromHz_ = span >= 3000 ? 0 : std::max(0.0, centreHz - span / 2.0);
    const double lineFloor = SpectrumReading::NoiseFloor(db, binHz, fromHz_, fromHz_ + spanHz_);
    if (!haveFloor_ || bWaterAGC)
        slowFloor_ = lineFloor;
    else
        slowFloor_ += 0.02 * (lineFloor - slowFloor_);
    haveFloor_ = true;
    if (wType == Waterfall)
        DrawWaterfallLine(db, binHz, slowFloor_);
    else
        DrawSpectrum(db, binHz, slowFloor_);
    DrawMarks(marks);
}

void ViewPicture::DrawWaterfallLine(const std::vector<float>& db, double binHz, double floorDb)
{
    if (waterfall_.size() != image_.size())
        waterfall_ = image_.copy();
    // Newest line on top: the picture moves down one row.
    const int rowBytes = int(waterfall_.bytesPerLine());
    // Goes from the bottom up, so each row is copied before it is overwritten; the other way would
    // repeat the top row throughout.
    for (int y = waterfall_.height() - 1; y > 0; --y)
        std::memcpy(waterfall_.scanLine(y), waterfall_.scanLine(y - 1), size_t(rowBytes));
    const int width = waterfall_.width();
    for (int x = 0; x < width; ++x) {
        const float value = PeakIn(db, binHz, FrequencyAt(x), FrequencyAt(x + 1), float(floorDb));
        waterfall_.setPixelColor(x, 0, Palette.ColourOf(Level(value, floorDb)));
    }
    // Marks are drawn on this copy, so they don't scroll down with the history.
    image_ = waterfall_.copy();
}

void ViewPicture::DrawSpectrum(const std::vector<float>& db, double binHz, double floorDb)
{
    image_.fill(ColorRefToColor(Palette.WaterColor[0]));
    QPainter p(&image_);
    p.setPen(ColorRefToColor(Palette.WaterColor[6]));
    const int height = image_.height();
    int lastY = height;
    for (int x = 0; x < image_.width(); ++x) {
        const float value = PeakIn(db, binHz, FrequencyAt(x), FrequencyAt(x + 1), float(floorDb));
        // Level 0 lies on the bottom row and 255 on the top; at height 120, level 127 gives row
        // 60.
        const int y = height - 1 - Level(value, floorDb) * (height - 1) / 255;
        if (x > 0)
            p.drawLine(x - 1, lastY, x, y);
        lastY = y;
    }
}

void ViewPicture::DrawMarks(const ViewMarks& marks)
{
    QPainter p(&image_);
    const int height = image_.height();
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    for (size_t ch = 0; ch < marks.channelCarriers.size(); ++ch)
        if (marks.channelCarriers[ch] > 0)
            p.drawLine(XAt(marks.channelCarriers[ch]), 0, XAt(marks.channelCarriers[ch]), ch == 0 ? height : height / 4);
    if (marks.txCarrier > 0) {
        p.setPen(QPen(Qt::red, 1));
        p.drawLine(XAt(marks.txCarrier), 0, XAt(marks.txCarrier), height / 6);
    }
    p.setPen(QPen(Qt::magenta, 1));
    for (int n : marks.notches)
        p.drawLine(XAt(n), 0, XAt(n), height);
    if (wCursorFreq > 0) {
        p.setPen(QPen(Qt::yellow, 1));
        p.drawLine(XAt(wCursorFreq), 0, XAt(wCursorFreq), height);
    }
    p.setPen(Qt::white);
    const int line = p.fontMetrics().height();
    for (size_t i = 0; i < ViewText.size(); ++i)
        if (!ViewText[i].isEmpty())
            p.drawText(4, int(i + 1) * line, ViewText[i]);
}
