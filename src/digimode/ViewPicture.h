#pragma once

#include "digimode/WaterfallPalette.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

// What a picture marks besides the spectrum: the receive channels, the
// transmit carrier and the notches, all in audio Hz.
struct ViewMarks {
    std::vector<int> channelCarriers; // index = channel; 0 for a channel switched off
    int txCarrier = 0;
    std::vector<int> notches;
    // Channel 0's half width, for the AFC picture.
    int afcWidth = 50;
};

// The picture of a waterfall, spectrum or AFC view, drawn into a QImage
// without widgets. Levels: the noise floor of a line is drawn at level 0 and
// wWaterNoiseH dB above it at 255, then through the palette. With AGC each
// line measures its own floor; without, the floor follows slowly, so fading
// shows. The scale shows audio Hz, or with a dial frequency the radio
// frequency (dial - audio on lower side band, dial + audio otherwise).
class ViewPicture {
public:
    enum Type { Spectrum = 0, Waterfall = 1, Afc = 3 };

    int dwFreqHz = 0;
    bool bLSB = false;
    int wWidthFreq = 3000;
    bool bWaterAGC = true;
    int wType = Waterfall;
    int wWaterNoiseH = 65;
    int wCursorFreq = 0;
    WaterfallPalette Palette;
    // Lines of text over the picture (index 0 on top).
    std::array<QString, 4> ViewText;

    void Resize(QSize size);
    void ResetView();
    const QImage& Image() const { return image_; }

    // A new spectrum line: dB per bin from 0 Hz, bins binHz apart. centreHz
    // places a narrow span (channel 0's carrier); 3000 Hz spans start at 0.
    void DrawFFT(const std::vector<float>& db, double binHz, int centreHz, const ViewMarks& marks);

    // The audio frequency at a pixel column, and back.
    double FrequencyAt(int x) const;
    int XAt(double audioHz) const;
    // The 1-based notch or channel within a few pixels of x; 0 for none.
    int NotchAt(int x, const ViewMarks& marks) const;
    int ChannelAt(int x, const ViewMarks& marks) const;
    // The scale's text for an audio frequency: Hz, or kHz of the radio frequency.
    QString ScaleText(double audioHz) const;

private:
    int Level(float db, double floorDb) const;
    void DrawWaterfallLine(const std::vector<float>& db, double binHz, double floorDb);
    void DrawSpectrum(const std::vector<float>& db, double binHz, double floorDb);
    void DrawMarks(const ViewMarks& marks);

    QImage image_{QSize(600, 120), QImage::Format_RGB32};
    double fromHz_ = 0;
    double spanHz_ = 3000;
    double slowFloor_ = 0;
    bool haveFloor_ = false;
    // The waterfall's own lines, without marks; the image adds them.
    QImage waterfall_;
};
