#pragma once

#include <QString>

// A data folder with one log of generated contacts, built on the first run
// under /tmp and kept (generating a million contacts takes longer than most
// benchmarks). A benchmark never works in it: each run copies it into a
// folder of its own, so a file left by an earlier or broken run (a -wal
// beside a fresh copy reads as a damaged database) never meets a new copy.
class KeptLogFolder {
public:
    // name tells the benchmark programs' folders apart; a log of qsos contacts.
    KeptLogFolder(const QString& name, int qsos);

    // False when the log could not be built; Error says why.
    bool Ready() const { return error_.isEmpty(); }
    QString Error() const { return error_; }

    // The log's table and name in the log list.
    static QString Table() { return QStringLiteral("Log_20240101120000"); }
    static QString LogName() { return QStringLiteral("Bench"); }

    // Copies the data folder ("home") and settings folder ("config") into
    // root, which should be new and empty, and points VORNIK_HOME and
    // XDG_CONFIG_HOME at the copies. False with error when a file cannot be copied.
    bool UseCopyIn(const QString& root, QString* error = nullptr) const;

private:
    bool Build(int qsos);

    QString kept_;
    QString error_;
};
