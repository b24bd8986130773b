/*
 * Runs named steps in the order they were added and reports what happened. Run catches the errors
 * of the steps and of the final action, so they reach the caller through the Outcome and not as
 * exceptions.
 */
#include "app/StepSequence.h"

#include "app/AppLogging.h"
#include "core/StepRegistry.h"
#include "platform/CurrentExceptionText.h"

#include <QElapsedTimer>

void StepSequence::Add(const QString& name, Guard guard, Action action) {
    steps_.push_back({name, guard, std::move(action)});
}

void StepSequence::AddFlow(const StepRegistry& registry, StepFlow flow) {
    for (const StepRegistry::Step& step : registry.Flow(flow))
        Add(QString::fromUtf8(step.Place.Name), step.Place.Guard, step.Run);
}

QStringList StepSequence::StepNames() const {
    QStringList names;
    for (const Step& step : steps_)
        names << step.name;
    return names;
}

// The first step of that name decides; an unknown name counts as not guarded.
bool StepSequence::IsGuarded(const QString& name) const {
    for (const Step& step : steps_)
        if (step.name == name)
            return step.guard == Guard::Guarded;
    return false;
}

StepSequence::Outcome StepSequence::Run() const {
    Outcome outcome;
    QElapsedTimer clock;
    for (const Step& step : steps_) {
        // Noted before the step runs, so a failing step is listed too. If guarded A and then
        // unguarded B fail, StepsRun holds A and B, Swallowed holds A's message, FailedStep is B
        // and a later C never starts.
        outcome.StepsRun << step.name;
        // Each step's time, so a slow start can be traced to its step.
        clock.start();
        try {
            if (step.action)
                step.action();
            qCDebug(lcApp, "Step \"%s\": %lld ms", qUtf8Printable(step.name), clock.elapsed());
        } catch (...) {
            const QString error = CurrentExceptionText();
            if (step.guard == Guard::Guarded) {
                qCWarning(lcApp, "Step \"%s\" failed, the next step runs: %s", qUtf8Printable(step.name),
                          qUtf8Printable(error));
                outcome.Swallowed << step.name + QStringLiteral(": ") + error;
                continue;
            }
            outcome.Completed = false;
            outcome.FailedStep = step.name;
            outcome.Error = error;
            break;
        }
    }
    // A failure here is only added to Swallowed; Completed still speaks for the steps alone.
    if (finally_) {
        try {
            finally_();
        } catch (...) {
            const QString error = CurrentExceptionText();
            qCWarning(lcApp, "The final step failed: %s", qUtf8Printable(error));
            outcome.Swallowed << QStringLiteral("final step: ") + error;
        }
    }
    return outcome;
}
