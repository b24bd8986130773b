#include "station/outside/FldigiLogServer.h"

#include <QHash>
#include <QPointer>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QStringList kMethods{QStringLiteral("log.add_record"), QStringLiteral("log.get_record"),
                           QStringLiteral("system.listMethods")};

QByteArray Response(int status, const QByteArray& reason, const QByteArray& body) {
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    reply += "Server: vornik\r\nContent-Type: text/xml\r\nConnection: close\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return reply + body;
}

QByteArray MethodResponse(const std::function<void(QXmlStreamWriter&)>& value) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("methodResponse"));
    xml.writeStartElement(QStringLiteral("params"));
    xml.writeStartElement(QStringLiteral("param"));
    xml.writeStartElement(QStringLiteral("value"));
    value(xml);
    xml.writeEndDocument();
    return body;
}

QByteArray Fault(int code, const QString& text) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("methodResponse"));
    xml.writeStartElement(QStringLiteral("fault"));
    xml.writeStartElement(QStringLiteral("value"));
    xml.writeStartElement(QStringLiteral("struct"));
    for (const auto& [name, write] : std::initializer_list<std::pair<QString, std::function<void()>>>{
             {QStringLiteral("faultCode"), [&] { xml.writeTextElement(QStringLiteral("int"), QString::number(code)); }},
             {QStringLiteral("faultString"), [&] { xml.writeTextElement(QStringLiteral("string"), text); }}}) {
        xml.writeStartElement(QStringLiteral("member"));
        xml.writeTextElement(QStringLiteral("name"), name);
        xml.writeStartElement(QStringLiteral("value"));
        write();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return body;
}

} // namespace

FldigiLogServer::FldigiLogServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &FldigiLogServer::Accept);
}

bool FldigiLogServer::Listen(const QHostAddress& address, quint16 port) {
    if (server_.isListening())
        return true;
    if (server_.listen(address, port))
        return true;
    emit Problem(QStringLiteral("The fldigi logbook server cannot listen on %1:%2 (%3)")
                     .arg(address.toString())
                     .arg(port)
                     .arg(server_.errorString()));
    return false;
}

void FldigiLogServer::Close() {
    server_.close();
}

FldigiLogServer::Call FldigiLogServer::ParseCall(const QByteArray& body) {
    Call call;
    QXmlStreamReader xml(body);
    bool inCall = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("methodCall")) {
            inCall = true;
        } else if (inCall && name == QLatin1String("methodName")) {
            call.Method = xml.readElementText().trimmed();
        } else if (inCall && name == QLatin1String("value")) {
            // <value>text</value> is a string, as is <value><string>text</string></value>.
            QString text;
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType token = xml.readNext();
                if (token == QXmlStreamReader::Characters)
                    text += xml.text();
                else if (token == QXmlStreamReader::StartElement)
                    text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("value"))
                    break;
            }
            call.Params << text;
        }
    }
    if (xml.hasError() || !inCall)
        return {};
    return call;
}

QByteArray FldigiLogServer::Answer(const Call& call, bool* isFault) {
    if (isFault)
        *isFault = false;
    if (call.Method == QLatin1String("log.add_record") || call.Method == QLatin1String("log.get_record"))
        return MethodResponse([](QXmlStreamWriter& xml) { xml.writeTextElement(QStringLiteral("string"), QString()); });
    if (call.Method == QLatin1String("system.listMethods"))
        return MethodResponse([](QXmlStreamWriter& xml) {
            xml.writeStartElement(QStringLiteral("array"));
            xml.writeStartElement(QStringLiteral("data"));
            for (const QString& method : kMethods) {
                xml.writeStartElement(QStringLiteral("value"));
                xml.writeTextElement(QStringLiteral("string"), method);
                xml.writeEndElement();
            }
        });
    if (isFault)
        *isFault = true;
    return Fault(-32601, QStringLiteral("unknown method ") + call.Method);
}

void FldigiLogServer::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FldigiLogServer::Read(QTcpSocket* socket) {
    // The request so far, kept on the socket until it is whole.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    const qsizetype headerEnd = request.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (request.size() > 16 * 1024) {
            socket->write(Response(431, "Request Header Fields Too Large", {}));
            socket->disconnectFromHost();
            return;
        }
        socket->setProperty("request", request);
        return;
    }
    const QList<QByteArray> headers = request.left(headerEnd).split('\n');
    qsizetype length = 0;
    for (const QByteArray& header : headers)
        if (header.toLower().startsWith("content-length:"))
            length = header.mid(15).trimmed().toLongLong();
    const QList<QByteArray> requestLine = headers.value(0).trimmed().split(' ');
    if (length < 0 || length > MaxBody) {
        socket->write(Response(413, "Payload Too Large", {}));
        socket->disconnectFromHost();
        return;
    }
    if (request.size() - headerEnd - 4 < length) {
        socket->setProperty("request", request);
        return;
    }
    socket->setProperty("request", QVariant());
    if (requestLine.value(0) != "POST" || requestLine.value(1) != "/RPC2") {
        socket->write(Response(404, "Not Found", {}));
        socket->disconnectFromHost();
        return;
    }
    const Call call = ParseCall(request.mid(headerEnd + 4, length));
    socket->write(Response(200, "OK", Answer(call)));
    socket->disconnectFromHost();
    if (call.Method == QLatin1String("log.add_record"))
        emit RecordLogged(call.Params.value(0));
}
