#pragma once

#include "core/AutoupdateFile.h"
#include "platform/TDownloadUrl.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AutoupdateFileModel;
class LastModifiedProbe;
class ProgressSink;

// Fetches the auto-update files of the global setup. An entry is fetched at
// start when it is marked for it and the server's Last-Modified text differs
// from the one stored with the last copy, or the local copy is missing; a
// server that gives no date is left alone. The start-up run takes one entry
// after the other and waits for each in a local event loop with a time-out,
// so the windows keep painting and taking input while a file arrives; the
// manual download of one entry does not wait. Files are written through a
// staging file and checked for what their name says they are
// (DownloadCheck), never into the program's own folders and never
// executable.
class AutoupdateRun : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Skipped, Downloaded, Failed };
    Q_ENUM(Outcome)

    struct Limits {
        int WaitMs = 10 * 60 * 1000; // one entry, server question and download together
        TDownloadUrl::Limits Download{.StallTimeoutMs = 60000, .MaxBytes = 64LL * 1024 * 1024};
    };

    using Inform = std::function<void(const QString& text)>;

    AutoupdateRun(AutoupdateFileModel& files, LastModifiedProbe& probe, QObject* parent = nullptr);
    AutoupdateRun(AutoupdateFileModel& files, LastModifiedProbe& probe, Limits limits,
                  QObject* parent = nullptr);
    ~AutoupdateRun() override;

    // Where an entry's file goes; empty, with the reason, when it may not be
    // written there (no plain file name, or one of the program's own folders).
    static QString TargetPath(const TAutoupdateFileRecord& record, QString* error = nullptr);

    // The start-up run over every entry, with its place shown as step i of n;
    // `inform` tells each file fetched.
    void RunAutoupdateFiles(ProgressSink& progress, const Inform& inform);

    // Fetches the entry whatever its mark; FetchEnded follows. False while a
    // fetch runs: two fetches never share one wait.
    bool DownloadSelectedFile(int row);
    bool IsBusy() const { return busy_; }

signals:
    void Progress(qint64 written, qint64 total);
    // The address being fetched; empty once the fetch has ended.
    void CaptionChanged(const QString& caption);
    void FetchEnded(const TAutoupdateFileRecord& record, AutoupdateRun::Outcome outcome,
                    const QString& error);

private:
    using Done = std::function<void(Outcome outcome, const QString& error)>;
    void Fetch(const TAutoupdateFileRecord& record, bool startup, Done done);
    void Download(const TAutoupdateFileRecord& record, const QString& target, const QString& serverDate,
                  Done done);
    void End(const Done& done, Outcome outcome, const QString& error);
    void Cancel();
    void StoreDate(const TAutoupdateFileRecord& record, const QString& serverDate);

    AutoupdateFileModel& files_;
    LastModifiedProbe& probe_;
    Limits limits_;
    std::unique_ptr<TDownloadUrl> download_;
    int generation_ = 0;
    bool busy_ = false;
};
