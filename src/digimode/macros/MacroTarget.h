#pragma once

#include <QByteArray>
#include <QString>

// What a macro acts on: the rig, the engine, the entry panel and the digital
// window's transmit side. The digital window implements it; tests fake it.
class MacroTarget {
public:
    virtual ~MacroTarget() = default;
    // Every macro run starts without AutoCQ; its own token arms it again.
    virtual void StopAutoCq() = 0;
    virtual void SplitOff() = 0;
    // Asks for the split offset and sets it.
    virtual void AskSplit() = 0;
    virtual void SetCqCalled(bool called) = 0;
    virtual void SetQslQueued() = 0;
    virtual void SetNet(bool on) = 0;
    virtual void ArmAutoCq(const QString& text) = 0;
    virtual void ClearTxWindow() = 0;
    virtual void SetClearRxPending() = 0;
    virtual void SetSaveQsoPending() = 0;
    virtual void FocusContestCall() = 0;
    // The contest exchange is sent at this time ("hhmm").
    virtual void UseContestTime(const QString& time) = 0;
    virtual void SetCwId(const QString& text) = 0;
    // The clicked frequency; above 0 the active channel's RX frequency moves there.
    virtual void ShiftRx(int hz) = 0;
    virtual bool CatActive() const = 0;
    // A raw command to the selected rig, no reply expected.
    virtual void SendCat(const QByteArray& command) = 0;
    // The text replaces the TX window's selection at its insertion point.
    virtual void InsertText(const QString& text) = 0;
    // Starts sending the TX window when it is not already sending.
    virtual void StartTransmission() = 0;
};
