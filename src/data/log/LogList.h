#pragma once

#include "data/log/LogConfig.h"
#include "data/settings/SecretStore.h"
#include "data/sql/SqlParam.h"

#include <QDateTime>
#include <QList>
#include <optional>

class SqlExecutor;

// The log list: the rows of Aconfig in logs.mdb, one per log. The service
// passwords of a log never reach the file: its password columns hold an empty
// text and the passwords live in the secret store under
// "Aconfig\<LogFileName>\<column>".
class LogList {
public:
    enum class Passwords { Read, Skip };

    explicit LogList(const SqlExecutor& logs, SecretStore secrets = SecretStore());

    // Every log in the order they were added (the log selector's list).
    QList<LogConfig> All(Passwords passwords = Passwords::Read) const;
    // The rows named logName; "0" selects every log. The first is the current log.
    QList<LogConfig> Select(const QString& logName) const;
    std::optional<LogConfig> Find(const QString& logName) const;
    std::optional<LogConfig> FindByIndex(qint64 index) const;

    // Stores a new log; its table name is "Log_" + the local time
    // "yyyymmddhhnnss", moved on by a second while another log or table has it.
    // Returns the row as stored, with Index and LogFileName set. The table
    // itself is made when the log is first opened.
    LogConfig Add(LogConfig config, const QDateTime& localNow = QDateTime::currentDateTime());
    // Rewrites the row with config's Index; throws DatabaseError when none.
    void Update(LogConfig& config);
    // Deletes the row and its passwords; the log table stays in the file.
    void Remove(qint64 index);

    // Moves the passwords that rows of a file written before they moved out
    // still hold in the clear into the secret store, blanking each column once
    // the store has taken it (a password stored there since wins and the
    // column is blanked alone). A password the store refuses stays where it
    // is, to be moved at the next start. Returns the number of columns blanked.
    int MoveClearPasswords();

    // The row's checks before it is stored: the name loses the characters a
    // file name cannot hold.
    static void BeforePost(LogConfig& config);
    static QString LogFileNameAt(const QDateTime& localTime);
    static QString SecretKey(const QString& logFileName, const QString& column);

private:
    QList<LogConfig> ReadRows(const QString& condition, const SqlParams& params, Passwords passwords) const;
    bool NameInUse(const QString& logFileName) const;
    void WriteRow(const LogConfig& config, bool insert) const;
    void StorePasswords(const LogConfig& config);
    void RemovePasswords(const QString& logFileName);
    void BlankPasswords(const QList<std::pair<qint64, QString>>& columns) const;

    const SqlExecutor& logs_;
    SecretStore secrets_;
};
