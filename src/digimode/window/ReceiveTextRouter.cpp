/*
 * Sorts received characters by channel and state, then turns them into window text, words and log
 * lines. MMVARIRxChar drops, queues or passes a text on; what passes reaches AppendOne character
 * by character, either directly or through Replay for queued text. AppendOne unifies line ends,
 * collects the current word, writes to the target and only then signals activity or a finished
 * line. Queued text has not been through AppendOne, so it is neither shown nor logged until it is
 * replayed.
 */
#include "digimode/window/ReceiveTextRouter.h"

#include <utility>

namespace {

const QString kRxBackspace = QStringLiteral("\b");

// Letters, digits and "/" make the words call recognition looks at.
bool IsWordChar(QChar c) {
    const ushort u = c.unicode();
    // "/" sits directly before "0" in the character table, so one range covers it and the digits.
    return (u >= '/' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

} // namespace

ReceiveTextRouter::ReceiveTextRouter(RxTextTarget& target, QObject* parent)
    : QObject(parent), target_(target) {
    // The first word after a start or reset carries a leading blank: "DL1" is handed over as "
    // DL1", the following word without it.
    FRxWord.fill(QStringLiteral(" "));
}

void ReceiveTextRouter::MMVARIRxChar(int nIndex, const QString& strChar) {
    const bool transmitting = IsTransmitting();
    // The transmitted echo is wanted on screen or in the log, or not at all.
    if (transmitting && !Settings.ShowTransmittedTextOnRxWindow && !Settings.SaveToRxLog)
        return;
    if (nIndex < 0 || nIndex >= kChannels)
        return;
    if (FMultiModeOn && nIndex > 0) {
        // Channels 1..12 belong to the twelve-channel window while the mode is
        // on; they never reach the hidden tabs.
        if (transmitting)
            return;
        if (strChar == kRxBackspace)
            RxBackspace(nIndex, RxTextTarget::Pane::MultiMode);
        else
            AppendRxChar(nIndex, strChar, RxTextTarget::Pane::MultiMode);
        FRxHold[size_t(nIndex)] = false;
        return;
    }
    // Channels 9 to 12 have no tab, so outside the mode their text is dropped.
    if (nIndex >= kTabChannels)
        return;
    const size_t ch = size_t(nIndex);
    if (FRxHold[ch] || FRxHoldAll) {
        FPendingRxText[ch] += strChar;
        return;
    }
    // Older text goes first to keep the order. The queue is emptied before the replay, so a nested
    // call from a signal cannot show it twice.
    if (!FPendingRxText[ch].isEmpty())
        Replay(nIndex, std::exchange(FPendingRxText[ch], QString()));
    if (strChar == kRxBackspace)
        RxBackspace(nIndex, RxTextTarget::Pane::Tabs);
    else
        AppendRxChar(nIndex, strChar, RxTextTarget::Pane::Tabs);
}

// Queued texts are joined, so a backspace can stand anywhere among them and is looked for
// character by character.
void ReceiveTextRouter::Replay(int channel, const QString& text) {
    for (const QChar c : text) {
        if (c == QChar(8))
            RxBackspace(channel, RxTextTarget::Pane::Tabs);
        else
            AppendOne(channel, c, RxTextTarget::Pane::Tabs);
    }
}

void ReceiveTextRouter::AppendRxChar(int channel, const QString& text, RxTextTarget::Pane pane) {
    for (const QChar c : text)
        AppendOne(channel, c, pane);
}

void ReceiveTextRouter::AppendOne(int channel, QChar c, RxTextTarget::Pane pane) {
    const size_t ch = size_t(channel);
    const bool transmitting = IsTransmitting();
    // The flag is used up by the first echoed character of channel 0, whether or not a break is
    // needed. Since it is cleared before the nested call, that call cannot repeat itself. The
    // break also ends the log line, so received text and echo are logged apart.
    if (transmitting && channel == 0 && pane == RxTextTarget::Pane::Tabs && std::exchange(echoOnNewLine_, false) &&
        c != '\r' && c != '\n' && target_.LineOpen(pane, channel))
        AppendOne(channel, '\r', pane);
    // "\r\n" is one line end, "\n" alone is one, and every "\n" right after a
    // line end is dropped until another character arrives.
    if (c == '\n') {
        if (FLastRxCharCr[ch])
            return;
        c = '\r';
    }
    // Only "\n" is checked against this flag: "\r\r" gives two line ends, "\n\n" gives one.
    FLastRxCharCr[ch] = c == '\r';

    if (!transmitting) {
        if (IsWordChar(c)) {
            FRxWord[ch] += c;
        } else {
            // Two separators in a row hand over an empty word. The call comes before the separator
            // is inserted in the window.
            RecognizeRxWord(channel, std::exchange(FRxWord[ch], QString()));
        }
    } else {
        // Transmitted text never becomes a word, and a half-received word is dropped.
        FRxWord[ch].clear();
    }
    const QString text = c == '\r' ? QStringLiteral("\n") : QString(c);
    target_.InsertRxText(pane, channel, text, transmitting);
    if (channel == 0 && pane == RxTextTarget::Pane::Tabs) {
        emit RxActive();
        if (c == '\r') {
            emit LineCompleted(std::exchange(logLine_, QString()));
        } else {
            logLine_ += c;
        }
    }
}

void ReceiveTextRouter::RxBackspace(int channel, RxTextTarget::Pane pane) {
    target_.RemoveLastRxChar(pane, channel);
    // A line already logged stays logged; only the open line loses a character.
    if (channel == 0 && pane == RxTextTarget::Pane::Tabs && !logLine_.isEmpty())
        logLine_.chop(1);
}

void ReceiveTextRouter::HoldChannel(int channel) {
    if (channel >= 0 && channel < kTabChannels)
        FRxHold[size_t(channel)] = true;
}

// While SetHoldAll is on, the Flush shows nothing and the text stays queued.
void ReceiveTextRouter::ReleaseHolds() {
    for (int ch = 0; ch < kTabChannels; ++ch)
        FRxHold[size_t(ch)] = false;
    Flush();
}

void ReceiveTextRouter::ResetChannel(int channel) {
    if (channel < 0 || channel >= kChannels)
        return;
    FPendingRxText[size_t(channel)].clear();
    FRxHold[size_t(channel)] = false;
    FRxWord[size_t(channel)] = QStringLiteral(" ");
}

void ReceiveTextRouter::ClearHolds() {
    for (int ch = 0; ch < kTabChannels; ++ch) {
        FRxHold[size_t(ch)] = false;
        FPendingRxText[size_t(ch)].clear();
    }
}

void ReceiveTextRouter::SetPendingText(int channel, const QString& text) {
    if (channel >= 0 && channel < kChannels)
        FPendingRxText[size_t(channel)] = text;
}

QString ReceiveTextRouter::TakeUnfinishedLine() {
    return std::exchange(logLine_, QString());
}
