#pragma once

#include <QString>
#include <QTemporaryDir>

// A SQLite file holding one log table filled with generated contacts, and a
// Qt connection to it, for the log grid benchmarks. Rows go in with one
// prepared statement inside one transaction; the indexes follow the fill.
class GridBenchLog {
public:
    explicit GridBenchLog(int qsoCount);
    ~GridBenchLog();
    GridBenchLog(const GridBenchLog&) = delete;
    GridBenchLog& operator=(const GridBenchLog&) = delete;

    QString Connection() const { return connection_; }
    QString Table() const { return table_; }
    // Appends one contact dated after every generated one; returns its key.
    qint64 AppendQso();

private:
    QTemporaryDir folder_;
    QString path_;
    QString connection_;
    QString table_;
    int appended_ = 0;
};
