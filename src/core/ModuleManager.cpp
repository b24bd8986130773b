#include "core/ModuleManager.h"

#include "core/Module.h"

#include <ranges>

void ModuleManager::Add(Module& module) {
    modules_.push_back(&module);
}

void ModuleManager::Initialize(StepRegistry& steps) {
    for (Module* module : modules_)
        module->Initialize(steps);
}

void ModuleManager::ExtensionsInitialized() {
    for (Module* module : modules_ | std::views::reverse)
        module->ExtensionsInitialized();
}

void ModuleManager::AboutToShutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    for (Module* module : modules_ | std::views::reverse)
        module->AboutToShutdown();
}
