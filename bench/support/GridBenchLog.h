#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TAdm;

// A data folder with the real databases and one log filled with generated
// contacts, for the log grid benchmarks: the same schema, indexes and
// collation as the program's own logs. The folder is a fresh copy of a kept
// one, its log at rest in its file.
class GridBenchLog {
public:
    explicit GridBenchLog(int qsoCount);
    ~GridBenchLog();
    GridBenchLog(const GridBenchLog&) = delete;
    GridBenchLog& operator=(const GridBenchLog&) = delete;

    QString Connection() const;
    QString Table() const { return table_; }
    // Appends one contact dated after every generated one through the write
    // path; returns its key.
    qint64 AppendQso();

private:
    QTemporaryDir root_;
    std::unique_ptr<TAdm> adm_;
    QString table_;
    int appended_ = 0;
};
