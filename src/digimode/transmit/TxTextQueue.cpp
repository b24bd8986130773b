#include "digimode/transmit/TxTextQueue.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

const QString TxTextQueue::EndSign = QStringLiteral("(RX&C)");

namespace {

// The character at a cursor position as the window's plain text has it: a
// paragraph or line break reads as '\n', a no-break space as ' '.
QChar PlainCharAt(const QTextDocument& document, int position) {
    const QChar ch = document.characterAt(position);
    switch (ch.unicode()) {
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator:
        return QLatin1Char('\n');
    case QChar::Nbsp:
        return QLatin1Char(' ');
    default:
        return ch;
    }
}

} // namespace

TxTextQueue::Taken TxTextQueue::Take(int caret, const QColor& sentColour) {
    // Called once per character sent: the document is read where SentPos
    // stands, never copied whole.
    const int length = document_.characterCount() - 1;
    if (caret <= sentPos_ || length <= 0 || sentPos_ >= length)
        return {};
    if (sentPos_ + EndSign.size() <= length) {
        bool end = true;
        for (int n = 0; end && n < EndSign.size(); ++n)
            end = PlainCharAt(document_, sentPos_ + n) == EndSign.at(n);
        if (end)
            return {Taken::End, QChar()};
    }
    QTextCursor cursor(&document_);
    cursor.setPosition(sentPos_);
    cursor.setPosition(sentPos_ + 1, QTextCursor::KeepAnchor);
    QTextCharFormat sent;
    sent.setForeground(sentColour);
    cursor.mergeCharFormat(sent);
    const QChar ch = PlainCharAt(document_, sentPos_);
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
