#include "digimode/macros/TransmitterMacros.h"

#include "digimode/transmit/DigitalTransmitter.h"

#include <QTextCursor>

#include <algorithm>

void TransmitterMacros::StopAutoCq() {
    transmitter_.Flow().ForgetAutoCQ();
}

void TransmitterMacros::ArmAutoCq(const QString& text) {
    transmitter_.Flow().ArmAutoCQ(text);
}

void TransmitterMacros::ClearTxWindow() {
    transmitter_.Flow().ClearTXwindow();
}

void TransmitterMacros::SetClearRxPending() {
    transmitter_.Flow().FClearRxPending = true;
}

void TransmitterMacros::SetSaveQsoPending() {
    transmitter_.Flow().FSaveQsoPending = true;
}

void TransmitterMacros::SetCwId(const QString& text) {
    transmitter_.Flow().FCwIdText = text;
    transmitter_.Flow().FCwIdPending = true;
}

void TransmitterMacros::InsertText(const QString& text) {
    QPlainTextEdit* tx = transmitter_.TxWindow;
    if (!tx)
        return;
    QTextCursor cursor = tx->textCursor();
    if (const int caret = transmitter_.Flow().FTxCaretPos(); caret > 0) {
        cursor.setPosition(std::min(caret, tx->document()->characterCount() - 1));
    }
    // The window's text keeps a line break as one paragraph break.
    QString inserted = QLatin1Char(' ') + text + QLatin1Char(' ');
    inserted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cursor.insertText(inserted);
    cursor.movePosition(QTextCursor::End);
    tx->setTextCursor(cursor);
}

void TransmitterMacros::StartTransmission() {
    // Engine modes start from the text's beginning, the rig mode CW through
    // the keyer; SSB and FM only take the text.
    if (!transmitter_.Flow().IsTransmitting())
        transmitter_.Flow().BtnTXClick(true);
}
