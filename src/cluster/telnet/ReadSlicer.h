#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

// Hands what a socket brought on in slices of whole lines, a few kilobytes
// each, for as long as a small time budget allows; then the event loop runs
// before the next slices. A node replaying thousands of spots in one write
// thus never holds the window.
class ReadSlicer : public QObject {
public:
    // About fifty spot lines.
    static constexpr qsizetype SliceBytes = 4096;
    // Time the slices of one turn of the event loop may take.
    static constexpr int BudgetMs = 10;

    explicit ReadSlicer(std::function<void(QByteArrayView)> take, QObject* parent = nullptr);

    // The bytes join those still waiting; as many slices as the budget allows are taken at once.
    void Add(const QByteArray& bytes);
    // Forgets what waits (a new connection starts).
    void Clear();
    bool Idle() const { return backlog_.isEmpty(); }
    // Runs done once everything added so far was taken; at once when nothing waits.
    void WhenDrained(std::function<void()> done);

private:
    void Run();

    std::function<void(QByteArrayView)> take_;
    QByteArray backlog_;
    qsizetype from_ = 0;
    QTimer next_;
    std::vector<std::function<void()>> drained_;
    bool running_ = false;
};
