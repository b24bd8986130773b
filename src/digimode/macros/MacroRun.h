#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// What one macro asks of the digital window, in the order the window carries
// it out: the rig's split, the QSL choice, the engine's NET switch, AutoCQ,
// the windows, the deferred saving, then the shifts and rig commands, and
// last the text put into the TX window and the start of the transmission.
struct MacroRun {
    bool SplitOff = false;
    bool AskSplit = false;
    bool CqCalled = false; // the macro calls CQ (" CQ " or " CQDX ")
    bool QslQueued = false;
    std::optional<bool> Net;
    bool AutoCq = false;
    QString AutoCqText; // the text AutoCQ runs again
    bool ClearTxWindow = false;
    bool ClearRxWindow = false;
    bool SaveQso = false;
    bool Transmit = false;
    bool FocusContestCall = false;
    // Set when the contest exchange is sent: the contest time ("hhmm") for
    // the panel's exchange texts.
    std::optional<QString> ContestTime;
    // The Morse identification sent after the text.
    std::optional<QString> CwIdText;
    // "<SETFREQ:n>" values in text order; a value that is no number is absent.
    std::vector<int> RxFrequencies;
    // Raw rig commands in text order, the hexadecimal ones first.
    std::vector<QByteArray> CatCommands;
    // The text for the TX window.
    QString Text;
};
