#pragma once

#include "app/EscAbortFilter.h"
#include "app/ProgressClock.h"
#include "core/ProgressJobTable.h"
#include "core/ProgressSink.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <functional>

// The modal window that runs a numbered long job on the user-interface thread
// and shows its progress with elapsed and remaining time. Job routines report
// through Progress (also as Adm()->Progress()); Esc anywhere in the program
// asks a stoppable job to end. Closing the window does not stop the job: the
// window goes away when the routine returns.
class TfmProgress : public QDialog, public ProgressSink {
    Q_OBJECT
public:
    using ErrorDisplay = std::function<void(const QString& message)>;

    // `mainWindow` lends its colour to the window; `now` feeds the time display.
    explicit TfmProgress(QWidget* mainWindow = nullptr, ProgressClock::Now now = {});
    ~TfmProgress() override;

    // Shows the window modally and runs the job once it is up; returns the
    // modal result when the window has closed. A number that is no job leaves
    // an empty, idle window for the user to close. Not re-entered while shown.
    int RunJob(int job);
    // Runs a routine that has no job number (the log export at exit) the
    // same way, under the given caption.
    int RunTask(const QString& caption, std::function<void()> routine);

    // ProgressSink: step `position` of `max`; position 1 restarts the clock;
    // 0 of 0 closes the window. Lets the window repaint and take keys at the
    // first and last step and every few milliseconds between.
    bool Progress(int max, int position) override;
    void SetCaption(const QString& caption) override;
    bool RunRoutineAsJob(int job, std::function<void()> routine) override;
    // Runs the window's own loop until the work is done, so the window
    // repaints and Esc reaches the job while it waits.
    void WaitFor(const QFuture<void>& work) override;

    ProgressJobTable& Jobs() { return jobs_; }
    const ProgressJobTable& Jobs() const { return jobs_; }

    // Where the message of a job that failed goes; a message box by default.
    void SetErrorDisplay(ErrorDisplay display);

    QString ElapsedText() const { return TimeLeft.text(); }
    QString RemainingText() const { return Label1.text(); }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Timer1Timer();
    void Timer2Timer();
    void ForgetEarlierEsc();
    void RunRoutine();
    void TakeMainWindowColour();

    // Remaining time, its title, elapsed time and the bar.
    QLabel Label1;
    QLabel Label2;
    QLabel TimeLeft;
    QProgressBar ProgressBar1;
    QTimer Timer1;
    QTimer Timer2;

    ProgressJobTable jobs_;
    ProgressClock clock_;
    QElapsedTimer sinceEvents_;
    EscAbortFilter escFilter_;
    ErrorDisplay errorDisplay_;
    int job_ = 0;
    QString taskCaption_;
    std::function<void()> task_;
    int max_ = 100;
    int position_ = 0;
    bool inRunJob_ = false;
    bool routineRunning_ = false;
    bool closeRequested_ = false;
    int requestedResult_ = QDialog::Rejected;
    QString error_;
};

// The one progress window of the run; null before start-up creates it.
TfmProgress* fmProgress();
void SetFmProgress(TfmProgress* window);
