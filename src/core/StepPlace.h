#pragma once

// The two fixed flows of the program: the start-up the main window runs once
// it is shown, and the shut-down of its close query.
enum class StepFlow { Startup, Shutdown };

// A guarded step's error is swallowed and the next step runs; an unguarded
// step's error ends the flow.
enum class StepGuard { Guarded, Unguarded };

// A place in a flow where steps run. Steps run by ascending Order; the name
// is the step's name in the flow's outcome.
struct StepPlace {
    StepFlow Flow;
    int Order;
    const char* Name;
    StepGuard Guard;

    friend constexpr bool operator==(const StepPlace& a, const StepPlace& b) {
        return a.Flow == b.Flow && a.Order == b.Order;
    }
};
