#pragma once

#include "cluster/spots/SpotSlotStore.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <optional>
#include <vector>

class BandMapView;

// Colours and switches the band map draws with.
struct BandMapStyle {
    QColor Background = Qt::white; // the log grid's
    QColor Font = Qt::black;       // the grid font colour
    QColor NewCall = Qt::red;
    QColor NewCountry = Qt::blue;
    QColor NewOnBandOrMode = QColor(0, 128, 0);
    QColor QslNeeded = Qt::magenta;  // legend "QSL is needed"
    QColor NewInBandMap = Qt::green; // legend "A new country in BM"
    bool ShowStatusColor = true;     // call colours by worked status
    bool ShowQslInfo = true;
};

// Where a spot's label was drawn, for hit tests (drawing coordinates).
struct BandMapLabel {
    SpotSlotStore::Address Slot;
    int YTop = 0;
    int YBottom = 0;
};

// Draws the shown band of the slot store: the scale with its band-plan
// marker lines, then each spot at its kHz with a leader to its label, labels
// stacked upwards at least 14 pixels apart.
class BandMapPainter {
public:
    BandMapPainter();

    // Paints into drawing (sized by the caller: image width x drawing height).
    // Returns the labels in drawing order.
    std::vector<BandMapLabel> Paint(QImage& drawing, const SpotSlotStore& store, const BandMapView& view,
                                    const BandMapStyle& style) const;

    // The width the scale and the longest label take; a wider window shows
    // background beyond it.
    int ContentWidth() const;

    // The first label covering the drawing y.
    static std::optional<SpotSlotStore::Address> HitTest(const std::vector<BandMapLabel>& labels,
                                                         int drawingY);

    static constexpr int LabelStep = 14;

private:
    QFont font_;
};
