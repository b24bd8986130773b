#include "app/TfmProgress.h"

#include "core/ProgressJob.h"
#include "data/TAdm.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QVBoxLayout>

#include <exception>

namespace {

// How often a running job lets the window repaint and take keys.
constexpr qint64 kEventsEveryMs = 20;

TfmProgress* g_fmProgress = nullptr;

void MakeBold(QLabel& label) {
    QFont font = label.font();
    font.setBold(true);
    label.setFont(font);
}

} // namespace

TfmProgress* fmProgress() {
    return g_fmProgress;
}
void SetFmProgress(TfmProgress* window) {
    g_fmProgress = window;
}

TfmProgress::TfmProgress(QWidget* mainWindow, ProgressClock::Now now)
    : QDialog(mainWindow), clock_(std::move(now)) {
    setObjectName(QStringLiteral("TfmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Label1.setText(QStringLiteral("00:00"));
    Label2.setText(QStringLiteral("Time remain: "));
    TimeLeft.setText(QStringLiteral("00:00"));
    for (QLabel* label : {&Label1, &Label2, &TimeLeft})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeBold(Label1);
    MakeBold(TimeLeft);
    ProgressBar1.setRange(0, 100);
    ProgressBar1.setTextVisible(false);
    ProgressBar1.setMinimumWidth(360);

    auto times = std::make_unique<QHBoxLayout>();
    times->addWidget(&TimeLeft);
    times->addStretch();
    times->addWidget(&Label2);
    times->addWidget(&Label1);
    auto layout = std::make_unique<QVBoxLayout>();
    layout->addLayout(times.release());
    layout->addWidget(&ProgressBar1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(layout.release());

    // The job starts once the shown window's events are handled (the timer
    // handler lets it paint first): a start-up runs nine jobs in a row.
    Timer1.setInterval(0);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TfmProgress::Timer1Timer);
    Timer2.setInterval(1000);
    connect(&Timer2, &QTimer::timeout, this, &TfmProgress::Timer2Timer);

    errorDisplay_ = [this](const QString& message) {
        QMessageBox::critical(parentWidget(), QApplication::applicationName(), message);
    };
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(&escFilter_);
    if (Adm())
        Adm()->SetProgressSink(this);
}

TfmProgress::~TfmProgress() {
    if (Adm() && &Adm()->Progress() == this)
        Adm()->SetProgressSink(nullptr);
    if (g_fmProgress == this)
        g_fmProgress = nullptr;
}

void TfmProgress::SetErrorDisplay(ErrorDisplay display) {
    errorDisplay_ = std::move(display);
}

int TfmProgress::RunJob(int job) {
    if (inRunJob_ || isVisible())
        return QDialog::Rejected;
    inRunJob_ = true;
    ForgetEarlierEsc();
    TakeMainWindowColour();
    job_ = job;
    // The caption is there when the window appears: a routine that reports
    // nothing lets the window repaint only before it starts.
    setWindowTitle(task_ ? taskCaption_ : jobs_.Caption(job_));
    error_.clear();
    closeRequested_ = false;
    Timer1.start();
    // The time display ticks only while the window is up.
    Timer2.start();
    const int result = exec();
    Timer2.stop();
    inRunJob_ = false;
    if (!error_.isEmpty() && errorDisplay_)
        errorDisplay_(error_);
    return result;
}

int TfmProgress::RunTask(const QString& caption, std::function<void()> routine) {
    if (inRunJob_ || isVisible() || !routine)
        return QDialog::Rejected;
    taskCaption_ = caption;
    task_ = std::move(routine);
    const int result = RunJob(ProgressJob::Task);
    task_ = nullptr;
    return result;
}

bool TfmProgress::RunRoutineAsJob(int job, std::function<void()> routine) {
    // The routine stands in for the job's own one only while it runs.
    ProgressJobTable::Routine bound = jobs_.RoutineOf(job);
    jobs_.Register(job, std::move(routine));
    RunJob(job);
    jobs_.Register(job, std::move(bound));
    return true;
}

void TfmProgress::TakeMainWindowColour() {
    if (!parentWidget())
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, parentWidget()->palette().color(QPalette::Window));
    setPalette(colours);
}

void TfmProgress::Timer1Timer() {
    Label1.clear();
    TimeLeft.clear();
    // Let the window paint itself before the routine holds the thread.
    QCoreApplication::processEvents();
    clock_.Start();
    position_ = 0;
    ProgressBar1.setValue(0);
    if (!task_ && !jobs_.Contains(job_))
        return;
    RunRoutine();
    QDialog::done(closeRequested_ ? requestedResult_ : int(QDialog::Rejected));
}

void TfmProgress::ForgetEarlierEsc() {
    // An Esc from before the window showed (one that closed a menu) is not
    // meant for this job; one pressed while it shows is.
    if (Adm())
        Adm()->AbortRequested = false;
}

void TfmProgress::RunRoutine() {
    routineRunning_ = true;
    try {
        if (task_)
            task_();
        else
            jobs_.Run(job_);
    } catch (const std::exception& e) {
        error_ = QString::fromLocal8Bit(e.what());
    } catch (...) {
        error_ = QStringLiteral("The job \"%1\" ended with an unknown error.").arg(jobs_.Caption(job_));
    }
    routineRunning_ = false;
}

bool TfmProgress::Progress(int max, int position) {
    const bool wasVisible = isVisible();
    if (position == 1)
        clock_.Start();
    max_ = std::max(max, 0);
    position_ = std::clamp(position, 0, max_);
    // The one place that lets the window repaint and Esc reach a running job.
    // Jobs report every row; a pass through the event loop for each would cost
    // more than the rows of a big log themselves.
    const bool edge = position <= 1 || position_ == max_;
    if (edge || !sinceEvents_.isValid() || sinceEvents_.hasExpired(kEventsEveryMs)) {
        QCoreApplication::processEvents();
        ProgressBar1.setMaximum(max_);
        ProgressBar1.setValue(position_);
        sinceEvents_.start();
    }
    if (max_ == 0 && position_ == 0)
        done(QDialog::Rejected);
    return wasVisible;
}

void TfmProgress::WaitFor(const QFuture<void>& work) {
    // The watcher's signal wakes the loop when the work ends.
    QFutureWatcher<void> watcher;
    watcher.setFuture(work);
    while (!work.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TfmProgress::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TfmProgress::Timer2Timer() {
    const auto display = clock_.Show(max_, position_);
    if (!display)
        return;
    Label1.setText(display->remaining);
    TimeLeft.setText(display->elapsed);
}

void TfmProgress::done(int result) {
    // While a routine runs the window stays up; it closes when the routine returns.
    if (routineRunning_) {
        closeRequested_ = true;
        requestedResult_ = result;
        return;
    }
    QDialog::done(result);
}

void TfmProgress::keyPressEvent(QKeyEvent* event) {
    // Esc stops the job (through the application filter); it never closes the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
