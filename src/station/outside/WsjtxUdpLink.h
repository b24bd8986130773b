#pragma once

#include "platform/PacedWork.h"
#include "station/outside/EntryHandOver.h"
#include "station/outside/LoggedContactKeys.h"
#include "station/outside/WsjtFileRules.h"
#include "station/outside/WsjtxMessage.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>

#include <optional>

// WSJT-X on the entry: its Status datagrams bring the DX call, mode and the
// report it sends; Decodes of the DX answering the operator bring the
// report received and the locator; "QSO Logged" and "Logged ADIF" (both come
// for one contact) complete the entry and save it once. Datagrams are read a
// few milliseconds' worth at a time, in order, and what the decodes of a busy
// band offer the entry is written at most every EntryPaceMs (the latest
// report, the first locator), and always before the next Status or logged
// contact: a flood of decodes never holds the window.
class WsjtxUdpLink : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 2237;
    static constexpr int EntryPaceMs = 100;
    // Room for a few seconds of a flood while the window is busy (the system may give less).
    static constexpr int ReceiveBufferBytes = 2 * 1024 * 1024;

    WsjtxUdpLink(OutsideEntry& entry, QString& currentModeText, QObject* parent = nullptr);

    // False (with Problem) when the port is taken.
    bool Listen(const QHostAddress& address, quint16 port = DefaultPort);
    void Close();
    bool IsListening() const { return socket_.state() == QAbstractSocket::BoundState; }
    quint16 Port() const { return socket_.localPort(); }

    // One message, with what it offers the entry written at once.
    void Handle(const WsjtxMessage& message);

    // What is kept of the contact under way.
    struct Pending {
        QString Call;
        QString Grid;
        QString ReportReceived = QStringLiteral("-10");
        QString ReportSent = QStringLiteral("-10");
    };
    const Pending& Exchange() const { return pending_; }
    // A logged contact's locator and reports, reduced to their report values;
    // what it lacks is taken from the exchange when the contact is its call's.
    static void CompleteFromExchange(QHash<QString, QString>& fields, const Pending& pending);
    // A report or locator heard from the DX: offered to the entry and kept
    // for the contact (by the datagrams and by the file bridge alike).
    static void TakeHeard(const WsjtHeard& heard, EntryHandOver& handOver, Pending& pending);
    // The contacts saved, so the second datagram of one contact saves nothing.
    LoggedContactKeys& SavedContacts() { return saved_; }

signals:
    void Problem(const QString& text);
    // A datagram of WSJT-X arrived (the link is alive).
    void Heard();

private:
    // One datagram off the socket; false when none waits.
    bool ReadOne();
    void ReadTurnDone();
    void Take(const WsjtxMessage& message);
    // What the decodes heard since the entry was last written.
    void OfferHeard();
    void OnStatus(const WsjtxMessage& message);
    void OnDecode(const WsjtxMessage& message);
    void OnLogged(QHash<QString, QString> fields, const QString& key);

    OutsideEntry& entry_;
    EntryHandOver handOver_;
    QUdpSocket socket_;
    QString myCall_;
    QString dxCall_;
    Pending pending_;
    LoggedContactKeys saved_;
    std::optional<WsjtHeard> heardReport_;
    std::optional<WsjtHeard> heardGrid_;
    bool heardProgram_ = false;
    QTimer offerTimer_;
    PacedWork reading_{[this] { return ReadOne(); }, this};
};
