#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TAdm;

// A data module on data and settings folders of its own, with generated logs
// added to its log list; the logs rest in their file (checkpointed), as a
// user's logs do between runs.
class BenchLogModule {
public:
    BenchLogModule();
    ~BenchLogModule();
    BenchLogModule(const BenchLogModule&) = delete;
    BenchLogModule& operator=(const BenchLogModule&) = delete;

    // A listed log of the set "Main" filled with `count` generated contacts.
    void AddLog(const QString& table, const QString& logName, int count, unsigned seed = 1);
    // Moves what the write-ahead log holds into the database file.
    void Checkpoint();

    TAdm& Adm() { return *adm_; }
    QString Folder() const { return home_.path(); }

private:
    QTemporaryDir home_;
    QTemporaryDir config_;
    std::unique_ptr<TAdm> adm_;
};
