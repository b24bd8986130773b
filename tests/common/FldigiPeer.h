#pragma once

#include "EventWait.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <QXmlStreamReader>

#include <chrono>
#include <optional>

// fldigi as a test peer: it runs headless on a virtual X server of its own,
// with a private configuration folder (so nothing of the user's is read or
// written), its sound on the PulseAudio server PULSE_SERVER names, and its
// XML-RPC server on 127.0.0.1 at a free port.
class FldigiPeer {
public:
    static bool Available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("fldigi")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
    }

    ~FldigiPeer()
    {
        Stop(fldigi_);
        Stop(xvfb_);
    }

    // True once fldigi answers on XML-RPC; false at once when it ends first.
    bool Start()
    {
        if (!StartDisplay() || !WriteConfiguration())
            return false;
        port_ = FreePort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
        // Deep sound buffers: on a busy machine a short one runs dry and cuts the signal.
        env.insert(QStringLiteral("PULSE_LATENCY_MSEC"), QStringLiteral("300"));
        fldigi_.setProcessEnvironment(env);
        fldigi_.setProgram(QStringLiteral("fldigi"));
        fldigi_.setArguments({QStringLiteral("--config-dir"), dir_.filePath(QStringLiteral("config")) + QLatin1Char('/'),
                              QStringLiteral("--home-dir"), dir_.filePath(QStringLiteral("home")) + QLatin1Char('/'),
                              QStringLiteral("--xmlrpc-server-address"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("--xmlrpc-server-port"), QString::number(port_),
                              // Its other servers and message queues away from a running fldigi's.
                              QStringLiteral("--arq-server-address"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("--arq-server-port"), QString::number(FreePort()),
                              QStringLiteral("--kiss-server-address"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("--kiss-server-port-io"), QString::number(FreePort()),
                              QStringLiteral("--kiss-server-port-o"), QString::number(FreePort()),
                              QStringLiteral("--rx-ipc-key"), QString::number(0x10000 + port_),
                              QStringLiteral("--tx-ipc-key"), QString::number(0x20000 + port_)});
        fldigi_.setStandardOutputFile(QProcess::nullDevice());
        fldigi_.setStandardErrorFile(QProcess::nullDevice());
        fldigi_.start();
        if (!fldigi_.waitForStarted(kEventWaitMs))
            return false;
        // fldigi answers within seconds on an idle machine and after a minute or more on a loaded
        // one: the wait ends on its answer or its end, the limit only catches a hang.
        const QDeadlineTimer deadline(std::chrono::minutes(5));
        while (!deadline.hasExpired()) {
            if (Call(QStringLiteral("fldigi.version")))
                return true;
            if (fldigi_.state() != QProcess::Running || fldigi_.waitForFinished(200))
                return false;
        }
        return false;
    }

    // The answer of an XML-RPC method as text (base64 answers decoded); none
    // for a fault or no answer.
    std::optional<QString> Call(const QString& method, const QVariantList& params = {})
    {
        QByteArray body = "<?xml version=\"1.0\"?><methodCall><methodName>" + method.toUtf8() +
                          "</methodName><params>";
        for (const QVariant& p : params)
            body += "<param><value>" + Value(p) + "</value></param>";
        body += "</params></methodCall>";
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port_);
        if (!socket.waitForConnected(kEventWaitMs))
            return std::nullopt;
        socket.write("POST /RPC2 HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray answer;
        const QDeadlineTimer deadline(kEventWaitMs);
        while (!deadline.hasExpired()) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
                break;
            answer += socket.readAll();
            if (Complete(answer))
                break;
        }
        return Parse(answer.mid(answer.indexOf("\r\n\r\n") + 4));
    }

    // Everything fldigi's receive pane holds.
    QString ReceivedText()
    {
        const int length = Call(QStringLiteral("text.get_rx_length")).value_or(QStringLiteral("0")).toInt();
        return Call(QStringLiteral("text.get_rx"), {0, length}).value_or(QString());
    }

    // Sends text ("^r" at its end brings fldigi back to receive) and waits
    // until fldigi is back on receive.
    bool Transmit(const QString& text, int timeoutMs)
    {
        Call(QStringLiteral("text.clear_tx"));
        Call(QStringLiteral("text.add_tx"), {text + QStringLiteral("^r")});
        Call(QStringLiteral("main.tx"));
        const QDeadlineTimer deadline(timeoutMs);
        bool sending = false;
        while (!deadline.hasExpired()) {
            const QString state = Call(QStringLiteral("main.get_trx_state")).value_or(QString());
            sending = sending || state == QLatin1String("TX");
            if (sending && state == QLatin1String("RX"))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

private:
    static void Stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    static quint16 FreePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    bool StartDisplay()
    {
        // Xvfb picks a free display and writes its number to its output.
        xvfb_.setProgram(QStringLiteral("Xvfb"));
        xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start();
        if (!xvfb_.waitForStarted(kEventWaitMs))
            return false;
        QByteArray number;
        // Ends at once when Xvfb exits; the limit only catches a hang.
        const QDeadlineTimer deadline(std::chrono::minutes(5));
        while (!number.contains('\n') && !deadline.hasExpired() && xvfb_.waitForReadyRead(int(deadline.remainingTime())))
            number += xvfb_.readAllStandardOutput();
        if (!number.contains('\n'))
            return false;
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return true;
    }

    // A configuration of fldigi's own form that its start-up wizard takes as
    // done: sound through PulseAudio.
    bool WriteConfiguration()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("config"));
        QDir(dir_.path()).mkpath(QStringLiteral("home"));
        QFile file(dir_.filePath(QStringLiteral("config/fldigi_def.xml")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLDIGI_DEFS>\n<MYCALL>N0CALL</MYCALL>\n"
                   "<AUDIOIO>2</AUDIOIO>\n</FLDIGI_DEFS>\n");
        return true;
    }

    static QByteArray Value(const QVariant& v)
    {
        if (v.typeId() == QMetaType::Bool)
            return "<boolean>" + QByteArray(v.toBool() ? "1" : "0") + "</boolean>";
        if (v.typeId() == QMetaType::Int)
            return "<i4>" + QByteArray::number(v.toInt()) + "</i4>";
        if (v.typeId() == QMetaType::Double)
            return "<double>" + QByteArray::number(v.toDouble()) + "</double>";
        return "<string>" + v.toString().toHtmlEscaped().toUtf8() + "</string>";
    }

    static bool Complete(const QByteArray& answer)
    {
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QByteArray head = answer.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        if (at < 0)
            return false;
        const qsizetype lineEnd = head.indexOf("\r\n", at);
        const long long length = head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toLongLong();
        return answer.size() - end - 4 >= length;
    }

    static std::optional<QString> Parse(const QByteArray& xml)
    {
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("fault"))
                return std::nullopt;
            if (reader.isStartElement() && reader.name() == QLatin1String("value"))
                break;
        }
        // A value without a type element is a string.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isCharacters() && !reader.isWhitespace())
                return reader.text().toString();
            if (reader.isEndElement())
                return QString();
            if (reader.isStartElement()) {
                const bool base64 = reader.name() == QLatin1String("base64");
                const QString text = reader.readElementText();
                return base64 ? QString::fromUtf8(QByteArray::fromBase64(text.toLatin1())) : text;
            }
        }
        return std::nullopt;
    }

    QTemporaryDir dir_;
    QProcess xvfb_;
    QProcess fldigi_;
    QString display_;
    quint16 port_ = 0;
};
