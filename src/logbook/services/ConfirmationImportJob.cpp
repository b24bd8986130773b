/*
 * Takes a confirmation report from its file to the marks in the logs and then tells the operator
 * how it went. Import stores its arguments in members and clears the last outcome, because the job
 * routine is started by number and receives only the service. ImportConfirmations checks the file,
 * streams it through ConfirmationApply and leaves its findings in the same members. AfterRun reads
 * them to choose the boxes and viewers, so it has to come after the job has ended.
 */
#include "logbook/services/ConfirmationImportJob.h"

#include "core/ProgressJob.h"
#include "core/ProgressJobTable.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "logbook/formats/adif/ImportErrorFile.h"
#include "platform/DataFolder.h"

#include <QFile>
#include <QScopeGuard>

#include <malloc.h>

namespace {

// Freed memory goes back to the system, not only to the heap: a large report
// must not leave the program its size bigger.
void ReturnFreeMemory() {
    ::malloc_trim(0);
}

// Only this number passes through the RunJob hook; Register ties the same number back to the same
// service, so the two must stay in step.
int JobOf(ConfirmationSource source) {
    return source == ConfirmationSource::Lotw ? ProgressJob::ImportLotwConfirmations
                                              : ProgressJob::ImportEqslConfirmations;
}

} // namespace

ConfirmationImportJob::ConfirmationImportJob(TAdm& adm, ConfirmationImportHooks hooks)
    : adm_(adm), hooks_(std::move(hooks)) {}

// The routines capture this object, so it must live as long as the table may run them.
void ConfirmationImportJob::Register(ProgressJobTable& jobs) {
    jobs.Register(ProgressJob::ImportLotwConfirmations, [this] { ImportConfirmations(ConfirmationSource::Lotw); });
    jobs.Register(ProgressJob::ImportEqslConfirmations, [this] { ImportConfirmations(ConfirmationSource::Eqsl); });
}

bool ConfirmationImportJob::Import(ConfirmationSource source, const QString& path, Refused refused,
                                   const std::function<void()>& placed) {
    // Set before the job starts: the routine reads the path and the refusal rule from here.
    file_ = path;
    refused_ = refused;
    outcome_ = ConfirmationReport::Outcome::Missing;
    htmlPage_.clear();
    kept_.clear();
    result_.reset();
    lastErrorFile_.clear();
    if (hooks_.RunJob)
        hooks_.RunJob(JobOf(source));
    else
        ImportConfirmations(source);
    // Runs before AfterRun, so the caller's label is already right while a box is open.
    if (placed)
        placed();
    AfterRun(source);
    // A report in which no record matched still counts as applied; a missing, refused or stopped
    // one does not.
    return result_ && !result_->Aborted;
}

void ConfirmationImportJob::ImportConfirmations(ConfirmationSource source) {
    // Only the check is wanted here, so no records are collected; the stream below reads them one
    // by one.
    const ConfirmationReport report = ConfirmationReport::Read(file_, source, false);
    outcome_ = report.Result;
    htmlPage_ = report.HtmlPage;
    if (!htmlPage_.isEmpty()) {
        // A web page is kept under its own name, to be read in the browser.
        kept_ = htmlPage_;
        // Leaves before the removal below, so a renamed web page survives even under
        // Refused::Removed.
        return;
    }
    const bool refused = report.Result == ConfirmationReport::Outcome::WrongKind ||
                         report.Result == ConfirmationReport::Outcome::Cut;
    if (refused && refused_ == Refused::Removed)
        QFile::remove(file_);
    else if (report.Result != ConfirmationReport::Outcome::Missing)
        kept_ = file_;
    if (report.Result != ConfirmationReport::Outcome::Read)
        return;
    // Reached only by a report that passed the check; a refused one leaves the grid undisturbed.
    if (hooks_.CloseLogReaders)
        hooks_.CloseLogReaders();
    // A guard, so the bar is reset and the log re-opened even when Run throws.
    const auto reopen = qScopeGuard([this] {
        adm_.Progress().Progress(0, 0);
        if (hooks_.ReopenCurrentLog)
            hooks_.ReopenCurrentLog();
    });
    ConfirmationApply apply(adm_, adm_.Progress(), adm_.AbortRequested);
    {
        // The report is read as it is matched, and what the reading took is given back at once.
        ConfirmationStream stream(file_, source);
        result_ = apply.Run(stream, source);
    }
    ReturnFreeMemory();
    if (result_->Confirmed > 0)
        adm_.LogModified = true;
}

void ConfirmationImportJob::AfterRun(ConfirmationSource source) {
    // A web page is opened here, which is why the branch below opens the kept file only when there
    // is no page.
    if (!htmlPage_.isEmpty() && hooks_.OpenFile)
        hooks_.OpenFile(htmlPage_);
    if (outcome_ == ConfirmationReport::Outcome::WrongKind) {
        if (hooks_.ShowError)
            hooks_.ShowError(ConfirmationReport::WrongKindText(source));
        if (htmlPage_.isEmpty() && !kept_.isEmpty() && hooks_.OpenFile)
            hooks_.OpenFile(kept_);
        return;
    }
    if (outcome_ == ConfirmationReport::Outcome::Cut) {
        if (hooks_.ShowError)
            hooks_.ShowError(ConfirmationReport::CutText());
        return;
    }
    // A missing file ends here without a message.
    if (!result_)
        return;
    if (hooks_.ShowMessage)
        hooks_.ShowMessage(Summary(*result_));
    if (result_->Errors.isEmpty() || !hooks_.Ask || !hooks_.Ask(QStringLiteral("Show a list of errors?")))
        return;
    ImportErrorFile::Naming naming;
    naming.Stem = QStringLiteral("ERROR_");
    naming.Title = QStringLiteral("Error list");
    QString error;
    const SpilledLines& errors = result_->Errors;
    lastErrorFile_ = ImportErrorFile::Write(
        DataFolder::Path(), QDate::currentDate(),
        [&errors](const std::function<void(const QString&)>& line) { return errors.ForEachSorted(line); }, &error,
        naming);
    ReturnFreeMemory();
    if (lastErrorFile_.isEmpty()) {
        if (hooks_.ShowError)
            hooks_.ShowError(QStringLiteral("The error list could not be written: ") + error);
        return;
    }
    if (hooks_.OpenFile)
        hooks_.OpenFile(lastErrorFile_);
}

QString ConfirmationImportJob::Summary(const ConfirmationApply::Result& result) {
    QString text = QStringLiteral("Confirmed QSOs: %1").arg(result.Confirmed);
    // Stopped with 400 processed of 1000 records, the text says "after record 400 of 1000"; when
    // both numbers are equal the total tells nothing more and is left out.
    if (result.Aborted)
        text += (result.Records > result.Processed
                     ? QStringLiteral("\nStopped by Esc after record %1 of %2;").arg(result.Processed).arg(result.Records)
                     : QStringLiteral("\nStopped by Esc after record %1;").arg(result.Processed)) +
                QStringLiteral(" the confirmations found before it are kept.");
    if (!result.Errors.isEmpty())
        text += QStringLiteral("\nRecords that matched no QSO: %1").arg(result.Errors.size());
    return text;
}
