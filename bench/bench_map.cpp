// One frame of the world map panel with the shipped land outlines, the grey
// line, the home station, the DX and the path between them: frames per second
// for the globe and the flat map at the size of a large map window.
#include "cluster/CoastlineSet.h"
#include "cluster/WorldMapWidget.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void RenderFrames(benchmark::State& state, bool spherical, double scale) {
    const QSize size(900, 600);
    WorldMapWidget map;
    map.resize(size);
    map.SetSpherical(spherical);
    map.SetScaleFactor(scale);
    map.SetHome({55.75, 37.62});
    map.SetDx(GeoPosition{-33.87, 151.21}, QStringLiteral("VK2ABC"));
    map.SetDayNightShadow(true);
    const QDateTime moment(QDate(2024, 12, 21), QTime(6, 0), Qt::UTC);
    map.SetClock([moment] { return moment; });
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        map.Render(painter, size);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["points"] = double(CoastlineSet::Shipped().PointCount());
}

void BM_MapFrameGlobe(benchmark::State& state) {
    RenderFrames(state, true, 0.0);
}
void BM_MapFrameGlobeZoomed(benchmark::State& state) {
    RenderFrames(state, true, 4e-6);
}
void BM_MapFrameFlat(benchmark::State& state) {
    RenderFrames(state, false, 0.0);
}

} // namespace

BENCHMARK(BM_MapFrameGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameGlobeZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameFlat)->Unit(benchmark::kMillisecond);
