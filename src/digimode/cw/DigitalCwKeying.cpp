#include "digimode/cw/DigitalCwKeying.h"

#include "digimode/cw/CwTxText.h"
#include "station/keyer/TCWtype.h"

#include <algorithm>

namespace {
const QString kEndOfTransmission = QStringLiteral("(RX&C)");
// The outside CW keyboard program's codes: tune, and stop tuning (two codes).
constexpr int kVazTune = 127;
constexpr int kVazStop = 126;
constexpr int kVazReceive = 110;
} // namespace

DigitalCwKeying::DigitalCwKeying(TCWtype& keyer, CwTxText& tx, QObject* parent)
    : QObject(parent), keyer_(keyer), tx_(tx) {
    SendCharTimer.setInterval(PollMs);
    connect(&SendCharTimer, &QTimer::timeout, this, &DigitalCwKeying::Poll);
    connect(&keyer_, &TCWtype::OnTX, this, &DigitalCwKeying::KeyerTx);
}

bool DigitalCwKeying::CwKeyerReady() {
    if (UseCwType && UseCwType()) {
        // No build of the outside program exists for this system.
        emit Message(QStringLiteral("The program \"CwType\"  is not installed, "));
        return false;
    }
    return true;
}

bool DigitalCwKeying::IsTransmitting() const {
    return SendCharTimer.isActive() || keyer_.IsSending();
}

int DigitalCwKeying::SentCount() const {
    // The keyer's sent text starts with one blank.
    return std::max<int>(0, int(keyer_.GetSentText().size()) - 1);
}

void DigitalCwKeying::StartCwSending() {
    if (ContestMode && ContestMode()) {
        emit Message(QStringLiteral("CW not work in Contest mode"));
        return;
    }
    emit EntryModeRequested();
    keyer_.SetSound(!SoundOn || SoundOn());
    const QString text = tx_.Text();
    if (text.isEmpty() || tx_.Caret() <= FTxSentPos)
        return;
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 32; });
    FTxSentPos = int(first - text.cbegin());
    FCwSentCount = 0;
    awaitingSent_ = false;
    keyer_.StartSending();
    emit TxState(1);
    SendNextCwChar();
}

void DigitalCwKeying::SendNextCwChar() {
    for (;;) {
        const QString text = tx_.Text();
        if (FTxSentPos >= text.size() || FStopTx ||
            QStringView(text).mid(FTxSentPos, kEndOfTransmission.size()) == kEndOfTransmission) {
            EndCwSending();
            return;
        }
        if (tx_.Caret() <= FTxSentPos) {
            // Waits for the operator: the poll goes on, so typing resumes sending.
            SendCharTimer.start();
            return;
        }
        const QChar character = text[FTxSentPos];
        tx_.MarkSent(FTxSentPos);
        ++FTxSentPos;
        // Line breaks are not keyed: the next character follows at once.
        if (character == QLatin1Char('\r') || character == QLatin1Char('\n') || character.isNull())
            continue;
        keyer_.SendText(QString(character));
        awaitingSent_ = true;
        SendCharTimer.start();
        emit CharSent(character);
        return;
    }
}

void DigitalCwKeying::Poll() {
    const int sent = SentCount();
    if (FStopTx) {
        EndCwSending();
        return;
    }
    if (awaitingSent_ && sent > FCwSentCount) {
        FCwSentCount = sent;
        awaitingSent_ = false;
    }
    if (!awaitingSent_ && tx_.Caret() > FTxSentPos) {
        SendCharTimer.stop();
        SendNextCwChar();
    }
}

void DigitalCwKeying::EndCwSending() {
    SendCharTimer.stop();
    FTxSentPos = 0;
    tx_.Clear();
    keyer_.StopSending();
    emit TxState(0);
    FStopTx = false;
    emit Ended();
}

void DigitalCwKeying::KeyerTx(bool on) {
    if (!on)
        FStopTx = false;
    emit PttRequested(on);
}

void DigitalCwKeying::Tune(bool on) {
    if (UseCwType && UseCwType()) {
        emit VazCw(on ? kVazTune : kVazStop);
        if (!on)
            emit VazCw(kVazReceive);
        return;
    }
    if (on) {
        KeyerTx(true);
        if (KeyLine)
            KeyLine(true);
    } else {
        if (KeyLine)
            KeyLine(false);
        KeyerTx(false);
    }
}
