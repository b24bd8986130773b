/*
 * A read-only text view that appends coloured text at its end, limits its length and reports focus
 * changes and clicks on addresses. AppendText and RemoveLastChar work with cursors of their own,
 * so they do not replace the operator's selection.
 */
#include "digimode/window/RxTextView.h"

#include "digimode/window/RxLink.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

RxTextView::RxTextView(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // setReadOnly sets the interaction flags itself, so this has to follow it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Without tracking, move events arrive only while a button is down and the pointer shape would
    // not follow the links.
    viewport()->setMouseTracking(true);
}

void RxTextView::AppendText(const QString& text, const QColor& colour)
{
    if (text.isEmpty())
        return;
    QTextCharFormat format;
    format.setForeground(colour);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
    if (blockCount() > kMaxLines) {
        QTextCursor cut(document());
        cut.setPosition(document()->findBlockByNumber(blockCount() - kCutLines).position(), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void RxTextView::RemoveLastChar()
{
    if (document()->isEmpty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.deletePreviousChar();
}

void RxTextView::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    emit FocusTaken();
}

void RxTextView::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit FocusLost();
}

QString RxTextView::AddressAt(const QPoint& pos) const
{
    const QTextCursor cursor = cursorForPosition(pos);
    // The character under the pointer, not the gap after it.
    const QRect box = cursorRect(cursor);
    // In the right half of a character the nearest gap lies behind it. If character 5 spans 50 to
    // 60, x 57 gives gap 6 at 60, and one step back yields 5; x 52 gives 5 directly. A result of
    // -1 or past the line end finds no address.
    const int column = cursor.positionInBlock() - (pos.x() < box.left() ? 1 : 0);
    return RxLink::AddressAt(cursor.block().text(), column);
}

void RxTextView::mousePressEvent(QMouseEvent* event)
{
    pressPos_ = event->position().toPoint();
    QPlainTextEdit::mousePressEvent(event);
}

void RxTextView::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    // A click, not the end of a selection.
    if (links_ && event->button() == Qt::LeftButton && (pos - pressPos_).manhattanLength() < 4) {
        const QString address = AddressAt(pos);
        if (!address.isEmpty())
            emit LinkClicked(address);
    }
}

void RxTextView::mouseMoveEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    // Set after the base class has handled the move, so that its own pointer shape does not win.
    if (links_)
        viewport()->setCursor(AddressAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor
                                                                                : Qt::PointingHandCursor);
}
