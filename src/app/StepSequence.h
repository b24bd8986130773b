#pragma once

#include "core/StepPlace.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class StepRegistry;

// A fixed sequence of named steps such as the deferred start-up and the
// shut-down. A guarded step swallows its error and the next step runs; an
// unguarded step's error ends the sequence. The final action runs in every
// case, so a failed sequence never leaves its owner half done.
class StepSequence {
public:
    using Guard = StepGuard;
    using Action = std::function<void()>;

    struct Outcome {
        bool Completed = true;
        QString FailedStep;    // the unguarded step that ended the sequence
        QString Error;         // its message
        QStringList Swallowed; // "step: message" of each guarded step that failed
        QStringList StepsRun;  // names of the steps started, in order
    };

    void Add(const QString& name, Guard guard, Action action);
    void Guarded(const QString& name, Action action) { Add(name, Guard::Guarded, std::move(action)); }
    void Unguarded(const QString& name, Action action) { Add(name, Guard::Unguarded, std::move(action)); }
    // Every step the modules added to the flow, each named after its place and
    // with the place's error policy, in the flow's order.
    void AddFlow(const StepRegistry& registry, StepFlow flow);
    // Runs after the last step, or after the step that ended the sequence.
    void SetFinally(Action action) { finally_ = std::move(action); }

    QStringList StepNames() const;
    bool IsGuarded(const QString& name) const;

    Outcome Run() const;

private:
    struct Step {
        QString name;
        Guard guard;
        Action action;
    };
    std::vector<Step> steps_;
    Action finally_;
};
