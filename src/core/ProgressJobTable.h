#pragma once

#include <QString>

#include <functional>
#include <map>

// The numbered long jobs of the progress window (named in ProgressJob): each
// number has a fixed caption, and the module that owns the work registers the
// routine at start-up. Numbers outside the table are not jobs.
class ProgressJobTable {
public:
    using Routine = std::function<void()>;

    ProgressJobTable();

    bool Contains(int job) const;
    // Empty for a number that is no job.
    QString Caption(int job) const;

    // Binds the routine of a job of the table; false for any other number.
    bool Register(int job, Routine routine);
    bool HasRoutine(int job) const;
    // The routine bound to the job; empty when none is.
    Routine RoutineOf(int job) const;
    // Runs the routine, when one is bound; exceptions pass through.
    void Run(int job) const;

    // The RDA district run names the address it downloads the list from.
    void SetRdaListUrl(const QString& url);

private:
    struct Job {
        QString caption;
        Routine routine;
    };
    std::map<int, Job> jobs_;
};
