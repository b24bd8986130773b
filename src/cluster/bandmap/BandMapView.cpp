#include "cluster/bandmap/BandMapView.h"

#include "cluster/bandmap/BandMapBands.h"

#include <algorithm>
#include <cmath>

BandMapView::BandMapView()
    : low_(BandMapBands::DefaultLowKhz), high_(BandMapBands::DefaultHighKhz),
      drawingHeight_((high_ - low_) * pixelsPerKhz_ + Margin), scroll_(drawingHeight_), saved_(scroll_) {}

void BandMapView::Measure(int zoom) {
    const int span = std::max(high_ - low_, 1);
    pixelsPerKhz_ = std::max(int(std::nearbyint(double(imageHeight_) / span)), 2) + zoom;
    drawingHeight_ = std::max(imageHeight_, span * pixelsPerKhz_) + Margin;
}

int BandMapView::Clamped(int offset) const {
    return std::clamp(offset, 0, std::max(drawingHeight_ - imageHeight_, 0));
}

void BandMapView::ShowBand(int lowKhz, int highKhz, int zoom) {
    low_ = lowKhz;
    high_ = highKhz;
    dragFrom_ = 0;
    Measure(zoom);
    scroll_ = saved_ = Clamped(drawingHeight_ - imageHeight_);
}

void BandMapView::Resize(int imageHeight, int zoom) {
    // What lies below the window stays below it: a low end in view stays in
    // view, also when the new height gives the band more pixels per kHz.
    const int belowWindow = std::max(drawingHeight_ - imageHeight_ - saved_, 0);
    imageHeight_ = std::max(imageHeight, 0);
    Measure(zoom);
    scroll_ = saved_ = Clamped(drawingHeight_ - imageHeight_ - belowWindow);
}

void BandMapView::Wheel(bool awayFromUser) {
    scroll_ = saved_ = Clamped(scroll_ + (awayFromUser ? WheelStep : -WheelStep));
}

int BandMapView::YOfKhz(double khz) const {
    return Bottom() - (int(std::nearbyint(khz)) - low_) * pixelsPerKhz_;
}

int BandMapView::KhzAt(int y) const {
    const double khz = double(drawingHeight_ - Margin - y - scroll_ + 11) / pixelsPerKhz_ + low_;
    return int(std::trunc(khz));
}

int BandMapView::RigMarkerY(int rigHz, int workingHz) const {
    if (rigHz == 0)
        return Bottom() - 11;
    return YOfKhz(std::nearbyint(workingHz / 1000.0)) - 11;
}
