/*
 * Carries a contact from two polled text files into the entry. Each poll first reads the message
 * file, which fills the report, locator and call and sets pendingCall_, and then the log file,
 * whose last line saves the contact if it names that call. The mode and both calls are kept
 * between polls, because each step uses what earlier ones learnt.
 */
#include "station/outside/Wsjt6FileBridge.h"

#include "core/FileHelpers.h"
#include "station/outside/WsjtFileRules.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

using Field = OutsideEntry::Field;

} // namespace

Wsjt6FileBridge::Wsjt6FileBridge(OutsideEntry& entry, QString& currentModeText, BridgeWindow window)
    : entry_(entry), handOver_(entry, currentModeText), window_(std::move(window)) {}

void Wsjt6FileBridge::PollWsjt6(const QString& programPath) {
    // A path stored on Windows names its folders with backslashes.
    const QFileInfo program(QString(programPath).replace(u'\\', u'/'));
    if (program.fileName().isEmpty() || !window_.IsRunning(program.fileName())) {
        window_.SetConnectButton(false);
        window_.RefreshFromRig();
        return;
    }
    // Without an open log nothing is read, so the remembered lines and calls stay as they are.
    if (!entry_.LogOpen())
        return;
    // This is the mode learnt by an earlier poll, as the files are read further down; it is empty
    // until one of them has named a mode.
    handOver_.SwitchMode(modeText_);
    window_.SetConnectButton(true);
    const QDir folder = program.absoluteDir();
    ReadAllTxt(folder.filePath(QStringLiteral("ALL.TXT")));
    ReadWsjt6Log(folder.filePath(QStringLiteral("WSJT.LOG")));
}

void Wsjt6FileBridge::ReadAllTxt(const QString& allTxt) {
    QStringList lines;
    ReadLastLines(10, lines, allTxt);
    // The scan works with the calls known from earlier polls, since the sent line is evaluated
    // after it. While they are empty no line matches.
    const WsjtHeard heard = ScanWsjt6Received(lines, myCall_, dxCall_);
    if (heard.What == WsjtHeard::Kind::Grid)
        handOver_.OfferGrid(heard.Value);
    else if (heard.What == WsjtHeard::Kind::Report)
        handOver_.Offer(Field::Reportrcvd, heard.Value);

    const Wsjt6Sent sent = ScanWsjt6Sent(lines);
    // The newest transmission told nothing usable, so mode, calls and pending call keep their
    // values.
    if (sent.What == Wsjt6Sent::Kind::Nothing)
        return;
    modeText_ = sent.Mode;
    myCall_ = sent.MyCall;
    if (sent.What == Wsjt6Sent::Kind::OwnCq)
        return;
    if (sent.What == Wsjt6Sent::Kind::CallWithLocator)
        dxCall_ = sent.DxCall;
    else
        handOver_.Offer(Field::Reportsent, sent.Report);
    // The same sent line is met again on later polls; the comparison keeps an unchanged call from
    // being set each time.
    if (entry_.Text(Field::Calling) != sent.DxCall)
        entry_.SetText(Field::Calling, sent.DxCall);
    pendingCall_ = sent.DxCall;
}

void Wsjt6FileBridge::ReadWsjt6Log(const QString& logFile) {
    QStringList lines;
    ReadLastLines(1, lines, logFile);
    const QString line = lines.value(0).trimmed();
    // The exchange marks the log as seen and lets only the first read in here, so a contact logged
    // before the start is not saved again. An empty line is remembered too.
    if (!std::exchange(logSeen_, true)) {
        lastLogLine_ = line;
        return;
    }
    if (line.isEmpty() || line == lastLogLine_)
        return;
    const Wsjt6LogLine logged = ParseWsjt6LogLine(line);
    // The line is not remembered here, so it is looked at again on the next poll and still counts
    // if its call becomes the pending one.
    if (logged.Call.isEmpty() || logged.Call != pendingCall_)
        return;
    modeText_ = logged.Mode;
    // The reports stand in the entry; they go with the call through its analysis.
    QHash<QString, QString> fields{{QStringLiteral("CALL"), logged.Call},
                                   {QStringLiteral("MODE"), logged.Mode},
                                   {QStringLiteral("RST_SENT"), entry_.Text(Field::Reportsent)},
                                   {QStringLiteral("RST_RCVD"), entry_.Text(Field::Reportrcvd)}};
    if (entry_.Text(Field::mGrid).trimmed().isEmpty())
        fields.insert(QStringLiteral("GRIDSQUARE"), logged.Grid);
    // A refused hand-over leaves lastLogLine_ and pendingCall_ alone, so the next poll tries
    // again.
    if (!handOver_.LogContact(fields))
        return;
    // Clearing the call would not be enough: the sent line may still be among the last ten and set
    // it again. The remembered line is what stops a second save.
    lastLogLine_ = line;
    pendingCall_.clear();
}
