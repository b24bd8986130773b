/*
 * Turns one datagram into a WsjtxMessage by reading its fields strictly in the order they stand.
 * Parse checks the magic and schema, reads the type and the id, then walks the fields of that
 * type. The reader holds the position and an error flag that stays set, so the fields are read
 * without a check after each, and a single Ok() at the end decides.
 */
#include "station/outside/WsjtxMessage.h"

#include <QtEndian>

#include <cstring>

namespace {

// Reads the protocol's big-endian fields, failing for good at the first one
// the datagram cannot hold.
class WsjtxReader {
public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit WsjtxReader(const QByteArray& bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }

    // Gives 0 without moving on when too few bytes are left; as ok_ then stays false, later reads
    // give 0 or empty text too.
    template <typename T> T Number() {
        if (!Take(sizeof(T)))
            return T{};
        const T value = qFromBigEndian<T>(bytes_.constData() + at_);
        at_ += sizeof(T);
        return value;
    }
    bool Bool() { return Number<quint8>() != 0; }
    // Number has already put the eight bytes into host order; memcpy takes over the bit pattern,
    // where a cast would convert the integer's value.
    double Double() {
        const quint64 bits = Number<quint64>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A QByteArray as QDataStream writes it: a length (0xffffffff for null), then the bytes.
    QString Utf8() {
        const quint32 length = Number<quint32>();
        // A failed read of the length gives 0 as well, hence the test of ok_. A null text uses up
        // its four length bytes only.
        if (!ok_ || length == 0xffffffffu)
            return {};
        if (!Take(length))
            return {};
        const QString text = QString::fromUtf8(bytes_.constData() + at_, qsizetype(length));
        at_ += length;
        return text;
    }
    // QDateTime as QDataStream (Qt 5.4 format) writes it: Julian day, milliseconds, time spec.
    QDateTime DateTime() {
        const qint64 day = Number<qint64>();
        const quint32 ms = Number<quint32>();
        const quint8 spec = Number<quint8>();
        // The zone details are read only to get past them: an offset takes four more bytes, a
        // named zone a length and its text. Left unread, they would be taken for the next field.
        if (spec == Qt::OffsetFromUTC)
            Number<qint32>();
        else if (spec == Qt::TimeZone)
            Utf8();
        if (!ok_)
            return {};
        return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
    }

private:
    // Compares with what is left instead of adding to at_, so a huge length cannot overflow a sum.
    // With 20 bytes and at_ at 12, a size of 8 passes and 9 fails.
    bool Take(qsizetype size) {
        if (ok_ && bytes_.size() - at_ >= size)
            return true;
        ok_ = false;
        return false;
    }

    const QByteArray& bytes_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

} // namespace

std::optional<WsjtxMessage> WsjtxMessage::Parse(const QByteArray& datagram) {
    WsjtxReader in(datagram);
    // A datagram of fewer than four bytes ends here as well, since the failed read gives 0.
    if (in.Number<quint32>() != Magic)
        return std::nullopt;
    const quint32 schema = in.Number<quint32>();
    if (schema < 2 || schema > 3)
        return std::nullopt;
    WsjtxMessage message;
    const quint32 type = in.Number<quint32>();
    message.Id = in.Utf8();
    switch (type) {
    case quint32(Type::Status):
        message.Kind = Type::Status;
        message.DialFrequency = in.Number<quint64>();
        message.Mode = in.Utf8();
        message.DxCall = in.Utf8();
        message.Report = in.Utf8();
        // Reads without a target skip fields the log does not need; each must stay, with its exact
        // width, or the fields after it shift.
        in.Utf8();   // Tx mode
        in.Bool();   // Tx enabled
        in.Bool();   // transmitting
        in.Bool();   // decoding
        in.Number<quint32>(); // Rx DF
        in.Number<quint32>(); // Tx DF
        message.DeCall = in.Utf8();
        message.DeGrid = in.Utf8();
        message.DxGrid = in.Utf8();
        break;
    case quint32(Type::Decode):
        message.Kind = Type::Decode;
        in.Bool();            // new
        in.Number<quint32>(); // time
        in.Number<qint32>();  // snr
        in.Double();          // delta time
        in.Number<quint32>(); // delta frequency
        in.Utf8();            // mode
        message.Message = in.Utf8();
        break;
    case quint32(Type::QsoLogged):
        message.Kind = Type::QsoLogged;
        message.TimeOff = in.DateTime();
        message.DxCall = in.Utf8();
        message.DxGrid = in.Utf8();
        message.TxFrequency = in.Number<quint64>();
        message.Mode = in.Utf8();
        message.ReportSent = in.Utf8();
        message.ReportReceived = in.Utf8();
        in.Utf8(); // Tx power
        message.Comments = in.Utf8();
        message.Name = in.Utf8();
        message.TimeOn = in.DateTime();
        break;
    case quint32(Type::LoggedAdif):
        message.Kind = Type::LoggedAdif;
        message.Adif = in.Utf8();
        break;
    default:
        return std::nullopt;
    }
    // Bytes left after the last field read are no error, so a message with further fields at its
    // end is still accepted.
    if (!in.Ok())
        return std::nullopt;
    return message;
}
