#include "station/outside/WsjtxUdpLink.h"

#include "core/AdifItems.h"
#include "core/CallsignRules.h"

#include <QNetworkDatagram>

namespace {

constexpr int KeptKeys = 100;

using Field = OutsideEntry::Field;

QString ReportOrRaw(const QString& text) {
    const QString value = EntryHandOver::ReportValue(text.trimmed());
    return value.isEmpty() ? text.trimmed() : value;
}

QString ContactKey(const QString& call, const QString& date, const QString& hhmm) {
    return call.trimmed().toUpper() + QLatin1Char('|') + date + QLatin1Char('|') + hhmm.left(4);
}

} // namespace

WsjtxUdpLink::WsjtxUdpLink(OutsideEntry& entry, QString& currentModeText, QObject* parent)
    : QObject(parent), entry_(entry), handOver_(entry, currentModeText) {
    connect(&socket_, &QUdpSocket::readyRead, this, &WsjtxUdpLink::Read);
}

bool WsjtxUdpLink::Listen(const QHostAddress& address, quint16 port) {
    Close();
    if (socket_.bind(address, port))
        return true;
    emit Problem(QStringLiteral("WSJT-X link: cannot listen on UDP %1:%2 (%3)")
                     .arg(address.toString())
                     .arg(port)
                     .arg(socket_.errorString()));
    return false;
}

void WsjtxUdpLink::Close() {
    socket_.close();
}

void WsjtxUdpLink::Read() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        if (const std::optional<WsjtxMessage> message = WsjtxMessage::Parse(datagram.data())) {
            emit Heard();
            Handle(*message);
        }
    }
}

void WsjtxUdpLink::Handle(const WsjtxMessage& message) {
    switch (message.Kind) {
    case WsjtxMessage::Type::Status:
        OnStatus(message);
        break;
    case WsjtxMessage::Type::Decode:
        OnDecode(message);
        break;
    case WsjtxMessage::Type::QsoLogged: {
        QHash<QString, QString> fields{{QStringLiteral("CALL"), message.DxCall},
                                       {QStringLiteral("GRIDSQUARE"), message.DxGrid},
                                       {QStringLiteral("MODE"), message.Mode},
                                       {QStringLiteral("RST_SENT"), message.ReportSent},
                                       {QStringLiteral("RST_RCVD"), message.ReportReceived},
                                       {QStringLiteral("NAME"), message.Name}};
        if (message.TxFrequency > 0)
            fields.insert(QStringLiteral("FREQ"), QString::number(double(message.TxFrequency) / 1e6, 'f', 6));
        const QDateTime on = message.TimeOn.isValid() ? message.TimeOn : message.TimeOff;
        OnLogged(fields, ContactKey(message.DxCall, on.toString(QStringLiteral("yyyyMMdd")),
                                    on.toString(QStringLiteral("HHmm"))));
        break;
    }
    case WsjtxMessage::Type::LoggedAdif: {
        QHash<QString, QString> fields;
        for (const QString& line : ParseAdifRecord(message.Adif)) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0)
                fields.insert(line.left(equals).toUpper(), line.mid(equals + 1));
        }
        OnLogged(fields, ContactKey(fields.value(QStringLiteral("CALL")), fields.value(QStringLiteral("QSO_DATE")),
                                    fields.value(QStringLiteral("TIME_ON"))));
        break;
    }
    }
}

void WsjtxUdpLink::OnStatus(const WsjtxMessage& message) {
    myCall_ = message.DeCall.trimmed().toUpper();
    dxCall_ = message.DxCall.trimmed().toUpper();
    if (!entry_.LogOpen())
        return;
    handOver_.SwitchMode(message.Mode.trimmed().isEmpty() ? QStringLiteral("JT9") : message.Mode);
    if (dxCall_.isEmpty() || entry_.Text(Field::Calling) == dxCall_)
        return;
    entry_.SetText(Field::Calling, dxCall_);
    pending_ = Pending{};
    pending_.Call = dxCall_;
    const QString sent = message.Report.trimmed().isEmpty() ? QStringLiteral("-10") : message.Report.trimmed();
    pending_.ReportSent = sent;
    handOver_.Offer(Field::Reportrcvd, QStringLiteral("-10"));
    handOver_.Offer(Field::Reportsent, sent);
    if (!message.DxGrid.trimmed().isEmpty())
        pending_.Grid = message.DxGrid.trimmed();
}

void WsjtxUdpLink::OnDecode(const WsjtxMessage& message) {
    if (!entry_.LogOpen() || dxCall_.isEmpty())
        return;
    const QStringList words = message.Message.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString w1 = words.value(0).toUpper();
    const QString w2 = words.value(1).toUpper();
    const QString w3 = words.value(2);
    const bool fromDx = w2 == dxCall_ && IsValidCallsign(w2);
    const bool toMe = w1 == myCall_ && IsValidCallsign(w1);
    if (fromDx && toMe && (EntryHandOver::IsPlainReport(w3) || EntryHandOver::IsRReport(w3))) {
        const QString report = EntryHandOver::ReportValue(w3);
        handOver_.Offer(Field::Reportrcvd, report);
        pending_.ReportReceived = report;
        return;
    }
    if (fromDx && (toMe || w1 == QLatin1String("CQ")) && IsSquareLocator(w3)) {
        if (entry_.Text(Field::mGrid).trimmed().isEmpty())
            entry_.SetText(Field::mGrid, w3.toUpper());
        pending_.Grid = w3.toUpper();
    }
}

void WsjtxUdpLink::OnLogged(QHash<QString, QString> fields, const QString& key) {
    const QString call = fields.value(QStringLiteral("CALL")).trimmed().toUpper();
    if (call.isEmpty() || savedKeys_.contains(key) || !entry_.LogOpen())
        return;
    const bool ours = call == pending_.Call;
    const auto completed = [&](const char* name, const QString& earlier, bool report) {
        const QString given = fields.value(QString::fromLatin1(name)).trimmed();
        QString value = report ? ReportOrRaw(given) : given;
        if (value.isEmpty() && ours)
            value = earlier;
        fields.insert(QString::fromLatin1(name), value);
    };
    completed("GRIDSQUARE", pending_.Grid, false);
    completed("RST_RCVD", pending_.ReportReceived, true);
    completed("RST_SENT", pending_.ReportSent, true);
    if (!handOver_.LogContact(fields))
        return;
    savedKeys_ << key;
    if (savedKeys_.size() > KeptKeys)
        savedKeys_.removeFirst();
    pending_ = Pending{};
}
