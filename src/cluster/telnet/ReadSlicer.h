#pragma once

#include "platform/PacedWork.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>

class QAbstractSocket;

#include <functional>
#include <vector>

// Hands what a socket brings in slices of whole lines (a line ends in CR LF,
// LF, LF CR or a lone CR), a few kilobytes each, for as long as a small time
// budget allows; then the event loop runs before the next slices. A slice
// that would not end within the budget, by the longest one of the turn so
// far, waits for the next turn. The socket is read a chunk at a time as the
// slices need it: a long write waits in the socket, and is never copied whole
// at once. A node replaying thousands of spots in one write thus never holds
// the window.
class ReadSlicer : public QObject {
public:
    // About a dozen spot lines: a slice of calls the log is asked about for the first time stays short,
    // and so does a turn of slices on a busy node.
    static constexpr qsizetype SliceBytes = 1024;
    // Time the slices of one turn of the event loop may take.
    static constexpr int BudgetMs = 6;
    // Bytes read from the socket at a time, and the most it holds for us.
    static constexpr qsizetype ChunkBytes = 64 * 1024;

    explicit ReadSlicer(std::function<void(QByteArrayView)> take, QObject* parent = nullptr);

    // The socket read from: as many slices as the budget allows are taken at
    // once when it brings bytes. What it still holds at its end is taken too.
    void ReadFrom(QAbstractSocket& socket);
    // The bytes join those still waiting; as many slices as the budget allows are taken at once.
    void Add(const QByteArray& bytes);
    // Forgets what waits (a new connection starts).
    void Clear();
    bool Idle() const;
    // Bytes read from the socket and not yet handed on.
    qsizetype Waiting() const { return backlog_.size() - from_; }
    // Runs done once everything added so far was taken; at once when nothing waits.
    void WhenDrained(std::function<void()> done);

    // Milliseconds of a steady clock; the system's by default.
    std::function<qint64()> NowMs;

private:
    // Takes the next slice; false when nothing waits.
    bool TakeSlice();
    void TurnDone();
    // More bytes from the socket when fewer than a slice wait.
    void Pull();

    std::function<void(QByteArrayView)> take_;
    QPointer<QAbstractSocket> socket_;
    QByteArray backlog_;
    qsizetype from_ = 0;
    std::vector<std::function<void()>> drained_;
    PacedWork pacer_{[this] { return TakeSlice(); }, this};
};
