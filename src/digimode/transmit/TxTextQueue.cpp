#include "digimode/transmit/TxTextQueue.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

const QString TxTextQueue::EndSign = QStringLiteral("(RX&C)");

TxTextQueue::Taken TxTextQueue::Take(int caret, const QColor& sentColour) {
    // One character per cursor position; a paragraph break reads as '\n'.
    const QString text = document_.toPlainText();
    if (caret <= sentPos_ || text.isEmpty() || sentPos_ >= text.size())
        return {};
    if (text.mid(sentPos_, EndSign.size()) == EndSign)
        return {Taken::End, QChar()};
    QTextCursor cursor(&document_);
    cursor.setPosition(sentPos_);
    cursor.setPosition(sentPos_ + 1, QTextCursor::KeepAnchor);
    QTextCharFormat sent;
    sent.setForeground(sentColour);
    cursor.mergeCharFormat(sent);
    const QChar ch = text.at(sentPos_);
    ++sentPos_;
    return {Taken::Char, ch};
}

TxTextQueue::KeyOutcome TxTextQueue::KeyPress(QChar key, int caret) {
    if (key == QLatin1Char('\b')) {
        if (caret > sentPos_)
            return KeyOutcome::Pass;
        sentPos_ = std::max(0, sentPos_ - 1);
        return KeyOutcome::Backspace;
    }
    return caret < sentPos_ ? KeyOutcome::Discard : KeyOutcome::Pass;
}

void TxTextQueue::Clear() {
    document_.clear();
    sentPos_ = 0;
}
