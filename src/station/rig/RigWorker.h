#pragma once

#include "station/rig/HamlibRig.h"
#include "station/rig/RigSettings.h"
#include "station/rig/RigSnapshot.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

// The one owner of a rig's Hamlib link, living on the rig's own thread: it
// polls the rig, runs the commands in the order they came and hands every
// reading out as a snapshot. A rig that stops answering keeps its last good
// values with the status NotResponding; its link is then closed and opened
// again at every poll until the rig answers, so a rig switched off or a
// rigctld restarted comes back by itself.
class RigWorker : public QObject {
    Q_OBJECT
public:
    explicit RigWorker(int rigNumber, QObject* parent = nullptr);
    ~RigWorker() override;

    // All of these run on the worker's thread.
    void Start(const RigSettings& settings);
    void Stop();
    void Poll();
    void SetParam(int param);
    void SetFrequency(int param, int hz);
    void SendCustomCommand(const QByteArray& command, int replyLength, const QByteArray& replyEnd);

signals:
    void SnapshotTaken(const RigSnapshot& snapshot);
    // The rig's answer to a custom command (empty for a reply length of 0).
    void CustomReplied(const QByteArray& command, const QByteArray& reply);
    void CustomFailed(const QByteArray& command, const QString& error);

private:
    bool EnsureOpen();
    void Publish(RigStatus status);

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
