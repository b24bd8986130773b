/*
 * Follows WSJT-X by reading its files anew at each poll and carries what they say into the log
 * entry. A poll first settles the operator's call and whether the program runs, then takes the DX
 * call and mode from the status file, then the exchange, and the ADIF log last. That order
 * matters: the scans of ALL.TXT need both calls, and a logged contact is completed from pending_,
 * which the earlier steps fill.
 */
#include "station/outside/WsjtxFileBridge.h"

#include "core/FileHelpers.h"
#include "station/outside/WsjtFileRules.h"

#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace {

using Field = OutsideEntry::Field;

QString WsjtxLastLine(const QString& file) {
    QStringList lines;
    ReadLastLines(1, lines, file);
    return lines.value(0).trimmed();
}

// The second key is read only when the first is missing or empty; without a settings file the
// operator's call is empty.
QString MyCallOf(const QString& settingsFile) {
    if (settingsFile.isEmpty() || !QFileInfo::exists(settingsFile))
        return {};
    const QSettings settings(settingsFile, QSettings::IniFormat);
    // Early versions keep the call under "Common", later ones under "Configuration".
    const QString call = settings.value(QStringLiteral("Common/MyCall")).toString();
    return (call.isEmpty() ? settings.value(QStringLiteral("Configuration/MyCall")).toString() : call)
        .trimmed()
        .toUpper();
}

} // namespace

WsjtxFileBridge::WsjtxFileBridge(OutsideEntry& entry, QString& currentModeText, LoggedContactKeys& saved,
                                 BridgeWindow window)
    : entry_(entry), handOver_(entry, currentModeText), saved_(saved), window_(std::move(window)) {}

void WsjtxFileBridge::PollWsjtx(const Files& files) {
    myCall_ = MyCallOf(files.SettingsFile);
    const QString program = QFileInfo(files.Program).fileName();
    if (program.isEmpty() || !window_.IsRunning(program)) {
        window_.SetConnectButton(false);
        window_.RefreshFromRig();
        return;
    }
    // Nothing below runs without an open log, so the log file's last line is first remembered at
    // the poll that finds both the program running and a log open.
    if (!entry_.LogOpen())
        return;
    const WsjtxStatus status = ParseWsjtxStatus(WsjtxLastLine(files.StatusFile));
    dxCall_ = status.DxCall.trimmed().toUpper();
    handOver_.SwitchMode(status.Mode);
    if (entry_.Text(Field::Calling) != dxCall_) {
        if (dxCall_.isEmpty()) {
            entry_.SetText(Field::Calling, dxCall_);
            entry_.SetText(Field::Reportrcvd, QStringLiteral("-10"));
            entry_.SetText(Field::Reportsent, QStringLiteral("-10"));
        } else {
            // ReadWsjtxLog accepts a logged line only for the call kept here.
            pending_.Call = dxCall_;
            // Through the analysis, which would put its own reports over them.
            entry_.AnalyseWith(dxCall_, {QStringLiteral("RST_RCVD=-10"), QStringLiteral("RST_SENT=-10")});
        }
    }
    window_.SetConnectButton(true);
    ReadAllTxt(files.AllTxt);
    ReadWsjtxLog(files.LogFile);
}

void WsjtxFileBridge::ReadAllTxt(const QString& allTxt) {
    QStringList lines;
    ReadLastLines(10, lines, allTxt);
    WsjtxUdpLink::TakeHeard(ScanWsjtxReceived(lines, myCall_, dxCall_), handOver_, pending_);
    const WsjtHeard sent = ScanWsjtxSent(lines, myCall_, dxCall_);
    if (sent.What == WsjtHeard::Kind::Report) {
        handOver_.Offer(Field::Reportsent, sent.Value);
        pending_.ReportSent = sent.Value;
        pending_.Call = dxCall_;
    }
}

void WsjtxFileBridge::ReadWsjtxLog(const QString& logFile) {
    const QString line = WsjtxLastLine(logFile);
    // False just once. An empty line is remembered too, so the first contact written to an empty
    // log file counts as new.
    if (!std::exchange(logSeen_, true)) {
        lastLogLine_ = line;
        return;
    }
    if (line.isEmpty() || line == lastLogLine_)
        return;
    QHash<QString, QString> fields = EntryHandOver::AdifRecordFields(line);
    const QString call = fields.value(QStringLiteral("CALL")).trimmed().toUpper();
    // A contact of another call is looked at again at the next poll.
    if (call.isEmpty() || call != pending_.Call)
        return;
    const QString key = LoggedContactKeys::Key(call, fields.value(QStringLiteral("QSO_DATE")),
                                               fields.value(QStringLiteral("TIME_ON")));
    // A contact already saved from WSJT-X's datagrams is not saved again.
    if (!saved_.Contains(key)) {
        WsjtxUdpLink::CompleteFromExchange(fields, pending_);
        // A contact that is not taken leaves lastLogLine_ and pending_ as they were, so the next
        // poll tries the same line again.
        if (!handOver_.LogContact(fields))
            return;
        saved_.Add(key);
    }
    // Reached for a contact already in saved_ too: the line is done with either way, and its
    // reports must not pass to the next contact.
    lastLogLine_ = line;
    pending_ = WsjtxUdpLink::Pending{};
}
