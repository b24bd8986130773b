#pragma once

#include <QString>
#include <QThread>

// The desktop keyring (QtKeychain, Secret Service) on a thread of its own
// that runs its own event loop. QtKeychain queues every job of the program
// in one queue bound to the thread that started the first job, so all jobs
// go through this one thread. A caller waits for the answer at most the
// time-out and runs no event loop meanwhile, so none of its handlers is
// re-entered; a job that outlives the wait ends on the worker and its answer
// is dropped.
class KeyringWorker {
public:
    enum class Outcome { Done, NotFound, Unavailable };
    struct Answer {
        Outcome outcome = Outcome::Unavailable;
        QString text; // the secret, of a read that found one
    };

    static constexpr int TimeoutMs = 5000;

    // The program's worker, started on first use and stopped as the
    // application object ends.
    static KeyringWorker& Instance();

    KeyringWorker();
    ~KeyringWorker();
    KeyringWorker(const KeyringWorker&) = delete;
    KeyringWorker& operator=(const KeyringWorker&) = delete;

    Answer Read(const QString& service, const QString& key);
    Answer Write(const QString& service, const QString& key, const QString& secret);
    Answer Remove(const QString& service, const QString& key);

private:
    enum class Kind { Read, Write, Remove };
    Answer Run(Kind kind, const QString& service, const QString& key, const QString& secret);

    QThread thread_;
    QObject* context_ = nullptr; // lives on thread_, which deletes it as it ends
};
