// Automation over D-Bus and the Tools menu, on the program over a log of a
// million contacts. An outside program on the session bus sets the call and
// saves the contact: the median round trip of the two calls beside the aim of
// 20 ms, each row checked as stored. A Tools menu of 500 programs read from
// extutil.vaz and laid out, beside the aim of 50 ms. Run under
// dbus-run-session; without a session bus the D-Bus benchmark is skipped.
#include "BenchProgram.h"
#include "app/TfmEditNewQso.h"
#include "app/ToolsMenuCommands.h"
#include "logbook/grid/LogGridModel.h"
#include "station/automation/AutomationServer.h"
#include "station/automation/ExtUtilFile.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double kRoundTripAimMs = 20.0;
constexpr double kToolsMenuAimMs = 50.0;

// A call of another connection, answered while the program handles its events.
bool CallAndWait(const QDBusConnection& client, const QDBusMessage& message) {
    QDBusPendingCall pending = client.asyncCall(message, 10000);
    BenchProgram::WaitFor([&] { return pending.isFinished(); }, 15000);
    return pending.isFinished() && !pending.isError();
}

void BM_DbusSetCallsignAndSaveQso(benchmark::State& state) {
    BenchProgram* program =
        BenchProgram::Get([&state](const QString& error) { state.SkipWithError(qPrintable(error)); });
    if (!program)
        return;
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "bench-automation-client");
    if (!client.isConnected()) {
        state.SkipWithError("no session bus: run under dbus-run-session");
        return;
    }
    const QString service = QLatin1String(AutomationServer::ServiceName);
    TfmEditNewQso& window = program->Window();
    std::vector<double> trips;
    int n = 0;
    for (auto _ : state) {
        const int index = n++;
        const QString call = QStringLiteral("ok%1db").arg(index % 10) + QChar(u'a' + index / 10 % 26);
        QDBusMessage set = QDBusMessage::createMethodCall(service, "/QSO", "org.freedesktop.DBus.Properties", "Set");
        set << QLatin1String(AutomationServer::QsoInterface) << QStringLiteral("Callsign")
            << QVariant::fromValue(QDBusVariant(call));
        const QDBusMessage save =
            QDBusMessage::createMethodCall(service, "/QSO", QLatin1String(AutomationServer::QsoInterface), "SaveQSO");
        const int rows = window.LogModel().rowCount();
        QElapsedTimer clock;
        clock.start();
        if (!CallAndWait(client, set) || !CallAndWait(client, save)) {
            state.SkipWithError("the automation call failed");
            break;
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        trips.push_back(seconds * 1000.0);
        if (!BenchProgram::WaitFor([&] { return window.LogModel().rowCount() == rows + 1; })) {
            state.SkipWithError("the contact was not stored");
            break;
        }
    }
    QDBusConnection::disconnectFromBus("bench-automation-client");
    if (!trips.empty()) {
        std::sort(trips.begin(), trips.end());
        const double median = trips[trips.size() / 2];
        state.counters["median_ms"] = median;
        state.counters["x_of_20ms_aim"] = median / kRoundTripAimMs;
    }
}
BENCHMARK(BM_DbusSetCallsignAndSaveQso)->Unit(benchmark::kMillisecond)->Iterations(50)->UseManualTime();

// The menu of 500 tools: read from its file, items made, the menu laid out.
void BM_ToolsMenuOf500(benchmark::State& state) {
    BenchProgram* program =
        BenchProgram::Get([&state](const QString& error) { state.SkipWithError(qPrintable(error)); });
    if (!program)
        return;
    TfmEditNewQso& window = program->Window();
    ToolsMenuCommands* tools = window.findChild<ToolsMenuCommands*>();
    QMenu* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("Tools1"));
    if (!tools || !menu) {
        state.SkipWithError("no Tools menu");
        return;
    }
    QList<ExtUtilRecord> records;
    for (int i = 0; i < 500; ++i)
        records << ExtUtilRecord{QStringLiteral("Tool number %1").arg(i, 3, 10, QLatin1Char('0')),
                                 QStringLiteral("/usr/bin/tool%1").arg(i), QStringLiteral("/usr/bin/"), i % 7 == 0};
    QString error;
    if (!ExtUtilFile::Write(tools->FilePath(), records, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        tools->LoadToolsMenu();
        benchmark::DoNotOptimize(menu->sizeHint());
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (tools->ToolItems().size() != 500)
        state.SkipWithError("the menu does not hold the 500 tools");
    if (state.iterations() > 0)
        state.counters["x_of_50ms_aim"] = total / double(state.iterations()) * 1000.0 / kToolsMenuAimMs;
}
BENCHMARK(BM_ToolsMenuOf500)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

} // namespace
