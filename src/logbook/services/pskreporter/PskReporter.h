#pragma once

#include "logbook/services/pskreporter/PskReportHistory.h"
#include "logbook/services/pskreporter/PskReporterPacket.h"

#include <QObject>
#include <QThread>
#include <QUrl>

#include <functional>

class PskReporterSender;

// Reception reports of the calls the digital window decodes. Reporting is on
// while the operator's switch is; nothing goes out off-line or for a blank
// call, and each call at most twice while it stays in the history. The
// datagrams are built and sent on a thread of their own.
class PskReporter : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> Online;
        // The station: its call, locator, program and antenna.
        std::function<PskReceiverInfo()> Receiver;
    };

    static constexpr const char* CollectorHost = "report.pskreporter.info";
    static constexpr quint16 CollectorPort = 4739;

    explicit PskReporter(Hooks hooks, QObject* parent = nullptr);
    ~PskReporter() override;

    void SetEnabled(bool on) { enabled_ = on; }
    void SetOnlineCheck(std::function<bool()> online) { hooks_.Online = std::move(online); }
    bool Enabled() const { return enabled_; }
    void SetCollector(const QString& host, quint16 port);
    void SetBatchIntervalMs(int ms);

    // Call, the entry's mode text, the frequency in hertz as text, the flags
    // of the report (64 from the digital window).
    void ReportToPskReporter(const QString& call, const QString& mode, const QString& freq, int flags);
    // Sends the gathered reports now, as the program ends.
    void Flush();
    const PskReportHistory& History() const { return history_; }

    // The map of the stations that heard a call.
    static QUrl MapPage(const QString& call);
    // "VORNIK log" and the version, as the collector names the program.
    static QString ProgramText(const QString& version);

signals:
    // A report was handed to the sender.
    void Reported(const QString& call, const QString& mode, const QString& freq);

private:
    Hooks hooks_;
    bool enabled_ = false;
    PskReportHistory history_;
    QThread thread_;
    PskReporterSender* sender_; // lives on thread_, deleted when it ends
};
