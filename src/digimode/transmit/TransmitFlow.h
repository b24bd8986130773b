#pragma once

#include "digimode/transmit/TxTextQueue.h"

#include <QObject>
#include <QString>
#include <QTimer>

class FormStorage;
class MmvariEngine;
class QTextDocument;
class TransmitHost;

// The transmit side of the digital-mode window: feeds the TX window's text to
// the engine one character at a time, starts and ends transmissions, keeps the
// deferred actions of a transmission's end (save, clear, CW ID) and repeats a
// CQ macro after a pause of quiet seconds (AutoCQ).
class TransmitFlow : public QObject {
    Q_OBJECT
public:
    TransmitFlow(MmvariEngine& engine, QTextDocument& txWindow, TransmitHost& host, FormStorage& storage,
                 QObject* parent = nullptr);

    // --- Set by macro tokens for the end of the transmission -----------------------
    bool FSaveQsoPending = false;
    bool FClearRxPending = false;
    bool FCwIdPending = false;
    QString FCwIdText;

    // 1 s: counts the AutoCQ pause.
    QTimer AUTOCQTimer;

    bool FStopTx() const { return stopTx_; }
    bool FAutoCQ() const { return autoCq_; }
    QString FAutoCQText() const { return autoCqText_; }
    int FAutoCQCountdown() const { return autoCqCountdown_; }
    int FTxSentPos() const { return queue_.SentPos(); }
    // The caret when the last character was taken; macro text goes there.
    int FTxCaretPos() const { return txCaretPos_; }
    bool IsTransmitting() const;

    // --- Commands -------------------------------------------------------------------
    void StartTransmit();
    // The TX button after a click: down starts, up lets the text run out.
    void BtnTXClick(bool down);
    void BtnTXOFFClick();
    // Ctrl+Ins, Ins, Shift+Ins: transmit on or off.
    void OnTx();
    // Esc in the main window while the digital window shows.
    void EscapePressed();
    void TuneTransmitter();
    void StopTuning();
    // A click on the AutoCQ panel of the status bar.
    void AutoCqPanelClick();
    // "Set TX freq. here": the TX carrier leaves NET for the clicked frequency.
    void SetTxCarrierHere(int hz);
    void ClearTXwindow();

    // --- AutoCQ -----------------------------------------------------------------------
    // A macro's "<AUTOCQ>": this macro text repeats after each transmission of it.
    void ArmAutoCQ(const QString& macroText);
    // Every macro run starts without AutoCQ; its own token arms it again.
    void ForgetAutoCQ();
    void StartAutoCQCountdown();
    void StopAutoCQ();
    void AUTOCQTimerTimer();

    // --- Engine and window events ----------------------------------------------------
    void MMVARIGetTxChar();
    // The TX window's text or caret changed: text the engine asked for while
    // none was waiting goes now (the engine asks once and waits for an answer).
    void TxWindowChanged();
    void MMVARITxState(int wState);
    // A character received on channel 0: the AutoCQ pause waits for quiet.
    void RxCharReceived() { rxActive_ = true; }
    // A key typed into the TX window at the caret: true when it is to be dropped.
    bool TxWindowKeyPress(QChar key, int caret);

signals:
    // Status panel 0 and the TX buttons: caption "TX", "RX", "ReqRX", "Wait" or
    // "Tone"; transmitting for every state but 0; tuning while the tone is sent.
    void TxStateShown(const QString& caption, bool transmitting, bool txDown, bool txOffDown, bool tuning);
    // Status panel 7.
    void AutoCqShown(const QString& text, bool raised);

private:
    void EndOfText();
    // bTX off at once (TX off, the TX toggle, Esc).
    void CutTransmission();
    void Hand(QChar ch);
    void ApplyStoredNet();

    MmvariEngine& engine_;
    QTextDocument& txWindow_;
    TransmitHost& host_;
    FormStorage& storage_;
    TxTextQueue queue_;
    bool stopTx_ = false;
    int txCaretPos_ = 0;
    bool autoCq_ = false;
    QString autoCqText_;
    int autoCqCountdown_ = 0;
    bool rxActive_ = false;
    // The engine asked for a character while none was waiting.
    bool engineWaiting_ = false;
};
