#pragma once

#include <vector>

class Module;
class StepRegistry;

// The program's modules in their order, lowest folder first, and their life
// cycle: Initialize on each in that order, then ExtensionsInitialized and, once
// at exit, AboutToShutdown on each in reverse order. The caller owns the modules.
class ModuleManager {
public:
    void Add(Module& module);

    void Initialize(StepRegistry& steps);
    void ExtensionsInitialized();
    // Does nothing after the first call, so two exit paths may both call it.
    void AboutToShutdown();

private:
    std::vector<Module*> modules_;
    bool shutDown_ = false;
};
