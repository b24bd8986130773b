#include "reference/ReferenceModule.h"

#include "core/StepPlaces.h"
#include "core/StepRegistry.h"

void ReferenceModule::Initialize(StepRegistry& steps) {
    // The data module's own list, needed before any territory is looked up.
    startup_.LoadNoDstList();
    steps.Add(StartupPlace::CtyFile, [this] { startup_.LoadCtyFile(); });
}
