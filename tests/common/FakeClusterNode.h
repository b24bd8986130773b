#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A DX-cluster node on 127.0.0.1 at a free port for tests. It replays a
// transcript to the first client that connects: each step waits until the
// client has sent a given text (nothing to wait for: at once) and then sends
// its bytes. Every byte the client sends is recorded.
class FakeClusterNode : public QObject {
public:
    struct Step {
        QByteArray WaitFor; // sent by the client before this step's bytes go out
        QByteArray Send;
    };

    explicit FakeClusterNode(QList<Step> transcript = {}) : transcript_(std::move(transcript)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                if (client_) {
                    socket->close();
                    continue;
                }
                client_ = socket;
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this] {
                    received_ += client_->readAll();
                    Play();
                });
                Play();
            }
        });
    }

    quint16 Port() const { return server_.serverPort(); }
    QByteArray Received() const { return received_; }
    bool Connected() const { return client_ && client_->state() == QAbstractSocket::ConnectedState; }
    // Every step of the transcript has gone out.
    bool Finished() const { return next_ >= transcript_.size(); }

    void Send(const QByteArray& bytes) {
        if (client_)
            client_->write(bytes);
    }
    void Drop() {
        if (client_)
            client_->disconnectFromHost();
    }

    // A spot line as DXSpider lays it out: the call at column 27, the time at column 71.
    static QByteArray Spot(const QByteArray& spotter, double khz, const QByteArray& call,
                           const QByteArray& comment, const QByteArray& time) {
        return "DX de " + (spotter + ':').leftJustified(7) + QByteArray::number(khz, 'f', 1).rightJustified(11) +
               "  " + call.leftJustified(12) + ' ' + comment.leftJustified(30) + ' ' + time + "\r\n";
    }

    // A login as real nodes do it: the prompt without a line end, telnet
    // negotiation, the password prompt, a banner with an IAC inside a line,
    // spots (one by CW Skimmer), forecasts, an announcement, talk that
    // mentions "password:", the node prompt.
    static QList<Step> LoginTranscript(const QByteArray& login, const QByteArray& password = "secret") {
        const QByteArray iac = "\xff";
        return {
            {{}, iac + "\xfd\x18" + iac + "\xfb\x01" + "Welcome to the TEST-1 DX cluster\r\n\r\nlogin: "},
            {login + "\r\n", iac + "\xfa\x18\x01" + iac + "\xf0" + "Password: "},
            {password + "\r\n",
             "Hello " + login + ", this is TEST-1 in Hometown\r\n"
             "Cluster: 12 nodes, 345 users, uptime 10 " + iac + iac + " 4\r\n" +
                 Spot("W3LPL", 14025.0, "K1ABC", "599 TNX", "1234Z") +
                 Spot("DL1ABC-#", 7012.5, "UA9XYZ", "CW 22 dB 24 WPM CQ", "1235Z") + "WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms\r\n"
                 "WCY de DK0WCY-1 <19> : K=2 expK=0 A=9 R=87 SFI=150 SA=qui GMF=qui Au=no\r\n"
                 "To ALL de G4ABC: contest this week" + iac + "\xf1" + "end\r\n" +
                 login + " de W1AW: hi, what is the password: for the web page?\r\n"
                 "login: nobody asked\r\n" +
                 Spot("F5XYZ", 21074.0, "JA1ABC", "FT8 -12 dB", "1236Z") +
                 login + " de TEST-1 15-Dec-2026 1240Z dxspider >\r\n"},
        };
    }

private:
    void Play() {
        while (client_ && next_ < transcript_.size()) {
            const Step& step = transcript_[next_];
            if (!step.WaitFor.isEmpty() && !received_.mid(waitFrom_).contains(step.WaitFor))
                return;
            waitFrom_ = received_.size();
            client_->write(step.Send);
            ++next_;
        }
    }

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QList<Step> transcript_;
    qsizetype next_ = 0;
    qsizetype waitFrom_ = 0;
    QByteArray received_;
};
