#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Changes of what a window shows that come faster than the eye follows (a
// node replaying its history): the first change after a quiet frame is shown
// at once; those that follow within the frame wait, and show runs once for
// all of them at the frame's end. Nothing waiting is dropped.
class FrameGate : public QObject {
public:
    // A frame: 25 showings a second at most.
    static constexpr int FrameMs = 40;

    explicit FrameGate(std::function<void()> show, QObject* parent = nullptr);

    // A change came: true when it is to be shown now; false when show will run at the frame's end.
    bool Admit();
    // What waits is shown now (the operator acts on the window).
    void Flush();
    bool Waiting() const { return frameEnd_.isActive(); }

    // Milliseconds of a steady clock; the system's by default.
    std::function<qint64()> NowMs;

private:
    void Show();

    std::function<void()> show_;
    QTimer frameEnd_;
    qint64 shownAt_ = 0;
    bool shown_ = false;
};
