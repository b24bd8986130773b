#include "logbook/services/pskreporter/PskReporter.h"

#include "logbook/services/pskreporter/PskReporterSender.h"
#include "platform/ThreadEnd.h"

#include <QDateTime>
#include <QUrlQuery>

PskReporter::PskReporter(Hooks hooks, QObject* parent) : QObject(parent), hooks_(std::move(hooks)) {
    sender_ = new PskReporterSender;
    sender_->SetCollector(QString::fromLatin1(CollectorHost), CollectorPort);
    sender_->moveToThread(&thread_);
    DeleteWhenThreadEnds(thread_, sender_);
    thread_.setObjectName(QStringLiteral("PskReporter"));
    thread_.start();
}

PskReporter::~PskReporter() {
    PskReporterSender* sender = sender_;
    QMetaObject::invokeMethod(sender, [sender] { sender->Flush(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void PskReporter::SetCollector(const QString& host, quint16 port) {
    PskReporterSender* sender = sender_;
    QMetaObject::invokeMethod(sender, [sender, host, port] { sender->SetCollector(host, port); });
}

void PskReporter::SetBatchIntervalMs(int ms) {
    PskReporterSender* sender = sender_;
    QMetaObject::invokeMethod(sender, [sender, ms] { sender->SetBatchIntervalMs(ms); });
}

void PskReporter::Flush() {
    PskReporterSender* sender = sender_;
    QMetaObject::invokeMethod(sender, [sender] { sender->Flush(); });
}

void PskReporter::ReportToPskReporter(const QString& call, const QString& mode, const QString& freq, int flags) {
    const QString heard = call.trimmed();
    if (!enabled_ || heard.isEmpty() || (hooks_.Online && !hooks_.Online()))
        return;
    if (!history_.Take(heard))
        return;
    PskSenderRecord record;
    record.Callsign = heard;
    record.Mode = mode.trimmed();
    record.FrequencyHz = freq.trimmed().toUInt();
    // The low bits name the source (2 log, 3 by hand); 0 is a decoded call.
    const int source = flags & 0x3;
    record.InformationSource = static_cast<quint8>(source == 0 ? 1 : source);
    record.FlowStartSeconds = static_cast<quint32>(QDateTime::currentSecsSinceEpoch());
    const PskReceiverInfo receiver = hooks_.Receiver ? hooks_.Receiver() : PskReceiverInfo{};
    PskReporterSender* sender = sender_;
    QMetaObject::invokeMethod(sender, [sender, receiver, record] { sender->Add(receiver, record); });
    emit Reported(heard, mode, freq);
}

QUrl PskReporter::MapPage(const QString& call) {
    QUrl page(QStringLiteral("https://pskreporter.info/pskmap.html"));
    page.setQuery(QString::fromLatin1(QUrl::toPercentEncoding(call.trimmed())), QUrl::StrictMode);
    return page;
}

QString PskReporter::ProgramText(const QString& version) {
    return version.trimmed().isEmpty() ? QStringLiteral("VORNIK log")
                                       : QStringLiteral("VORNIK log ") + version.trimmed();
}
