#pragma once

#include "cluster/skimmer/SkimmerSession.h"
#include "cluster/telnet/ReadSlicer.h"

#include <QObject>
#include <QTcpSocket>

// The link to CW Skimmer's telnet server on this computer (127.0.0.1). The
// socket is never waited on; what it brings arrives as signals, one batch per
// slice of a read. Its login is answered by itself.
class SkimmerLink : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 7300;

    explicit SkimmerLink(QObject* parent = nullptr);
    // Closes the socket without a word to those listening: they may be gone already.
    ~SkimmerLink() override;

    // Opens the link unless it is open; the login answers the server's questions.
    void ConnectCwSkimmer(const TelnetLineRouter::Login& login);
    void Close();
    bool IsConnected() const { return FSkimmerConnected; }
    // One command line to CW Skimmer, ended by a line feed; nothing without a connection.
    void SendSkimmerCommand(const QString& text);

    // CW Skimmer's port; only tests change it.
    quint16 Port = DefaultPort;

signals:
    void Connected();
    void Disconnected();
    // CW Skimmer ended the link or it failed to open; Close does not count.
    void Dropped();
    // A failure other than CW Skimmer ending the link.
    void SocketError(int code);
    // Everything a read brought, for the developer's trace.
    void TextReceived(const QString& text);
    // The lines of one read for the node window.
    void LinesRouted(const TelnetLineRouter::Batch& batch);
    // The spot lines of one read, in order, for the spot parser.
    void SpotLinesReceived(const QStringList& lines);
    void CallClicked(const QString& call);
    void CallSpotted(const QString& call);

private:
    void Take(QByteArrayView bytes);

    QTcpSocket SkimerTelnetSocket;
    SkimmerSession session_;
    // What a read brought, in slices of whole lines.
    ReadSlicer slicer_;
    bool FSkimmerConnected = false;
    bool closing_ = false;
};
