#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

// One run of TQSL (Debian's trustedqsl) on an upload file, started without a
// shell and never blocking the window: it signs the file with the station
// location and uploads it, or only writes the signed ".tq8" beside it. Done
// tells whether TQSL confirmed the work: its exit code and the code of its
// final status line both 0, or 9 (some contacts had been uploaded before),
// or 8 when TQSL says all of them had been; after signing only, also a
// ".tq8" file that is not empty. A crash, the time-out, a missing final
// status or any other code is a failure with TQSL's own message.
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

    struct FinalStatus {
        QString Description;
        int Code = 0;
    };
    // The last "Final Status:" line of TQSL's output, wherever it stands in the line.
    static std::optional<FinalStatus> ReadFinalStatus(const QString& output);
    // Why a run that ended normally did not confirm the work; empty when it did.
    static QString Judge(int exitCode, const QString& output);

    int TimeoutMs = 10 * 60 * 1000;

    void Start(const QString& program, const QString& location, const QString& file, bool signOnly);
    bool IsRunning() const { return process_.state() != QProcess::NotRunning; }
    // Stops a running TQSL; Done follows as a failure.
    void Cancel();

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
    bool cancelled_ = false;
    bool running_ = false;
};
