// One frame of the world map panel with the shipped land outlines, the grey
// line, the home station, the DX and the path between them, at the size of a
// large map window. "aim ratio" is the time of a frame against the 16 ms of one
// screen refresh: below 1 the map keeps up.
// A frame of the shown map (a new DX, the grey line moving on) reuses the
// drawn land; the first frame after the globe's centre or the panel's size
// changes draws the land again.
#include "cluster/CoastlineSet.h"
#include "cluster/WorldMapWidget.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr double kAimSeconds = 0.016;
const QSize kSize(900, 600);
const GeoPosition kMoscow{55.75, 37.62};
const GeoPosition kTokyo{35.68, 139.69};

enum class Change { Dx, Centre, Size };

void RenderFrames(benchmark::State& state, bool spherical, double scale, Change change) {
    WorldMapWidget map;
    map.resize(kSize);
    map.SetSpherical(spherical);
    map.SetScaleFactor(scale);
    map.SetHome(kMoscow);
    map.SetDayNightShadow(true);
    // A spotter as the second station: two lines and two labels in every frame.
    map.SetSecond(GeoPosition{39.2, -76.7}, QStringLiteral("W3LPL"));
    QDateTime moment(QDate(2024, 12, 21), QTime(6, 0), Qt::UTC);
    map.SetClock([&moment] { return moment; });
    const QSize wider = kSize + QSize(1, 0);
    QImage image(wider, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        map.Render(painter, kSize); // the map as shown before the first change
    }
    bool other = false;
    for (auto _ : state) {
        other = !other;
        moment = moment.addSecs(60);
        if (change == Change::Dx)
            map.SetDx(other ? GeoPosition{-33.87, 151.21} : GeoPosition{40.71, -74.01},
                      other ? QStringLiteral("VK2ABC") : QStringLiteral("W2XYZ"));
        else if (change == Change::Centre)
            map.SetHome(other ? kTokyo : kMoscow);
        QPainter painter(&image);
        map.Render(painter, change == Change::Size && other ? wider : kSize);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["aim ratio"] = benchmark::Counter(
        double(state.iterations()) * kAimSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["points"] = double(CoastlineSet::Shipped().PointCount());
}

void BM_MapFrameGlobe(benchmark::State& state) {
    RenderFrames(state, true, 0.0, Change::Dx);
}
void BM_MapFrameGlobeZoomed(benchmark::State& state) {
    RenderFrames(state, true, 4e-6, Change::Dx);
}
void BM_MapFrameFlat(benchmark::State& state) {
    RenderFrames(state, false, 0.0, Change::Dx);
}
void BM_MapFrameNewCentreGlobe(benchmark::State& state) {
    RenderFrames(state, true, 0.0, Change::Centre);
}
void BM_MapFrameNewCentreGlobeZoomed(benchmark::State& state) {
    RenderFrames(state, true, 4e-6, Change::Centre);
}
void BM_MapFrameNewSizeFlat(benchmark::State& state) {
    RenderFrames(state, false, 0.0, Change::Size);
}

} // namespace

BENCHMARK(BM_MapFrameGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameGlobeZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameNewCentreGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameNewCentreGlobeZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameNewSizeFlat)->Unit(benchmark::kMillisecond);
