#pragma once

#include "station/rig/HamlibRig.h"
#include "station/rig/RigSettings.h"
#include "station/rig/RigSnapshot.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// The one owner of a rig's Hamlib link, living on the rig's own thread: it
// polls the rig, runs the commands in the order they came and hands every
// reading out as a snapshot. A rig that stops answering keeps its last good
// values with the status NotResponding; its link is then closed and opened
// again at every poll until the rig answers, so a rig switched off or a
// rigctld restarted comes back by itself. A rig without a model is never polled.
//
// A command goes only to a rig that answers, and only before its deliverBy
// time: one that waited behind a rig that stopped answering would pull the rig
// away from where it has been tuned since. Such a command is dropped and
// CommandDropped says so; it is never sent late.
class RigWorker : public QObject {
    Q_OBJECT
public:
    explicit RigWorker(int rigNumber, QObject* parent = nullptr);
    ~RigWorker() override;

    // All of these run on the worker's thread.
    void Start(const RigSettings& settings);
    void Stop();
    void Poll();
    void SetParam(int param, QDeadlineTimer deliverBy);
    void SetFrequency(int param, int hz, QDeadlineTimer deliverBy);
    void SendCustomCommand(const QByteArray& command, int replyLength, const QByteArray& replyEnd,
                           QDeadlineTimer deliverBy);
    // Whether the rig is read at intervals.
    bool IsPolling() const { return pollTimer_.isActive(); }

signals:
    void SnapshotTaken(const RigSnapshot& snapshot);
    // The rig's answer to a custom command (empty for a reply length of 0).
    void CustomReplied(const QByteArray& command, const QByteArray& reply);
    void CustomFailed(const QByteArray& command, const QString& error);
    // A command did not reach the rig; the text says why.
    void CommandDropped(const QString& message);
    // The rig's link could not be opened, told once for each new reason.
    void NotReached(const QString& message);

private:
    bool EnsureOpen();
    void Publish(RigStatus status);
    void LoseLink(const QString& error);
    // Why a command cannot go to the rig now; empty when it can.
    QString Refusal(const QDeadlineTimer& deliverBy) const;
    void Deliver(const QDeadlineTimer& deliverBy, const std::function<bool(QString&)>& send);

    int rigNumber_;
    RigSettings settings_;
    HamlibRig rig_;
    QTimer pollTimer_;
    bool running_ = false;
    bool everOnline_ = false;
    // The last reading, good values kept across failures.
    RigSnapshot snapshot_;
    QString lastError_;
};
