#include "digimode/cw/DigitalCwKeying.h"

#include "digimode/cw/CwTxText.h"
#include "station/keyer/TCWtype.h"

#include <algorithm>
#include <utility>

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

DigitalCwKeying::~DigitalCwKeying() {
    Stop();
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
    return sending_ || tuning_;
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
    // A second start while sending would key the text again from its beginning.
    if (sending_)
        return;
    emit EntryModeRequested();
    keyer_.SetSound(!SoundOn || SoundOn());
    const QString text = tx_.Text();
    if (text.isEmpty())
        return;
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 32; });
    FTxSentPos = int(first - text.cbegin());
    FCwSentCount = 0;
    sending_ = true;
    keyer_.StartSending();
    emit TxState(1);
    SendNextCwChar();
}

void DigitalCwKeying::SendNextCwChar() {
    if (!sending_)
        return;
    for (;;) {
        const QString text = tx_.Text();
        if (FTxSentPos >= text.size() || (ContestMode && ContestMode()) ||
            QStringView(text).mid(FTxSentPos, kEndOfTransmission.size()) == kEndOfTransmission) {
            EndCwSending();
            return;
        }
        const QChar character = text[FTxSentPos];
        tx_.MarkSent(FTxSentPos);
        ++FTxSentPos;
        // Line breaks are not keyed: the next character follows at once.
        if (character == QLatin1Char('\r') || character == QLatin1Char('\n') || character.isNull())
            continue;
        FCwSentCount = SentCount();
        keyer_.SendText(QString(character));
        SendCharTimer.start();
        emit CharSent(character);
        return;
    }
}

void DigitalCwKeying::Poll() {
    // The keyer counts a character as sent when its letter space begins.
    if (SentCount() > FCwSentCount) {
        SendCharTimer.stop();
        SendNextCwChar();
    } else if (!keyer_.IsSending()) {
        // Stopped elsewhere, or busy with an announcement: the text is not keyed.
        EndCwSending();
    }
}

void DigitalCwKeying::EndCwSending() {
    Finish(true);
}

void DigitalCwKeying::Finish(bool textEnded) {
    SendCharTimer.stop();
    const bool wasSending = std::exchange(sending_, false);
    FTxSentPos = 0;
    tx_.Clear();
    keyer_.StopSending();
    // The keying thread releases the key too; this holds when it was never pressed.
    if (KeyLine)
        KeyLine(false);
    if (!wasSending)
        return;
    emit TxState(0);
    if (textEnded)
        emit Ended();
}

void DigitalCwKeying::Stop() {
    if (tuning_)
        Tune(false);
    if (sending_)
        Finish(false);
}

void DigitalCwKeying::KeyerTx(bool on) {
    emit PttRequested(on);
}

void DigitalCwKeying::Tune(bool on) {
    if (UseCwType && UseCwType()) {
        emit VazCw(on ? kVazTune : kVazStop);
        if (!on)
            emit VazCw(kVazReceive);
        return;
    }
    tuning_ = on;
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
