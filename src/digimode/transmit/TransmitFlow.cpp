#include "digimode/transmit/TransmitFlow.h"
#include "digimode/transmit/TransmitStores.h"

#include "core/EntryTextHelpers.h"
#include "digimode/MmvariEngine.h"
#include "digimode/transmit/TransmitHost.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"

#include <QTextDocument>

namespace {

// Morse after the transmitted text ("<CW:...>") goes at this speed.
constexpr int kCwIdSpeed = 20;

const char* CaptionOf(int state) {
    switch (state) {
    case 0:
        return "TX";
    case 1:
        return "RX";
    case 2:
        return "ReqRX";
    case 3:
        return "Wait";
    default:
        return "Tone";
    }
}

} // namespace

TransmitFlow::TransmitFlow(MmvariEngine& engine, QTextDocument& txWindow, TransmitHost& host, FormStorage& storage,
                           QObject* parent)
    : QObject(parent), engine_(engine), txWindow_(txWindow), host_(host), storage_(storage), queue_(txWindow) {
    AUTOCQTimer.setInterval(1000);
    connect(&AUTOCQTimer, &QTimer::timeout, this, &TransmitFlow::AUTOCQTimerTimer);
}

bool TransmitFlow::IsTransmitting() const {
    if (host_.RigModeText() == QLatin1String("CW"))
        return host_.CwSending();
    return engine_.bTX();
}

// --- Commands --------------------------------------------------------------------------

void TransmitFlow::StartTransmit() {
    host_.ShowModeInEntry();
    if (autoCq_)
        host_.SelectMainChannelPage();
    host_.SwapActiveChannelIntoMain();
    if (storage_.ReadValue(TransmitStores::Digital, QStringLiteral("bNET"), true).toBool())
        engine_.SetwTxCarrier(engine_.ChannelRxCarrier(0) +
                              storage_.ReadValue(TransmitStores::Digital, QStringLiteral("DeltaTxCarrier"), 0).toInt());
    engine_.SetbTX(true);
}

void TransmitFlow::BtnTXClick(bool down) {
    const QString rigMode = host_.RigModeText();
    if (rigMode.isEmpty()) {
        if (down) {
            queue_.Restart();
            StartTransmit();
        } else {
            engine_.SetbReqRX(true);
            StopAutoCQ();
            FCwIdPending = false;
        }
    } else if (rigMode == QLatin1String("CW")) {
        // The button shows "RX" while CW is keyed: a click goes back to receive.
        if (host_.CwSending())
            host_.StopCwSending();
        else if (host_.CwKeyerReady())
            host_.StartCwSending();
    }
}

void TransmitFlow::CutTransmission() {
    stopTx_ = true;
    // A CW ID belongs to the text it follows: cut with it, never sent after a later one.
    FCwIdPending = false;
    engine_.SetbTX(false);
    host_.StopCwSending();
}

void TransmitFlow::BtnTXOFFClick() {
    FSaveQsoPending = false;
    CutTransmission();
    StopAutoCQ();
}

void TransmitFlow::OnTx() {
    if (IsTransmitting()) {
        CutTransmission();
        return;
    }
    const QString rigMode = host_.RigModeText();
    if (rigMode.isEmpty()) {
        queue_.Restart();
        StartTransmit();
    } else if (rigMode == QLatin1String("CW") && host_.CwKeyerReady()) {
        host_.StartCwSending();
    }
}

void TransmitFlow::EscapePressed() {
    StopAutoCQ();
    FSaveQsoPending = false;
    if (engine_.bTX()) {
        CutTransmission();
    } else {
        stopTx_ = true;
        host_.StopCwSending();
    }
}

void TransmitFlow::TuneTransmitter() {
    if (host_.RigModeText().isEmpty())
        engine_.SendTone(4);
}

void TransmitFlow::StopTuning() {
    if (host_.RigModeText().isEmpty())
        engine_.SetbReqRX(true);
}

void TransmitFlow::AutoCqPanelClick() {
    engine_.SetbTX(false);
    host_.StopCwSending();
    StopAutoCQ();
}

void TransmitFlow::SetTxCarrierHere(int hz) {
    engine_.SetbNET(false);
    storage_.SaveValue(TransmitStores::Digital, QStringLiteral("bNET"), engine_.bNET());
    engine_.SetwTxCarrier(hz);
}

void TransmitFlow::ClearTXwindow() {
    queue_.Clear();
    host_.ResetTypingFormat();
}

// --- AutoCQ --------------------------------------------------------------------------------

void TransmitFlow::ArmAutoCQ(const QString& macroText) {
    autoCqText_ = macroText;
    autoCq_ = true;
    emit AutoCqShown(QStringLiteral("AutoCQ "), true);
}

void TransmitFlow::ForgetAutoCQ() {
    autoCq_ = false;
    autoCqText_.clear();
}

void TransmitFlow::StartAutoCQCountdown() {
    autoCqCountdown_ = storage_.ReadValue(TransmitStores::Digital, QStringLiteral("AUTOCQTime"), 10).toInt();
    AUTOCQTimer.start();
    emit AutoCqShown(QStringLiteral("AutoCQ "), true);
}

void TransmitFlow::StopAutoCQ() {
    AUTOCQTimer.stop();
    autoCq_ = false;
    emit AutoCqShown(QString(), false);
}

void TransmitFlow::AUTOCQTimerTimer() {
    // Only quiet seconds count: a reply being received holds the next call.
    if (!rxActive_)
        --autoCqCountdown_;
    emit AutoCqShown(QStringLiteral("AutoCQ %1").arg(autoCqCountdown_), true);
    if (autoCqCountdown_ <= 0) {
        emit AutoCqShown(QStringLiteral("AutoCQ "), true);
        AUTOCQTimer.stop();
        host_.RunMacro(autoCqText_);
    }
    rxActive_ = false;
}

// --- Engine and window events --------------------------------------------------------------

void TransmitFlow::MMVARIGetTxChar() {
    const int caret = host_.TxCaret();
    const TxTextQueue::Taken taken =
        queue_.Take(caret, ColorFromColorRef(storage_.ReadValue(TransmitStores::Digital, QStringLiteral("TxColor"), 255).toInt()));
    engineWaiting_ = taken.kind == TxTextQueue::Taken::Nothing;
    if (engineWaiting_)
        return;
    if (taken.kind == TxTextQueue::Taken::End) {
        EndOfText();
        return;
    }
    txCaretPos_ = caret;
    host_.ResetTypingFormat();
    Hand(taken.ch);
}

void TransmitFlow::TxWindowChanged() {
    if (!engineWaiting_ || !engine_.bTX())
        return;
    // Queued: the window is still inside its own edit.
    QTimer::singleShot(0, this, [this] {
        if (engineWaiting_ && engine_.bTX())
            MMVARIGetTxChar();
    });
}

void TransmitFlow::Hand(QChar ch) {
    if (ch == QLatin1Char('\n')) {
        engine_.QueueTxText(QStringLiteral("\r\n"));
        return;
    }
    if (host_.ModeFamily() == QLatin1String("RTTY") && ch.unicode() > 'Z') {
        // Baudot has no Cyrillic: each letter goes as its Latin spelling.
        for (const QChar latin : TransliterateCyrillic(QString(ch)))
            engine_.QueueTxText(QString(latin));
        return;
    }
    engine_.QueueTxText(QString(ch));
}

void TransmitFlow::EndOfText() {
    engine_.QueueTxText(QStringLiteral("\r\n"));
    engine_.SetbReqRX(true);
    ClearTXwindow();
    host_.RefreshControls();
    if (FCwIdPending) {
        FCwIdPending = false;
        engine_.SetwCWSpeed(kCwIdSpeed);
        engine_.QueueCWText(FCwIdText);
    }
    if (autoCq_)
        StartAutoCQCountdown();
}

void TransmitFlow::MMVARITxState(int wState) {
    const bool transmitting = wState != 0;
    if (wState == 0) {
        engineWaiting_ = false;
        stopTx_ = true;
        txCaretPos_ = 0;
        ClearTXwindow();
        if (FSaveQsoPending) {
            FSaveQsoPending = false;
            host_.SaveQso();
        }
        if (FClearRxPending) {
            FClearRxPending = false;
            host_.ClearRxWindow();
        }
        ApplyStoredNet();
    } else if (wState == 1) {
        stopTx_ = false;
    }
    emit TxStateShown(QString::fromLatin1(CaptionOf(wState)), transmitting, wState == 1, wState > 1, wState == 4);
    host_.TxStateChanged(wState);
}

void TransmitFlow::ApplyStoredNet() {
    // NET comes back after "Set TX freq. here" moved the TX carrier for one transmission.
    if (storage_.ReadValue(TransmitStores::Digital, QStringLiteral("bNET"), true).toBool())
        engine_.SetbNET(true);
}

bool TransmitFlow::TxWindowKeyPress(QChar key, int caret) {
    if (!engine_.bTX())
        return false;
    switch (queue_.KeyPress(key, caret)) {
    case TxTextQueue::KeyOutcome::Pass:
        return false;
    case TxTextQueue::KeyOutcome::Discard:
        return true;
    case TxTextQueue::KeyOutcome::Backspace:
        engine_.QueueTxText(QStringLiteral("\b"));
        return false;
    }
    return false;
}
