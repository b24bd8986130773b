// The range dialog's map: the newest station of each main prefix of a log of
// a million contacts with their points (aim: under 1 s, "aim ratio" below 1),
// and one frame of the world map with 400 labelled stations (aim: 30 ms).
#include "GridBenchLog.h"
#include "cluster/LabelledPointsLayer.h"
#include "cluster/WorkedRangePoints.h"
#include "cluster/WorldMapWidget.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/log/WorkedRangeStations.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_RangeStationsOfAMillionQsoLog(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the log is then built once, outside the timed loop.
    static GridBenchLog log(1'000'000);
    const TAdm& adm = *Adm();
    size_t points = 0;
    for (auto _ : state) {
        const std::vector<MapLabelPoint> built =
            WorkedRangePoints(WorkedRangeStations(adm.LogWorkQuery(), log.Table(), {}, {}),
                              [&adm](const QString& prefix, const QDate& date) -> std::optional<GeoPosition> {
                                  // The prefix lookup goes first and the general lookup runs only
                                  // if it fails; when neither finds a territory, the empty result
                                  // tells the caller there is no position.
                                  TFindTerritory territory;
                                  if (adm.FindTerritoryByPrefix(prefix, date, territory) ||
                                      adm.FindTerritory(prefix, date, territory))
                                      return GeoPosition{territory.Latitude, territory.Longitude};
                                  return std::nullopt;
                              });
        points = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    state.counters["points"] = double(points);
    // The rate is iterations per second and the inversion makes it seconds per iteration, so a
    // round of 0.5 s reports 0.5.
    state.counters["aim ratio"] = benchmark::Counter(
        double(state.iterations()) * 1.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RangeStationsOfAMillionQsoLog)->Unit(benchmark::kMillisecond);

void BM_MapFrameWith400Labels(benchmark::State& state) {
    WorldMapWidget map;
    map.resize(900, 600);
    map.SetSpherical(false);
    map.SetHome({55.75, 37.62});
    // A fixed seed gives the same station positions in every run, which keeps frame times
    // comparable.
    QRandomGenerator random(3);
    std::vector<MapLabelPoint> points;
    // Labels repeat every ten stations (13 gives UA3ABC); latitudes fall in -80 to 80 and
    // longitudes in -180 to 180, upper ends excluded.
    for (int i = 0; i < 400; ++i)
        points.push_back({QStringLiteral("UA%1ABC").arg(i % 10),
                          {random.bounded(160.0) - 80.0, random.bounded(360.0) - 180.0}});
    map.SetLayer(std::make_shared<LabelledPointsLayer>(std::move(points)));
    QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends this painter before the loop opens its own, as an image takes one
        // painter at a time.
        QPainter painter(&image);
        map.Render(painter, map.size()); // the land drawn once, as on screen
    }
    for (auto _ : state) {
        QPainter painter(&image);
        map.Render(painter, map.size());
        // Ended explicitly so that drawing is complete before the pixels are read.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Each iteration is weighted by the 0.030 s aim: a 15 ms frame gives 0.015 / 0.030 = 0.5.
    state.counters["aim ratio"] = benchmark::Counter(
        double(state.iterations()) * 0.030, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapFrameWith400Labels)->Unit(benchmark::kMillisecond);

} // namespace
