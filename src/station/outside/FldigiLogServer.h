#pragma once

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// The logbook server fldigi hands its logged contacts to (its XML-RPC
// logbook interface: POST /RPC2). log.add_record brings one ADIF record;
// log.get_record answers an empty text; system.listMethods lists the three;
// any other call is answered with a fault. Listens on 127.0.0.1 by default;
// a request body over 64 KiB is refused.
class FldigiLogServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 8421;
    static constexpr qsizetype MaxBody = 64 * 1024;

    explicit FldigiLogServer(QObject* parent = nullptr);

    bool Listen(const QHostAddress& address, quint16 port = DefaultPort);
    void Close();
    bool IsListening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }

    // The method name and string parameters of an XML-RPC call; no name for a body that is no call.
    struct Call {
        QString Method;
        QStringList Params;
    };
    static Call ParseCall(const QByteArray& body);
    // The XML-RPC answer to a call; records go to logRecord.
    static QByteArray Answer(const Call& call, bool* isFault = nullptr);

signals:
    // The ADIF record of a contact fldigi logged.
    void RecordLogged(const QString& adif);
    void Problem(const QString& text);

private:
    void Accept();
    void Read(QTcpSocket* socket);

    QTcpServer server_;
};
