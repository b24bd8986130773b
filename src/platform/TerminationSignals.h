#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a session log-out, kill, Ctrl+C in a terminal)
// as a Qt signal on the thread that made this object: the handler only
// writes the signal's number into a pipe, and a socket notifier reads it in
// the event loop, where the program can close as the operator closes it.
// One object at a time; its end restores the default handlers.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The first signal read so far, 0 before any: one that came before a
    // receiver was connected is not lost.
    int Received() const { return received_; }

signals:
    void TerminationRequested(int signalNumber);

private:
    void ReadSignal();

    int pipe_[2] = {-1, -1};
    int received_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};
