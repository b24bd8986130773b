/*
 * Runs three modules through start, the call that follows it and shutdown, and checks that a
 * manager starts them in the order added and makes the later calls in reverse. The modules write
 * every call into one shared string list, so the comparison at the end catches a missing, repeated
 * or misplaced call. That list must outlive the modules, which keep a reference to it.
 */
#include "core/ModuleManager.h"
#include "core/Module.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class RecordingModule : public Module {
public:
    RecordingModule(const QString& name, QStringList& calls) : name_(name), calls_(calls) {}
    void Initialize(StepRegistry& steps) override {
        calls_ << "initialize " + name_;
        // An empty step is enough here: one from each of three modules makes the startup flow
        // three steps long.
        steps.Add(StartupPlace::RigLink, [] {});
    }
    void ExtensionsInitialized() override { calls_ << "extensions " + name_; }
    void AboutToShutdown() override { calls_ << "shutdown " + name_; }

private:
    QString name_;
    QStringList& calls_;
};

} // namespace

TEST(ModuleManager, InitializesUpwardsAndFinishesAndStopsDownwards) {
    QStringList calls;
    RecordingModule reference("reference", calls);
    RecordingModule logbook("logbook", calls);
    RecordingModule app("app", calls);
    ModuleManager modules;
    for (Module* module :
         {static_cast<Module*>(&reference), static_cast<Module*>(&logbook), static_cast<Module*>(&app)})
        modules.Add(*module);
    StepRegistry steps;
    modules.Initialize(steps);
    modules.ExtensionsInitialized();
    modules.AboutToShutdown();
    modules.AboutToShutdown(); // a second exit path stops nothing twice
    EXPECT_EQ(calls, (QStringList{"initialize reference", "initialize logbook", "initialize app",
                                  "extensions app", "extensions logbook", "extensions reference",
                                  "shutdown app", "shutdown logbook", "shutdown reference"}));
    EXPECT_EQ(steps.Flow(StepFlow::Startup).size(), 3u);
}
