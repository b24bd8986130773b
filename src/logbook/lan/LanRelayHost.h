#pragma once

#include "logbook/lan/LanRelay.h"

#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <functional>

// The relay on a thread of its own, so that a station that hosts it keeps
// relaying while its window thread applies what arrives. It is called from
// the thread that made it and answers there; its events come back there.
// The group's secret is read when the relay starts.
class LanRelayHost : public QObject {
    Q_OBJECT
public:
    explicit LanRelayHost(std::function<QString()> groupSecret, QObject* parent = nullptr);
    ~LanRelayHost() override;

    bool Start(const QHostAddress& address, quint16 port = LanRelay::DefaultPort);
    void Stop();
    bool IsListening() const;
    quint16 Port() const;
    QStringList Admitted() const;
    void SetAdmitted(const QStringList& addresses);
    QStringList ActiveAddresses() const;
    // The thread the relay runs on.
    const QThread& Thread() const { return thread_; }

signals:
    void EventLine(const QString& line);
    void ConnectionsChanged();

private:
    // Runs work on the relay's thread and waits for it.
    template <typename Work>
    auto OnRelayThread(Work work) const;

    std::function<QString()> groupSecret_;
    mutable QMutex secretLock_;
    QString secret_;
    QThread thread_;
    QObject* anchor_ = nullptr; // lives on thread_
    LanRelay* relay_ = nullptr; // lives on thread_
};
