#pragma once

#include "platform/PacedWork.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <deque>

class QLocalSocket;

// The per-user local socket on which outside programs reach the running log
// with the messages they would post to its window elsewhere. It lives in a
// folder only the user can enter, and a connection whose peer is another user
// is closed unread. One message per line, UTF-8:
//   CwType_Message <WParam> <LParam>   the CW keyboard program wrote loginput.ini
//   ShowPluginText <text>              a text for a message box
//   AllAudioRecorder__Message <button> <state>   the audio recorder's button 1..5 is enabled when state is 1
// Lines out, to every connected program:
//   AudioRecorder__Message <code>      a command for the audio recorder
//   VAZ_CW <code>                      a command of the CwType button bar
// Anything else, and lines longer than MaxLineBytes, are ignored. Every
// complete line is taken off the socket before the first is handed on, so a
// receiver may run a modal dialog while the peer goes away. The lines are
// handed on in order, a few milliseconds' worth per turn of the event loop.
class OutsideMessageServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxLineBytes = 4096;

    explicit OutsideMessageServer(QObject* parent = nullptr);
    ~OutsideMessageServer() override;

    // "<private folder>/VORNIK_Zur3-messages-<settings folder hash>"; empty without a private folder.
    static QString DefaultName();
    bool Listen(const QString& name = DefaultName());
    QString ServerName() const { return server_.fullServerName(); }
    // The user whose programs may connect: this process's own unless a test says otherwise.
    void SetAllowedUid(uint uid) { allowedUid_ = uid; }
    // The line, with its line end added, to every connected program.
    void Broadcast(const QByteArray& line);

signals:
    void CwTypeMessage(quint32 wParam, qint64 lParam);
    void PluginText(const QString& text);
    void AudioRecorderState(int button, bool enabled);

private:
    void Accept();
    void Read(QLocalSocket* socket);
    static QList<QByteArray> TakeLines(QLocalSocket& socket);
    // The oldest line waiting handed on; false when none waits.
    bool HandleNext();
    void Handle(const QByteArray& line);

    // A child, as are the connections it accepts: they go with this object.
    QLocalServer server_{this};
    uint allowedUid_;
    std::deque<QByteArray> waiting_;
    PacedWork handing_{[this] { return HandleNext(); }, this};
};
