// The band map over the slot store: placing 100,000 cluster spots (each
// touches only its 1 kHz neighbourhood), drawing the 14 MHz band with 2,000
// spots into a drawing 1600 pixels wide for a 1000 pixel high window (aim:
// under 8 ms a frame), the pointer's hit test over those labels (aim: under
// 0.1 ms) and the heap taken by an empty store (aim: under 8 MB). Reported as
// rates and as "aim ratio", the measured time or size over the aim.
#include "BenchMain.h"
#include "cluster/bandmap/BandMapPainter.h"
#include "cluster/bandmap/BandMapView.h"
#include "cluster/spots/SpotSlotStore.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

// Measures placing, drawing, hit testing and memory of the band map's store. The timed benchmarks
// take their input from fixed random seeds and prepare most of it before the loop. Placing gets a
// fresh store for each iteration, while drawing and hit testing each build a DrawnBand: a filled
// store, a view set to the band and an image of the view's height. Hit testing needs one Paint
// first, since the labels it searches are what Paint returns.
constexpr double kDrawAimSeconds = 0.008;
constexpr double kHitAimSeconds = 0.0001;
constexpr double kMemoryAimBytes = 8.0 * 1024 * 1024;

// The fixed seed gives the same calls at each use. The last part is a number below 17576 written
// in base 36, so it has one to three characters and may hold digits: 35 gives Z, 36 gives 10.
// Nothing keeps a call from occurring twice.
QStringList Calls(int count) {
    QRandomGenerator random(11);
    QStringList calls;
    for (int i = 0; i < count; ++i)
        calls << QStringLiteral("%1%2%3")
                     .arg(QChar('A' + random.bounded(26)))
                     .arg(random.bounded(10))
                     .arg(QString::number(random.bounded(17576), 36).toUpper());
    return calls;
}

TSpot Values(const QString& call, double khz, int kind) {
    TSpot spot;
    spot.Call = call;
    spot.Freq = khz;
    spot.Kind = kind;
    spot.Time = QStringLiteral("1200");
    spot.Info = QStringLiteral("CQ UP 2").leftJustified(30, QLatin1Char(' '));
    spot.Spotter = QStringLiteral("SP5XYZ-#");
    // Kind 0 alone carries user flags, kind 3 alone a QSLStatus of 0 and kind 4 alone NeedToWork,
    // so the kinds differ in more than their number.
    spot.UserFlags = kind == 0 ? QStringLiteral("LE") : QString();
    spot.QSLStatus = kind == 3 ? QStringLiteral("0") : QStringLiteral("QSL");
    spot.NeedToWork = kind == 4 ? 1 : 0;
    return spot;
}

// 2,000 spots on places of their own over the 14 MHz band, of every worked status.
void FillFourteen(SpotSlotStore& store) {
    const QStringList calls = Calls(2000);
    std::vector<int> places(3700);
    for (int i = 0; i < int(places.size()); ++i)
        places[std::size_t(i)] = i;
    // Taking the first 2,000 of the shuffled 3,700 places gives distinct frequencies in random
    // order; independent random draws could hit one place twice.
    std::shuffle(places.begin(), places.end(), std::mt19937(5));
    static constexpr int kinds[] = {0, 2, 3, 4, 5, -1};
    for (int i = 0; i < 2000; ++i) {
        // A place is a tenth of a kilohertz: 1234 becomes 14123.4 kHz, and the highest, 3699,
        // becomes 14369.9, still inside the range DrawnBand shows.
        const double khz = 14000 + places[std::size_t(i)] / 10.0;
        store.PlaceClusterSpot(khz, Values(calls[i], khz, kinds[i % 6]));
    }
}

struct DrawnBand {
    SpotSlotStore Store;
    BandMapView View;
    QImage Drawing;
    // Empty until a benchmark stores the result of Paint here.
    std::vector<BandMapLabel> Labels;

    DrawnBand() {
        FillFourteen(Store);
        View.Resize(1000, 0);
        View.ShowBand(14000, 14370, 0);
        // Made last, because the height is read from the view after its window size and band are
        // set.
        Drawing = QImage(1600, View.DrawingHeight(), QImage::Format_RGB32);
    }
};

void BM_BandMapPlaceSpots(benchmark::State& state) {
    const QStringList calls = Calls(5000);
    QRandomGenerator random(3);
    std::vector<std::pair<double, int>> spots;
    static constexpr int kBands[][2] = {{1800, 2000},   {3500, 3800},   {7000, 7200},   {10100, 10150},
                                        {14000, 14350}, {18068, 18168}, {21000, 21450}, {24890, 24990},
                                        {28000, 29700}, {50000, 50300}};
    for (int i = 0; i < 100000; ++i) {
        const auto& band = kBands[random.bounded(10)];
        // Reckoned in tenths of a kilohertz: for 1800 to 2000 a draw of 0 to 1999 is added to
        // 18000, giving 1800.0 to 1999.9. The upper edge is left out.
        spots.emplace_back((band[0] * 10 + random.bounded((band[1] - band[0]) * 10)) / 10.0,
                           random.bounded(calls.size()));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<SpotSlotStore>();
        state.ResumeTiming();
        // The spot's texts are built inside the timed part, so the rate covers them as well as the
        // placing.
        for (const auto& [khz, call] : spots)
            store->PlaceClusterSpot(khz, Values(calls[call], khz, 5));
        benchmark::DoNotOptimize(store->Count());
        state.PauseTiming();
        // Freed while the clock is stopped; left to the end of the loop body, the destruction
        // would be timed.
        store.reset();
        state.ResumeTiming();
    }
    state.counters["spots/s"] =
        benchmark::Counter(double(state.iterations()) * double(spots.size()), benchmark::Counter::kIsRate);
}

void BM_BandMapDrawFourteen(benchmark::State& state) {
    DrawnBand band;
    const BandMapPainter painter;
    const BandMapStyle style;
    for (auto _ : state) {
        band.Labels = painter.Paint(band.Drawing, band.Store, band.View, style);
        benchmark::DoNotOptimize(band.Drawing.constBits());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The rate is iterations times aim over measured time, and the inversion turns it into time
    // per frame over aim. 100 frames in 0.4 s give 100 * 0.008 / 0.4 = 2, inverted 0.5: 4 ms
    // against 8.
    state.counters["aim ratio"] =
        benchmark::Counter(double(state.iterations()) * kDrawAimSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["labels"] = double(band.Labels.size());
}

void BM_BandMapHitTest(benchmark::State& state) {
    DrawnBand band;
    band.Labels = BandMapPainter().Paint(band.Drawing, band.Store, band.View, BandMapStyle());
    QRandomGenerator random(9);
    const int height = band.View.DrawingHeight();
    int found = 0;
    for (auto _ : state) {
        // Mostly near the top of the stacked labels, where a search runs longest.
        found += BandMapPainter::HitTest(band.Labels, random.bounded(height)).has_value();
    }
    // Using the sum keeps the compiler from dropping the searches as work without a result.
    benchmark::DoNotOptimize(found);
    state.counters["hit tests/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["aim ratio"] =
        benchmark::Counter(double(state.iterations()) * kHitAimSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BandMapEmptyStoreMemory(benchmark::State& state) {
    double bytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto store = std::make_unique<SpotSlotStore>();
        // Read while the store is still alive; after the loop body its memory is given back and
        // would not count.
        bytes = double(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(store->Count());
    }
    state.counters["MB"] = bytes / (1024 * 1024);
    state.counters["aim ratio"] = bytes / kMemoryAimBytes;
}

} // namespace

BENCHMARK(BM_BandMapPlaceSpots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandMapDrawFourteen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandMapHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BandMapEmptyStoreMemory)->Unit(benchmark::kMillisecond);
