#include "reference/ReferenceModule.h"

#include "core/StepPlaces.h"
#include "core/StepRegistry.h"

namespace {

// Once the databases are open, before the current log fills the mode list.
constexpr StepPlace kModeTables{StepFlow::Startup, 3250, "mode table and band plan", StepGuard::Guarded};

} // namespace

void ReferenceModule::Initialize(StepRegistry& steps) {
    // The data module's own list, needed before any territory is looked up.
    startup_.LoadNoDstList();
    steps.Add(StartupPlace::BandTable, [this] { startup_.LoadBandTable(); });
    steps.Add(StartupPlace::CtyFile, [this] { startup_.LoadCtyFile(); });
    steps.Add(kModeTables, [this] { startup_.SeedModeTables(); });
}
