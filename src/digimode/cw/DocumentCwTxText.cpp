#include "digimode/cw/DocumentCwTxText.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

QString DocumentCwTxText::Text() const {
    // Paragraph breaks read as line breaks.
    return document_.toPlainText();
}

void DocumentCwTxText::MarkSent(int index) {
    QTextCursor cursor(&document_);
    cursor.setPosition(index);
    cursor.setPosition(index + 1, QTextCursor::KeepAnchor);
    QTextCharFormat sent;
    sent.setForeground(Qt::red);
    cursor.mergeCharFormat(sent);
}

void DocumentCwTxText::Clear() {
    document_.clear();
}
