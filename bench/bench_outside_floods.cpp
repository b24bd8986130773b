// Floods from outside programs read by the program's own readers on
// 127.0.0.1, each while a 1 ms timer of the window's thread notes the gaps
// between its ticks: WSJT-X Decode datagrams (with the DX's reports changing
// the entry), fldigi's logbook calls, "ADD" datagrams on the UDP command port
// and CW keyboard messages on the outside-message socket. What a message
// changes in the entry costs what it costs the program's panel: the exchange
// files are written, as the panel writes them at every change. Reported: the
// worst and the median gap (the window must answer within 50 ms) and how many
// messages were acted on.
#include "BenchMain.h"
#include "WsjtxDatagrams.h"
#include "logbook/entry/ExchangeFiles.h"
#include "platform/OutsideMessageServer.h"
#include "station/outside/FldigiLogServer.h"
#include "station/outside/OutsideEntry.h"
#include "station/outside/UdpCommandPort.h"
#include "station/outside/WsjtxUdpLink.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr double kAimMs = 50.0;

// A data folder of its own for the exchange files.
class BenchHome {
public:
    BenchHome() { qputenv("VORNIK_HOME", QDir(home_.path()).absolutePath().toUtf8()); }

private:
    QTemporaryDir home_;
};

// The entry of the panel as the links reach it: every change written into the exchange files.
class FileEntry : public OutsideEntry {
public:
    bool LogOpen() const override { return true; }
    QString Text(Field field) const override { return fields_.value(int(field)); }
    void SetText(Field field, const QString& text) override {
        fields_[int(field)] = text;
        files_.WriteBoth(QStringLiteral("Field%1").arg(int(field)), text);
    }
    void SetMode(const QString& mode) override { SetText(Field::Mode, mode); }
    void AnalyseWith(const QString& call, const QStringList& values) override {
        SetText(Field::Calling, call);
        analysed << values;
    }
    void SaveQso() override {}

    ExchangeFiles& Files() { return files_; }
    QList<QStringList> analysed;

private:
    QHash<int, QString> fields_;
    ExchangeFiles files_;
};

// The gaps between the ticks of a 1 ms timer of this thread while the flood
// runs, in wall time (which includes waiting for a core on a busy machine)
// and in this thread's CPU time (its own work).
class StallMeter {
public:
    StallMeter() {
        ticks_.setInterval(1);
        QObject::connect(&ticks_, &QTimer::timeout, &ticks_, [this] {
            gapsNs_.push_back(sinceTick_.nsecsElapsed());
            sinceTick_.restart();
            const qint64 cpu = ThreadCpuNs();
            worstCpuNs_ = std::max(worstCpuNs_, cpu - cpuAtTick_);
            cpuAtTick_ = cpu;
        });
    }
    void Start() {
        sinceTick_.start();
        cpuAtTick_ = ThreadCpuNs();
        ticks_.start();
    }
    void Stop() { ticks_.stop(); }
    void Report(benchmark::State& state) {
        if (gapsNs_.empty())
            return;
        std::sort(gapsNs_.begin(), gapsNs_.end());
        const double worst = double(gapsNs_.back()) / 1e6;
        state.counters["worst_stall_ms"] = worst;
        state.counters["worst_stall_cpu_ms"] = double(worstCpuNs_) / 1e6;
        state.counters["median_stall_ms"] = double(gapsNs_[gapsNs_.size() / 2]) / 1e6;
        state.counters["x_of_50ms_aim"] = worst / kAimMs;
    }

private:
    QTimer ticks_;
    QElapsedTimer sinceTick_;
    qint64 cpuAtTick_ = 0;
    qint64 worstCpuNs_ = 0;
    std::vector<qint64> gapsNs_;
};

// A plain socket of the sending thread: datagrams to a port of 127.0.0.1, or
// a stream to a local socket.
class SenderSocket {
public:
    static SenderSocket Udp(quint16 port) {
        SenderSocket out(::socket(AF_INET, SOCK_DGRAM, 0));
        out.to_.sin_family = AF_INET;
        out.to_.sin_port = htons(port);
        out.to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return out;
    }
    static SenderSocket Local(const QString& path) {
        SenderSocket out(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::copy_n(name.constData(), std::min<qsizetype>(name.size(), sizeof address.sun_path - 1), address.sun_path);
        out.connected_ = ::connect(out.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        return out;
    }
    SenderSocket(SenderSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)), to_(other.to_), connected_(other.connected_) {}
    ~SenderSocket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Connected() const { return connected_; }
    void Datagram(const QByteArray& bytes) const {
        ::sendto(fd_, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
    }
    void Write(const QByteArray& bytes) const {
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t written = ::write(fd_, bytes.constData() + at, size_t(bytes.size() - at));
            if (written <= 0)
                return;
            at += written;
        }
    }

private:
    explicit SenderSocket(int fd) : fd_(fd) {}
    int fd_ = -1;
    sockaddr_in to_{};
    bool connected_ = false;
};

// Sends count messages from another thread, rate a second, then runs the
// event loop until done() holds or nothing more was acted on for two seconds
// (what the system dropped never comes).
void Flood(StallMeter& meter, int count, int rate, const std::function<void(int)>& sendOne,
           const std::function<bool()>& done, const std::function<int()>& actedOn) {
    std::atomic<bool> sent = false;
    meter.Start();
    std::thread sender([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * i / rate));
            sendOne(i);
        }
        sent = true;
    });
    QElapsedTimer quiet;
    quiet.start();
    int acted = actedOn();
    while (!sent || (!done() && quiet.elapsed() < 2000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (actedOn() != acted) {
            acted = actedOn();
            quiet.restart();
        }
    }
    sender.join();
    meter.Stop();
}

// 3,000 Decodes at 1,000 a second in which the DX gives its report again and
// again, with a Status first and a QSO Logged last that must be saved.
void BM_WsjtxDecodeFlood(benchmark::State& state) {
    BenchHome home;
    FileEntry entry;
    QString mode;
    WsjtxUdpLink link(entry, mode);
    if (!link.Listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("no UDP port");
        return;
    }
    const quint16 port = link.Port();
    const QList<QByteArray> decodes = {
        WsjtxDatagram::Decode("CQ DL1ABC JO62"),     WsjtxDatagram::Decode("UA3AAA DL1ABC -12"),
        WsjtxDatagram::Decode("UA3AAA DL1ABC R-07"), WsjtxDatagram::Decode("DL1ABC OK1XYZ JO70"),
        WsjtxDatagram::Decode("CQ DX OK1XYZ JO70"),  WsjtxDatagram::Decode("UA3AAA OK1XYZ RR73")};
    constexpr int kDecodes = 3000;
    StallMeter meter;
    int saved = 0;
    for (auto _ : state) {
        entry.analysed.clear();
        entry.SetText(OutsideEntry::Field::Calling, {});
        const SenderSocket program = SenderSocket::Udp(port);
        const QByteArray status = WsjtxDatagram::Status("DL1ABC", "FT8", "-12", "UA3AAA");
        const QByteArray logged = WsjtxDatagram::QsoLogged("DL1ABC", "", "-12", "", QDateTime::currentDateTimeUtc());
        Flood(meter, kDecodes + 2, 1000, [&](int i) {
            program.Datagram(i == 0 ? status : i <= kDecodes ? decodes[i % decodes.size()] : logged);
        }, [&] { return entry.analysed.size() == 2; }, [&] { return int(entry.analysed.size()); });
        link.SavedContacts() = LoggedContactKeys();
        saved += int(entry.analysed.size()) - 1;
    }
    meter.Report(state);
    state.counters["contacts_saved"] = saved;
    state.SetItemsProcessed(state.iterations() * kDecodes);
}
BENCHMARK(BM_WsjtxDecodeFlood)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// 2,000 logbook calls of fldigi at 1,000 a second, each on its own connection
// as fldigi makes them; every tenth adds a record, which changes the entry.
void BM_FldigiLogbookFlood(benchmark::State& state) {
    BenchHome home;
    FileEntry entry;
    FldigiLogServer server;
    if (!server.Listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("no TCP port");
        return;
    }
    int records = 0;
    QObject::connect(&server, &FldigiLogServer::RecordLogged, &server, [&](const QString& adif) {
        ++records;
        entry.SetText(OutsideEntry::Field::Calling, adif.left(40));
    });
    const auto body = [](const QByteArray& method, const QByteArray& param) {
        return "<?xml version=\"1.0\"?><methodCall><methodName>" + method +
               "</methodName><params><param><value><string>" + param +
               "</string></value></param></params></methodCall>";
    };
    const auto request = [](const QByteArray& body) {
        return "POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    const QByteArray check = request(body("log.get_record", "DL1ABC"));
    constexpr int kCalls = 2000;
    const quint16 port = server.Port();
    StallMeter meter;
    std::atomic<int> answered = 0;
    for (auto _ : state) {
        records = 0;
        answered = 0;
        Flood(meter, kCalls, 1000, [&](int i) {
            QTcpSocket fldigi;
            fldigi.connectToHost(QHostAddress::LocalHost, port);
            if (!fldigi.waitForConnected(5000))
                return;
            fldigi.write(i % 10 == 9 ? request(body("log.add_record", "&lt;CALL:6&gt;DL" + QByteArray::number(i) +
                                                                       "ABC &lt;EOR&gt;"))
                                     : check);
            fldigi.waitForBytesWritten(5000);
            QByteArray reply;
            while (!reply.contains("</methodResponse>") && fldigi.waitForReadyRead(5000))
                reply += fldigi.readAll();
            if (reply.contains("</methodResponse>"))
                ++answered;
        }, [&] { return records == kCalls / 10; }, [&] { return records; });
    }
    meter.Report(state);
    state.counters["answered"] = answered.load();
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_FldigiLogbookFlood)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// 3,000 "ADD" datagrams at 1,000 a second, each a save that clears the entry.
void BM_UdpCommandFlood(benchmark::State& state) {
    BenchHome home;
    FileEntry entry;
    UdpCommandPort commands;
    if (!commands.Listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("no UDP port");
        return;
    }
    int saves = 0;
    QObject::connect(&commands, &UdpCommandPort::SaveRequested, &commands, [&] {
        ++saves;
        entry.SetText(OutsideEntry::Field::Calling, QString::number(saves));
    });
    constexpr int kCommands = 3000;
    const quint16 port = commands.Port();
    StallMeter meter;
    for (auto _ : state) {
        saves = 0;
        const SenderSocket program = SenderSocket::Udp(port);
        Flood(meter, kCommands, 1000, [&](int) { program.Datagram("ADD"); },
              [&] { return saves == kCommands; }, [&] { return saves; });
    }
    meter.Report(state);
    state.counters["commands"] = saves;
    state.counters["commands_sent"] = kCommands;
    state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_UdpCommandFlood)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// 1,200 CW keyboard messages, written in bursts of 300 ten times a second;
// each takes a field from loginput.ini into the entry, as the window does.
void BM_OutsideMessageFlood(benchmark::State& state) {
    BenchHome home;
    FileEntry entry;
    OutsideMessageServer server;
    QTemporaryDir folder;
    if (!server.Listen(folder.filePath(QStringLiteral("messages")))) {
        state.SkipWithError("no local socket");
        return;
    }
    int messages = 0;
    QObject::connect(&server, &OutsideMessageServer::CwTypeMessage, &server, [&](quint32, qint64) {
        ++messages;
        const QString call = entry.Files().LogInput().ReadString(QStringLiteral("QSO"), QStringLiteral("Call"), {});
        entry.SetText(OutsideEntry::Field::Calling, call + QString::number(messages % 10));
    });
    QByteArray burst;
    for (int i = 0; i < 300; ++i)
        burst += "CwType_Message 0 4\n";
    constexpr int kBursts = 4;
    const QString name = server.ServerName();
    StallMeter meter;
    for (auto _ : state) {
        messages = 0;
        const SenderSocket program = SenderSocket::Local(name);
        if (!program.Connected()) {
            state.SkipWithError("not connected");
            break;
        }
        Flood(meter, kBursts, 10, [&](int) { program.Write(burst); },
              [&] { return messages == kBursts * 300; }, [&] { return messages; });
    }
    meter.Report(state);
    state.counters["messages"] = messages;
    state.SetItemsProcessed(state.iterations() * kBursts * 300);
}
BENCHMARK(BM_OutsideMessageFlood)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
