#pragma once

#include "station/rig/RigSettings.h"
#include "station/rig/RigSnapshot.h"

#include <QByteArray>
#include <QObject>
#include <QThread>

class RigWorker;

// One rig as the user-interface thread sees it: the values of the last
// snapshot its worker thread handed over, and writes that go to that thread
// in order. Nothing here waits for the rig. A write that cannot reach the rig
// in time is dropped, never sent late (CommandDropped).
class RigX : public QObject {
    Q_OBJECT
public:
    explicit RigX(int rigNumber, QObject* parent = nullptr);
    ~RigX() override;

    // Opens the rig's link and polls it; Stop closes it.
    void Start(const RigSettings& settings);
    void Stop();
    bool IsStarted() const { return started_; }

    // --- Values of the last snapshot ------------------------------------------
    const RigSnapshot& Snapshot() const { return snapshot_; }
    QString RigType() const { return snapshot_.RigType; }
    int ReadableParams() const { return snapshot_.ReadableParams; }
    int WriteableParams() const { return snapshot_.WriteableParams; }
    int Status() const { return static_cast<int>(snapshot_.Status); }
    QString StatusStr() const { return RigStatusText(snapshot_.Status); }
    int Freq() const { return snapshot_.Freq; }
    int FreqA() const { return snapshot_.FreqA; }
    int FreqB() const { return snapshot_.FreqB; }
    int RitOffset() const { return snapshot_.RitOffset; }
    int Vfo() const { return snapshot_.Vfo; }
    int Split() const { return snapshot_.Split; }
    int Rit() const { return snapshot_.Rit; }
    int Xit() const { return snapshot_.Xit; }
    int Tx() const { return snapshot_.Tx; }
    int Mode() const { return snapshot_.Mode; }

    // --- Writes (queued to the rig's thread) ------------------------------------
    void SetFreq(int hz);
    void SetFreqA(int hz);
    void SetFreqB(int hz);
    void SetPitch(int hz);
    void SetRitOffset(int hz);
    void SetVfo(int param) { SetParam(param); }
    void SetSplit(int param) { SetParam(param); }
    void SetRit(int param) { SetParam(param); }
    void SetXit(int param) { SetParam(param); }
    void SetTx(int param) { SetParam(param); }
    void SetMode(int param) { SetParam(param); }
    void ClearRit();
    void SendCustomCommand(const QByteArray& command, int replyLength, const QByteArray& replyEnd);

signals:
    // In this order for one snapshot: the rig type, the status, the values.
    void RigTypeChange(int rig);
    void StatusChange(int rig);
    void ParamsChange(int rig, int params);
    void CustomReply(int rig, const QByteArray& command, const QByteArray& reply);
    void CustomCommandFailed(int rig, const QByteArray& command, const QString& error);
    // A write did not reach the rig and will not be sent; the text says why.
    void CommandDropped(int rig, const QString& message);
    // The rig's link could not be opened; the text says why.
    void NotReached(int rig, const QString& message);

private:
    void SetParam(int param);
    void SetFrequency(int param, int hz);
    void Take(const RigSnapshot& snapshot);

    int rigNumber_;
    bool started_ = false;
    RigSnapshot snapshot_;
    QThread thread_;
    RigWorker* worker_ = nullptr; // lives on thread_
};
