// The idle program: what the main window repaints at each tick of its
// one-second clock, as the share of the window's area (the union of every
// widget's painted region), beside the aim that the clock's tick repaints
// little more than the clocks (under 5 % of the window); and how many of the
// window's widgets are laid out again per tick (none is needed).
#include "BenchProgram.h"
#include "app/TfmEditNewQso.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <benchmark/benchmark.h>

namespace {

constexpr double kAimShare = 0.05;

// The union of what the widgets of one window paint, in the window's
// coordinates, and the layout passes its widgets are asked for.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintedArea() override { qApp->removeEventFilter(this); }

    void Reset() {
        painted_ = QRegion();
        layouts_ = 0;
    }
    int LayoutRequests() const { return layouts_; }
    // Pixels of the window painted since Reset.
    qint64 Pixels() const {
        qint64 pixels = 0;
        for (const QRect& rect : painted_)
            pixels += qint64(rect.width()) * rect.height();
        return pixels;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_) {
            auto* widget = static_cast<QWidget*>(watched);
            if (event->type() == QEvent::LayoutRequest)
                ++layouts_;
            if (event->type() == QEvent::Paint) {
                const QPoint at = widget->mapTo(&window_, QPoint(0, 0));
                painted_ += static_cast<QPaintEvent*>(event)->region().translated(at);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    QRegion painted_;
    int layouts_ = 0;
};

// One iteration is one tick of the running clock: from just after the last
// one until its repaints are done.
void BM_ClockTickRepaint(benchmark::State& state) {
    BenchProgram* program =
        BenchProgram::Get([&state](const QString& error) { state.SkipWithError(qPrintable(error)); });
    if (!program)
        return;
    TfmEditNewQso& window = program->Window();
    // Whatever the start left to paint is painted first.
    BenchProgram::WaitFor([] { return false; }, 1500);
    PaintedArea painted(window);
    qint64 pixels = 0;
    qint64 layouts = 0;
    for (auto _ : state) {
        const QString before = window.UTC->text();
        painted.Reset();
        if (!BenchProgram::WaitFor([&] { return window.UTC->text() != before; }, 3000)) {
            state.SkipWithError("the clock does not tick");
            return;
        }
        BenchProgram::WaitFor([] { return false; }, 200);
        pixels += painted.Pixels();
        layouts += painted.LayoutRequests();
    }
    const double share = double(pixels) / double(state.iterations()) /
                         (double(window.width()) * double(window.height()));
    state.counters["painted_share_of_window"] = share;
    state.counters["aim_share"] = kAimShare;
    state.counters["within_aim"] = share < kAimShare ? 1 : 0;
    state.counters["layout_requests_per_tick"] = double(layouts) / double(state.iterations());
}
BENCHMARK(BM_ClockTickRepaint)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
