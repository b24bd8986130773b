#pragma once

#include "cluster/telnet/ReadSlicer.h"
#include "cluster/telnet/TelnetSession.h"

#include <QObject>
#include <QTcpSocket>

// The connection to one DX-cluster node: the socket (never waited on), the
// telnet layer, the lines and where they go. The login answers go out by
// themselves; everything else arrives as signals, one batch per slice of a
// read (a read of many lines comes in slices, the event loop running between).
class TelnetConnection : public QObject {
    Q_OBJECT
public:
    explicit TelnetConnection(QObject* parent = nullptr);
    // Closes the line without a word to those listening: they may be gone already.
    ~TelnetConnection() override;

    void ConnectToNode(const QString& host, quint16 port, const TelnetLineRouter::Login& login);
    void Disconnect();
    bool IsOpen() const;

    // Sends one command line; nothing happens without a connection.
    void SendTelnetCommand(const QString& text);
    // Routes the text still waiting for its line end as a line of its own,
    // once everything received before it was handed on.
    void FlushPending();

signals:
    void Connecting();
    void Connected();
    void Disconnected();
    void StatusText(const QString& text);
    void ConnectFailed(const QString& error);
    // The lines of one read, for the pages.
    void LinesRouted(const TelnetLineRouter::Batch& batch);
    // After every read: the node's question still waiting for its line end, or nothing.
    void PromptPending(const QString& prompt);
    // The spot lines of one read, in order, for the spot parser.
    void SpotLinesReceived(const QStringList& lines);

private:
    void Deliver(const TelnetSession::Output& out);

    QTcpSocket socket_;
    TelnetSession session_;
    // Destroyed before the session it feeds.
    ReadSlicer slicer_;
    bool failedBeforeConnect_ = false;
};
