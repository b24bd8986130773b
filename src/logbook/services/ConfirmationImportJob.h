#pragma once

#include "logbook/services/ConfirmationApply.h"
#include "logbook/services/ConfirmationReport.h"

#include <QString>

#include <functional>
#include <optional>

class ProgressJobTable;
class TAdm;

// What the confirmation import needs of the main window. An empty hook does
// nothing (Ask answers No).
struct ConfirmationImportHooks {
    // Closes what reads the logs during the import (the log grid).
    std::function<void()> CloseLogReaders;
    // Afterwards: the current log re-opened (grid, worked index) and the
    // entered call analysed again.
    std::function<void()> ReopenCurrentLog;
    // Runs the numbered job in the progress window; run directly when empty.
    std::function<void(int job)> RunJob;
    // Shows a file in the desktop's viewer (a web page in the browser).
    std::function<void(const QString& path)> OpenFile;
    std::function<void(const QString& message)> ShowError;
    std::function<void(const QString& message)> ShowMessage;
    std::function<bool(const QString& question)> Ask;
};

// Jobs 6 (LoTW) and 7 (eQSL): a confirmation report read, checked and
// applied to the current log set, then the outcome and the error list shown.
class ConfirmationImportJob {
public:
    ConfirmationImportJob(TAdm& adm, ConfirmationImportHooks hooks);

    void Register(ProgressJobTable& jobs);
    // The window fills in the hooks it answers (questions, viewers).
    ConfirmationImportHooks& Hooks() { return hooks_; }

    // What becomes of a file the check refuses (another kind, a cut report):
    // a file the operator chose stays and is shown; a download staged for the
    // check is removed, so nothing of a refused answer is kept.
    enum class Refused { Shown, Removed };

    // Imports the report at path through its job, then tells the operator;
    // placed runs in between, once LastReportFile names where the report lies.
    // True when the report was read and applied to its end.
    bool Import(ConfirmationSource source, const QString& path, Refused refused = Refused::Shown,
                const std::function<void()>& placed = {});
    // The job's routine: the report named by the last Import.
    void ImportConfirmations(ConfirmationSource source);

    // What the check of the last report found.
    ConfirmationReport::Outcome LastOutcome() const { return outcome_; }
    // The outcome of the last run; empty when the report was not applied.
    const std::optional<ConfirmationApply::Result>& LastResult() const { return result_; }
    // The error list written last; empty when none was.
    QString LastErrorFile() const { return lastErrorFile_; }
    // Where the last report now lies: the web page it was renamed to, or its
    // own path; empty when nothing of it is left.
    QString LastReportFile() const { return kept_; }
    static QString Summary(const ConfirmationApply::Result& result);

private:
    void AfterRun(ConfirmationSource source);

    TAdm& adm_;
    ConfirmationImportHooks hooks_;
    QString file_;
    Refused refused_ = Refused::Shown;
    ConfirmationReport::Outcome outcome_ = ConfirmationReport::Outcome::Missing;
    QString htmlPage_;
    QString kept_;
    std::optional<ConfirmationApply::Result> result_;
    QString lastErrorFile_;
};
