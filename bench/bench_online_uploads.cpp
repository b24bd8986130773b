// The upload queue drained against a local fake service: 10,000 queued eQSL
// copies sent one per connection, reported as requests per second, with the
// service stopping and coming back in the middle; the counters "lost" and
// "twice" must stay 0. And the PSK Reporter datagram of 1,000 heard calls
// encoded, as batches per second (the aim is under 5 ms a batch).
#include "FakeUploadService.h"
#include "logbook/services/pskreporter/PskReporterPacket.h"
#include "logbook/services/upload/OnlineUploads.h"
#include "logbook/services/upload/UploadQueue.h"

#include <QEventLoop>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 10'000;

QString Record(int i) {
    return QStringLiteral("<EOH>\r\n<OPERATOR:6>UA3AAA<CALL:6>DL%1<QSO_DATE:8>20240301<TIME_ON:4>1015"
                          "<FREQ:6>14.074<MODE:3>FT8<RST_SENT:3>-10<RST_RCVD:3>-12<BAND:3>20m<EOR>")
        .arg(i, 4, 10, QLatin1Char('0'));
}

void BM_DrainUploadQueue(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        UploadQueue queue(folder.path());
        for (int i = 0; i < kEntries; ++i)
            queue.Append(UploadKind::EqslQueued, 1, Record(i));
        FakeUploadService service;
        service.Put("/qslcard/ImportADIF.cfm", FakeUploadService::Fixture("eqsl-accepted.http"));
        service.Listen();
        const quint16 port = service.Port();
        OnlineUploads::Hooks hooks;
        hooks.Credentials = [](UploadKind, qint64) { return std::optional<UploadCredentials>({"UA3AAA", "pw"}); };
        hooks.Endpoint = [port](UploadService) { return UploadEndpoint{false, "127.0.0.1", port, {}}; };
        OnlineUploads uploads(queue, hooks);
        uploads.SetRetryDelayMs(20);
        QEventLoop loop;
        bool restarted = false;
        QObject::connect(&uploads, &OnlineUploads::QueueChanged, &loop, [&] {
            if (!restarted && service.Requests.size() == kEntries / 2) {
                // The service goes away for a moment halfway through.
                restarted = true;
                service.Close();
                QTimer::singleShot(100, &service, [&service, port] { service.Listen(port); });
            }
            if (queue.Entries().isEmpty())
                loop.quit();
        });
        state.ResumeTiming();
        uploads.Kick();
        loop.exec();
        state.PauseTiming();
        QSet<QByteArray> distinct(service.Requests.begin(), service.Requests.end());
        state.counters["lost"] = double(kEntries - distinct.size());
        state.counters["twice"] = double(service.Requests.size() - distinct.size());
        state.counters["requests"] = benchmark::Counter(double(service.Requests.size()), benchmark::Counter::kIsRate);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrainUploadQueue)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_EncodeThousandSenderRecords(benchmark::State& state) {
    const PskReceiverInfo receiver{"UA3AAA", "KO85", "VORNIK log 1.0", " "};
    QList<PskSenderRecord> senders;
    for (int i = 0; i < 1000; ++i)
        senders.append({QStringLiteral("DL%1AB").arg(i), quint32(14074000 + i * 10), "FT8", 1, quint32(1700000000 + i)});
    quint32 sequence = 0;
    for (auto _ : state) {
        const QByteArray packet = PskReporterPacket::Encode(1700000100, sequence++, 0x12345678, true, receiver, senders);
        benchmark::DoNotOptimize(packet.constData());
    }
    state.counters["batches"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeThousandSenderRecords)->Unit(benchmark::kMicrosecond);

} // namespace
