#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One datagram of WSJT-X's UDP protocol (its NetworkMessage.hpp: big-endian,
// magic 0xadbccbda, schema 2 or 3), as far as the log needs it: Status (the
// DX call, mode and report), Decode (a decoded message), QSO Logged and
// Logged ADIF. Every length is checked against the datagram; a datagram that
// ends early or names an impossible length gives nothing.
struct WsjtxMessage {
    enum class Type { Status = 1, Decode = 2, QsoLogged = 5, LoggedAdif = 12 };

    Type Kind = Type::Status;
    QString Id;
    // Status
    QString Mode;
    QString DxCall;
    QString Report;
    QString DeCall;
    QString DeGrid;
    QString DxGrid;
    quint64 DialFrequency = 0;
    // Decode
    QString Message;
    // QSO Logged
    QDateTime TimeOff;
    QDateTime TimeOn;
    QString ReportSent;
    QString ReportReceived;
    QString Name;
    QString Comments;
    quint64 TxFrequency = 0;
    // Logged ADIF: one ADIF record
    QString Adif;

    static constexpr quint32 Magic = 0xadbccbda;

    // Nothing for another type, another magic or schema, or a damaged datagram.
    static std::optional<WsjtxMessage> Parse(const QByteArray& datagram);
};
