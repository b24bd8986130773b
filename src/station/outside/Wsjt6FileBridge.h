#pragma once

#include "station/outside/BridgeWindow.h"
#include "station/outside/EntryHandOver.h"

#include <QString>

// WSJT 6 (also 7 and 9) on the entry through the files in its program
// folder, polled each second: what it sent in ALL.TXT names the DX, the
// operator and the mode, what it decoded the DX's report and locator, and a
// new line of WSJT.LOG for the DX saves the contact. The log line there at
// the first poll is only remembered.
class Wsjt6FileBridge {
public:
    Wsjt6FileBridge(OutsideEntry& entry, QString& currentModeText, BridgeWindow window);

    // programPath: the program; its folder holds ALL.TXT and WSJT.LOG.
    void PollWsjt6(const QString& programPath);

    const QString& PendingCall() const { return pendingCall_; }

private:
    void ReadAllTxt(const QString& allTxt);
    void ReadWsjt6Log(const QString& logFile);

    OutsideEntry& entry_;
    EntryHandOver handOver_;
    BridgeWindow window_;
    QString modeText_;
    QString myCall_;
    QString dxCall_;
    QString lastLogLine_;
    bool logSeen_ = false;
    QString pendingCall_;
};
