/*
 * Receives WSJT-X's datagrams and carries the contact under way into the entry and, once logged,
 * into the log. The socket wakes the paced reader, ReadOne parses one datagram, and Take hands it
 * to the step for its kind. Decodes only leave a report and a locator in heardReport_ and
 * heardGrid_; OfferHeard writes these to the entry and to pending_ when the timer fires, the link
 * closes or a message of another kind comes. pending_ then fills the gaps of the logged contact,
 * and saved_ keeps its second datagram from saving it again.
 */
#include "station/outside/WsjtxUdpLink.h"

#include <QNetworkDatagram>
#include <QVariant>

#include <utility>

namespace {

using Field = OutsideEntry::Field;

// Text in which ReportValue finds nothing is kept as it came, only trimmed, so an unusual report
// is not lost.
QString ReportOrRaw(const QString& text) {
    const QString value = EntryHandOver::ReportValue(text.trimmed());
    return value.isEmpty() ? text.trimmed() : value;
}

} // namespace

WsjtxUdpLink::WsjtxUdpLink(OutsideEntry& entry, QString& currentModeText, QObject* parent)
    : QObject(parent), entry_(entry), handOver_(entry, currentModeText) {
    connect(&socket_, &QUdpSocket::readyRead, &reading_, &PacedWork::Run);
    reading_.TurnDone = [this] { ReadTurnDone(); };
    // Single shot: ReadTurnDone starts it again only when something waits to be written.
    offerTimer_.setSingleShot(true);
    offerTimer_.setInterval(EntryPaceMs);
    connect(&offerTimer_, &QTimer::timeout, this, &WsjtxUdpLink::OfferHeard);
}

bool WsjtxUdpLink::Listen(const QHostAddress& address, quint16 port) {
    // Lets Listen be called again for another address or port; a socket still bound could not be
    // bound anew.
    Close();
    if (socket_.bind(address, port)) {
        socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(ReceiveBufferBytes));
        return true;
    }
    emit Problem(QStringLiteral("WSJT-X link: cannot listen on UDP %1:%2 (%3)")
                     .arg(address.toString())
                     .arg(port)
                     .arg(socket_.errorString()));
    return false;
}

void WsjtxUdpLink::Close() {
    socket_.close();
    reading_.Stop();
    // Writes what the last decodes left, as the stopped reader will not start the timer for it any
    // more.
    OfferHeard();
}

bool WsjtxUdpLink::ReadOne() {
    if (!socket_.hasPendingDatagrams())
        return false;
    const QNetworkDatagram datagram = socket_.receiveDatagram();
    // A datagram that does not parse still counts as read, so those behind it get their turn, but
    // it is no sign of a live link.
    if (const std::optional<WsjtxMessage> message = WsjtxMessage::Parse(datagram.data())) {
        heardProgram_ = true;
        Take(*message);
    }
    return true;
}

void WsjtxUdpLink::ReadTurnDone() {
    // A running timer is left alone: restarted at each turn, it would be put off for as long as
    // decodes keep coming.
    if ((heardReport_ || heardGrid_) && !offerTimer_.isActive())
        offerTimer_.start();
    // One signal for the turn, however many datagrams it read.
    if (std::exchange(heardProgram_, false))
        emit Heard();
}

void WsjtxUdpLink::Handle(const WsjtxMessage& message) {
    Take(message);
    OfferHeard();
}

void WsjtxUdpLink::OfferHeard() {
    offerTimer_.stop();
    // The log closed meanwhile: the entry is no contact's.
    if (!entry_.LogOpen()) {
        heardGrid_.reset();
        heardReport_.reset();
        return;
    }
    // Emptied before the entry is written, so a call that comes back here meanwhile finds nothing
    // to write twice.
    if (const std::optional<WsjtHeard> grid = std::exchange(heardGrid_, std::nullopt))
        TakeHeard(*grid, handOver_, pending_);
    if (const std::optional<WsjtHeard> report = std::exchange(heardReport_, std::nullopt))
        TakeHeard(*report, handOver_, pending_);
}

void WsjtxUdpLink::Take(const WsjtxMessage& message) {
    // The contact's next step finds the entry and the exchange as the decodes left them.
    if (message.Kind != WsjtxMessage::Type::Decode)
        OfferHeard();
    switch (message.Kind) {
    case WsjtxMessage::Type::Status:
        OnStatus(message);
        break;
    case WsjtxMessage::Type::Decode:
        OnDecode(message);
        break;
    case WsjtxMessage::Type::QsoLogged: {
        // Uses ADIF's field names, so both kinds of logged message go through OnLogged alike.
        QHash<QString, QString> fields{{QStringLiteral("CALL"), message.DxCall},
                                       {QStringLiteral("GRIDSQUARE"), message.DxGrid},
                                       {QStringLiteral("MODE"), message.Mode},
                                       {QStringLiteral("RST_SENT"), message.ReportSent},
                                       {QStringLiteral("RST_RCVD"), message.ReportReceived},
                                       {QStringLiteral("NAME"), message.Name}};
        // Hz become MHz with six decimals: 14076000 gives "14.076000". A frequency of 0 is left
        // out.
        if (message.TxFrequency > 0)
            fields.insert(QStringLiteral("FREQ"), QString::number(double(message.TxFrequency) / 1e6, 'f', 6));
        // The key is made from the start of the contact; the end time stands in when no valid
        // start came.
        const QDateTime on = message.TimeOn.isValid() ? message.TimeOn : message.TimeOff;
        OnLogged(fields, LoggedContactKeys::Key(message.DxCall, on.toString(QStringLiteral("yyyyMMdd")),
                                                on.toString(QStringLiteral("HHmm"))));
        break;
    }
    case WsjtxMessage::Type::LoggedAdif: {
        const QHash<QString, QString> fields = EntryHandOver::AdifRecordFields(message.Adif);
        OnLogged(fields, LoggedContactKeys::Key(fields.value(QStringLiteral("CALL")),
                                                fields.value(QStringLiteral("QSO_DATE")),
                                                fields.value(QStringLiteral("TIME_ON"))));
        break;
    }
    }
}

void WsjtxUdpLink::OnStatus(const WsjtxMessage& message) {
    // Both calls are kept even without an open log, so OnDecode has them as soon as one is open.
    myCall_ = message.DeCall.trimmed().toUpper();
    dxCall_ = message.DxCall.trimmed().toUpper();
    if (!entry_.LogOpen())
        return;
    handOver_.SwitchMode(message.Mode.trimmed().isEmpty() ? QStringLiteral("JT9") : message.Mode);
    // Status comes again and again during a contact; once the entry shows the call, a further one
    // must not reset the reports already exchanged.
    if (dxCall_.isEmpty() || entry_.Text(Field::Calling) == dxCall_)
        return;
    // A new station starts with a fresh exchange, or the locator and reports of the one before
    // would complete its contact.
    pending_ = Pending{};
    pending_.Call = dxCall_;
    const QString sent =
        message.Report.trimmed().isEmpty() ? QStringLiteral("-10") : message.Report.trimmed();
    pending_.ReportSent = sent;
    // Through the analysis, which would put its own reports over them.
    entry_.AnalyseWith(dxCall_, {QStringLiteral("RST_RCVD=-10"), QStringLiteral("RST_SENT=") + sent});
    if (!message.DxGrid.trimmed().isEmpty())
        pending_.Grid = message.DxGrid.trimmed();
}

void WsjtxUdpLink::OnDecode(const WsjtxMessage& message) {
    if (!entry_.LogOpen() || dxCall_.isEmpty())
        return;
    // Capitals and single blanks, so the words compare with the calls, which OnStatus has
    // capitalised.
    const QStringList words =
        message.Message.simplified().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const WsjtHeard heard = WsjtxHeardFromDx(words, myCall_, dxCall_);
    // The entry takes the latest report, and a locator only while it has none.
    if (heard.What == WsjtHeard::Kind::Report)
        heardReport_ = heard;
    else if (heard.What == WsjtHeard::Kind::Grid && !heardGrid_)
        heardGrid_ = heard;
}

void WsjtxUdpLink::TakeHeard(const WsjtHeard& heard, EntryHandOver& handOver, Pending& pending) {
    if (heard.What == WsjtHeard::Kind::Report) {
        handOver.Offer(Field::Reportrcvd, heard.Value);
        pending.ReportReceived = heard.Value;
    } else if (heard.What == WsjtHeard::Kind::Grid) {
        handOver.OfferGrid(heard.Value);
        pending.Grid = heard.Value;
    }
}

void WsjtxUdpLink::CompleteFromExchange(QHash<QString, QString>& fields, const Pending& pending) {
    // The exchange may be with another station by the time a contact is logged; its values then
    // stay out.
    const bool ours = fields.value(QStringLiteral("CALL")).trimmed().toUpper() == pending.Call;
    const auto completed = [&](const char* name, const QString& earlier, bool report) {
        const QString given = fields.value(QString::fromLatin1(name)).trimmed();
        QString value = report ? ReportOrRaw(given) : given;
        if (value.isEmpty() && ours)
            value = earlier;
        // Inserted even when empty, so all three names are present afterwards.
        fields.insert(QString::fromLatin1(name), value);
    };
    completed("GRIDSQUARE", pending.Grid, false);
    // With no RST_RCVD in the record and -12 heard from the same call, the contact gets "-12";
    // with no report heard, it gets the "-10" that Pending starts with.
    completed("RST_RCVD", pending.ReportReceived, true);
    completed("RST_SENT", pending.ReportSent, true);
}

void WsjtxUdpLink::OnLogged(QHash<QString, QString> fields, const QString& key) {
    const QString call = fields.value(QStringLiteral("CALL")).trimmed().toUpper();
    if (call.isEmpty() || saved_.Contains(key) || !entry_.LogOpen())
        return;
    CompleteFromExchange(fields, pending_);
    // The key is added only after a successful save, so when the first datagram of a contact
    // fails, the second can still save it.
    if (!handOver_.LogContact(fields))
        return;
    saved_.Add(key);
    pending_ = Pending{};
}
