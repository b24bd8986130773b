/*
 * Keeps all steps in one list in the order they were added and sorts only the copy handed out for
 * a flow, so order of adding stays available as the tie-breaker.
 */
#include "core/StepRegistry.h"

#include <algorithm>
#include <iterator>

void StepRegistry::Add(const StepPlace& place, Action action) {
    steps_.push_back({place, std::move(action)});
}

void StepRegistry::Run(const StepPlace& place) const {
    for (const Step& step : steps_)
        if (step.Place == place && step.Run)
            step.Run();
}

std::vector<StepRegistry::Step> StepRegistry::Flow(StepFlow flow) const {
    std::vector<Step> steps;
    std::copy_if(steps_.begin(), steps_.end(), std::back_inserter(steps),
                 [flow](const Step& step) { return step.Place.Flow == flow; });
    // The sort must be stable, or steps of equal Order could swap.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.Place.Order < b.Place.Order; });
    return steps;
}
