#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// One run of TQSL (Debian's trustedqsl) on an upload file, started without a
// shell and never blocking the window: it signs the file with the station
// location and uploads it, or only writes the signed ".tq8" beside it. Done
// tells whether TQSL confirmed the work: after an upload its exit code 0, or
// 8 or 9 (the contacts were already uploaded), and no error in its final
// status; after signing only, a ".tq8" file that is not empty. A crash, the
// time-out or any other code is a failure with TQSL's own message.
class TqslRun : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        bool Confirmed = false;
        QString Message; // what TQSL said, or why it did not run
    };

    explicit TqslRun(QObject* parent = nullptr);
    ~TqslRun() override;

    // The program: the path given when it names a file, else "tqsl" on PATH;
    // empty when neither is there.
    static QString Program(const QString& configuredPath);
    static QStringList Arguments(const QString& location, const QString& file, bool signOnly);
    static QString SignedFile(const QString& file);

    int TimeoutMs = 10 * 60 * 1000;

    void Start(const QString& program, const QString& location, const QString& file, bool signOnly);
    bool IsRunning() const { return process_.state() != QProcess::NotRunning; }

signals:
    void Done(const TqslRun::Outcome& outcome);

private:
    void Finished(int exitCode, QProcess::ExitStatus status);
    void Finish(bool confirmed, const QString& message);

    QProcess process_;
    QTimer timeout_;
    QString file_;
    bool signOnly_ = false;
    bool timedOut_ = false;
    bool running_ = false;
};
