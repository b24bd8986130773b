#pragma once

#include "station/outside/BridgeWindow.h"
#include "station/outside/EntryHandOver.h"
#include "station/outside/LoggedContactKeys.h"
#include "station/outside/WsjtxUdpLink.h"

#include <QString>

// WSJT-X on the entry through its files, polled each second: the status file
// brings the DX call and mode, ALL.TXT the reports and the locator, and a new
// line of the ADIF log for the DX call completes the entry and saves it once.
// The log line there at the first poll is only remembered, so a restart never
// saves the last contact again.
class WsjtxFileBridge {
public:
    struct Files {
        QString Program;      // the program's path: its file name is the process looked for
        QString SettingsFile; // the operator's call under "MyCall"
        QString StatusFile;   // wsjtx_status.txt
        QString AllTxt;       // ALL.TXT
        QString LogFile;      // wsjtx_log.adi
    };

    WsjtxFileBridge(OutsideEntry& entry, QString& currentModeText, LoggedContactKeys& saved, BridgeWindow window);

    void PollWsjtx(const Files& files);

    const WsjtxUdpLink::Pending& Exchange() const { return pending_; }

private:
    void ReadAllTxt(const QString& allTxt);
    void ReadWsjtxLog(const QString& logFile);

    OutsideEntry& entry_;
    EntryHandOver handOver_;
    LoggedContactKeys& saved_;
    BridgeWindow window_;
    QString myCall_;
    QString dxCall_;
    QString lastLogLine_;
    bool logSeen_ = false;
    WsjtxUdpLink::Pending pending_;
};
