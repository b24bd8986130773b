#include "digimode/macros/MacroRunner.h"

#include "digimode/macros/MacroTarget.h"

#include <QScopeGuard>

MacroRunner::MacroRunner(const MacroFieldProvider& fields, MacroTarget& target, QObject* parent)
    : QObject(parent), fields_(fields), target_(target) {
    pause_.setSingleShot(true);
    pause_.setInterval(CatPauseMs);
    connect(&pause_, &QTimer::timeout, this, &MacroRunner::Next);
}

void MacroRunner::RunMacro(const QString& text, const MacroInterpreter::Options& options) {
    const MacroRun run = MacroInterpreter::Run(text, fields_, options);
    target_.StopAutoCq();
    if (run.SplitOff)
        target_.SplitOff();
    if (run.AskSplit)
        target_.AskSplit();
    target_.SetCqCalled(run.CqCalled);
    if (run.QslQueued)
        target_.SetQslQueued();
    if (run.Net)
        target_.SetNet(*run.Net);
    if (run.AutoCq)
        target_.ArmAutoCq(run.AutoCqText);
    if (run.ClearTxWindow)
        target_.ClearTxWindow();
    if (run.ClearRxWindow)
        target_.SetClearRxPending();
    if (run.SaveQso)
        target_.SetSaveQsoPending();
    if (run.FocusContestCall)
        target_.FocusContestCall();
    if (run.CwIdText)
        target_.SetCwId(*run.CwIdText);
    for (const int hz : run.RxFrequencies)
        target_.ShiftRx(hz);
    // Rig commands are dropped while CAT is off.
    if (target_.CatActive())
        for (const QByteArray& command : run.CatCommands)
            queue_.emplace_back(command);
    queue_.emplace_back([this, text = run.Text, transmit = run.Transmit, contestTime = run.ContestTime] {
        target_.InsertText(text);
        if (transmit && !text.isEmpty())
            target_.StartTransmission();
        // After the start: the entry's mode set by the transmission resets its
        // reports, and the exchange logged as the report sent must outlast it.
        if (contestTime)
            target_.UseContestTime(*contestTime);
        emit MacroDone();
    });
    if (!pause_.isActive() && !running_)
        Next();
}

void MacroRunner::Next() {
    // A step may run a macro (AutoCQ); its steps join this walk.
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    while (!queue_.empty()) {
        Step step = std::move(queue_.front());
        queue_.pop_front();
        if (auto* command = std::get_if<QByteArray>(&step)) {
            if (target_.CatActive())
                target_.SendCat(*command);
            pause_.start();
            return;
        }
        std::get<std::function<void()>>(step)();
    }
}
