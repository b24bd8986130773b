#pragma once

#include "core/StepPlace.h"

#include <functional>
#include <vector>

// The actions the modules add to the program's start-up and shut-down. Each
// module adds its own at their places, in any order; a flow runs them by
// place, and actions at one place in the order they were added (so in module
// order, lowest folder first).
class StepRegistry {
public:
    using Action = std::function<void()>;

    struct Step {
        StepPlace Place;
        Action Run;
    };

    void Add(const StepPlace& place, Action action);
    // Runs every action at the place in the order added; an error reaches the caller.
    void Run(const StepPlace& place) const;
    // The steps of a flow, each action a step of its own, by place and then in the order added.
    std::vector<Step> Flow(StepFlow flow) const;

private:
    std::vector<Step> steps_;
};
