#pragma once

class StepRegistry;

// One folder's part of the program (reference, logbook, ... up to app). The
// app creates the modules from the lowest folder up and hands each the
// objects below it that it serves or listens to; each module then connects
// itself to their signals and adds its own start-up and shut-down steps.
class Module {
public:
    virtual ~Module() = default;

    // Called in module order, lowest folder first: connect to the lower
    // modules' signals, add steps at their places.
    virtual void Initialize(StepRegistry& steps) = 0;
    // Called once every module is initialized, highest folder first, so a
    // module finds in place whatever the modules above it added.
    virtual void ExtensionsInitialized() {}
    // Called once at exit, highest folder first, so no module stops before
    // the modules that use it: release libraries, links and servers.
    virtual void AboutToShutdown() {}
};
