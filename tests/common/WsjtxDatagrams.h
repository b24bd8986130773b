/*
 * Builds single protocol messages as byte arrays. The constructor writes the header, chained Text
 * and Value calls append the fields, and Bytes returns what has accumulated; the static builders
 * do this for four message types. Fields carry no names or tags, so the order and width of the
 * calls are the whole format.
 */
#pragma once

// Datagrams of WSJT-X's UDP protocol built as its NetworkMessage.hpp lays
// them out (QDataStream, big-endian, Qt 5.4 format, schema 2), independently
// of the program's reader.
#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QString>

class WsjtxDatagram {
public:
    explicit WsjtxDatagram(quint32 type, quint32 schema = 2) : out_(&bytes_, QIODevice::WriteOnly) {
        out_.setVersion(QDataStream::Qt_5_4);
        out_ << quint32(0xadbccbda) << schema << type;
        Text("WSJT-X");
    }
    WsjtxDatagram& Text(const QString& text) {
        // Goes out as a byte array: a 32-bit length, then the UTF-8 bytes. A null string, such as
        // the default dxGrid, gets the length 0xffffffff, an empty one 0.
        out_ << text.toUtf8();
        return *this;
    }
    template <typename T> WsjtxDatagram& Value(T value) {
        // T decides how many bytes are written, so callers cast: quint64(14074000) takes eight
        // bytes where a plain int would take four.
        out_ << value;
        return *this;
    }
    QByteArray Bytes() const { return bytes_; }

    static QByteArray Status(const QString& dxCall, const QString& mode, const QString& report,
                             const QString& deCall, const QString& dxGrid = {}) {
        WsjtxDatagram d(1);
        d.Value(quint64(14074000)).Text(mode).Text(dxCall).Text(report).Text(mode);
        d.Value(false).Value(false).Value(true).Value(quint32(1500)).Value(quint32(1200));
        d.Text(deCall).Text("KO85").Text(dxGrid).Value(false).Text("").Value(false).Value(quint8(0));
        return d.Bytes();
    }
    static QByteArray Decode(const QString& message) {
        WsjtxDatagram d(2);
        d.Value(true).Value(quint32(45000000)).Value(qint32(-12)).Value(0.2).Value(quint32(1234));
        d.Text("~").Text(message).Value(false).Value(false);
        return d.Bytes();
    }
    static QByteArray QsoLogged(const QString& call, const QString& grid, const QString& sent,
                                const QString& received, const QDateTime& on) {
        WsjtxDatagram d(5);
        d.Value(on.addSecs(60)).Text(call).Text(grid).Value(quint64(14075500)).Text("FT8");
        d.Text(sent).Text(received).Text("100").Text("").Text("").Value(on);
        d.Text("").Text("UA3AAA").Text("KO85").Text("").Text("").Text("");
        return d.Bytes();
    }
    static QByteArray LoggedAdif(const QString& record) {
        WsjtxDatagram d(12);
        d.Text(record);
        return d.Bytes();
    }

private:
    // Declared before out_, which writes into it through its address.
    QByteArray bytes_;
    QDataStream out_;
};
