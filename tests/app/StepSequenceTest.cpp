#include "app/StepSequence.h"
#include "LogCapture.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Steps that record their name in ran, and the named one fails.
auto StepMaker(QStringList& ran, const QString& failing) {
    return [&ran, failing](const QString& name) -> StepSequence::Action {
        return [&ran, failing, name] {
            ran << name;
            if (name == failing)
                throw std::runtime_error((name + " broke").toStdString());
        };
    };
}

// A sequence of five steps where the named one fails.
StepSequence MakeSequence(QStringList& ran, const QString& failing, bool& finallyRan) {
    StepSequence steps;
    const auto step = StepMaker(ran, failing);
    steps.Guarded("a", step("a"));
    steps.Unguarded("b", step("b"));
    steps.Guarded("c", step("c"));
    steps.Unguarded("d", step("d"));
    steps.Guarded("e", step("e"));
    steps.SetFinally([&finallyRan] { finallyRan = true; });
    return steps;
}

} // namespace

TEST(StepSequence, EachStepKeepsItsOwnErrorPolicy) {
    struct Case {
        const char* failing;
        bool completed;
        const char* ran;
        const char* failedStep;
        int swallowed;
    };
    const Case cases[] = {
        {"", true, "a,b,c,d,e", "", 0},
        {"a", true, "a,b,c,d,e", "", 1}, // guarded: swallowed, the next step runs
        {"c", true, "a,b,c,d,e", "", 1},
        {"b", false, "a,b", "b", 0}, // unguarded: the sequence ends there
        {"d", false, "a,b,c,d", "d", 0},
    };
    for (const Case& c : cases) {
        QStringList ran;
        bool finallyRan = false;
        const StepSequence steps = MakeSequence(ran, QString::fromLatin1(c.failing), finallyRan);
        const StepSequence::Outcome outcome = steps.Run();
        EXPECT_EQ(outcome.Completed, c.completed) << c.failing;
        EXPECT_EQ(ran.join(','), QString::fromLatin1(c.ran)) << c.failing;
        EXPECT_EQ(outcome.StepsRun, ran) << c.failing;
        EXPECT_EQ(outcome.FailedStep, QString::fromLatin1(c.failedStep)) << c.failing;
        EXPECT_EQ(outcome.Swallowed.size(), c.swallowed) << c.failing;
        EXPECT_TRUE(finallyRan) << "the final action runs in every case: " << c.failing;
        if (!c.completed) {
            EXPECT_EQ(outcome.Error, QString::fromLatin1(c.failing) + " broke");
        }
    }
}

TEST(StepSequence, NamesAndGuardsCanBeReadBack) {
    QStringList ran;
    bool finallyRan = false;
    const StepSequence steps = MakeSequence(ran, QString(), finallyRan);
    EXPECT_EQ(steps.StepNames(), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(steps.IsGuarded("a"));
    EXPECT_FALSE(steps.IsGuarded("b"));
}

TEST(StepSequence, AFailingFinalActionIsSwallowed) {
    StepSequence steps;
    steps.Guarded("only", [] {});
    steps.SetFinally([] { throw 42; });
    const StepSequence::Outcome outcome = steps.Run();
    EXPECT_TRUE(outcome.Completed);
    EXPECT_EQ(outcome.Swallowed.size(), 1);
}

namespace {

// Two modules' steps, each added in an order of its own, and the window's.
StepRegistry TwoModulesSteps(QStringList& ran, const QString& failing) {
    const auto step = StepMaker(ran, failing);
    StepRegistry registry;
    // The lower module (reference, say).
    registry.Add(StartupPlace::NetworkClock, step("lower: network clock"));
    registry.Add(StartupPlace::ClusterLists, step("lower: cluster lists"));
    // The higher module (cluster, say).
    registry.Add(StartupPlace::AutoStartTools, step("higher: auto-start tools"));
    registry.Add(StartupPlace::ClusterLists, step("higher: cluster lists"));
    registry.Add(StartupPlace::PortObjects, step("higher: port objects"));
    // A shut-down step goes to its own flow.
    registry.Add(ShutdownPlace::HotKeys, step("higher: hot keys"));
    // The window's own, added last at a place a module also filled.
    registry.Add(StartupPlace::ClusterLists, step("window: QSL sent"));
    return registry;
}

} // namespace

TEST(StepSequence, ModulesStepsRunByTheirPlacesWithThePlacesErrorPolicy) {
    struct Case {
        const char* failing;
        QStringList ran;
        const char* failedStep;
        QStringList swallowed;
    };
    const QStringList all = {"higher: port objects", "lower: cluster lists",     "higher: cluster lists",
                             "window: QSL sent",     "higher: auto-start tools", "lower: network clock"};
    const Case cases[] = {
        {"", all, "", {}},
        // Port objects and the network clock are guarded places: the next step runs.
        {"higher: port objects", all, "", {"port objects: higher: port objects broke"}},
        {"lower: network clock", all, "", {"network clock: lower: network clock broke"}},
        // The cluster lists' place is unguarded: its failure ends the start-up,
        // with what was added after it at the same place.
        {"lower: cluster lists", all.mid(0, 2), "cluster lists and QSL sent", {}},
        {"higher: auto-start tools", all.mid(0, 5), "auto-start tools", {}},
    };
    for (const Case& c : cases) {
        QStringList ran;
        StepSequence steps;
        steps.AddFlow(TwoModulesSteps(ran, QString::fromLatin1(c.failing)), StepFlow::Startup);
        const StepSequence::Outcome outcome = steps.Run();
        EXPECT_EQ(ran, c.ran) << c.failing;
        EXPECT_EQ(outcome.FailedStep, QString::fromLatin1(c.failedStep)) << c.failing;
        EXPECT_EQ(outcome.Swallowed, c.swallowed) << c.failing;
    }
    // One place run on its own, as the clock runs the rig refresh, runs its actions in the order added.
    QStringList ran;
    TwoModulesSteps(ran, {}).Run(StartupPlace::ClusterLists);
    EXPECT_EQ(ran, all.mid(1, 3));
}

TEST(StepSequence, AGuardedFailureIsLoggedWithItsStep) {
    LogCapture log("vornik.app");
    QStringList ran;
    bool finallyRan = false;
    MakeSequence(ran, "c", finallyRan).Run();
    ASSERT_EQ(log.Warnings().size(), 1);
    EXPECT_TRUE(log.Warnings()[0].contains("\"c\"")) << log.Warnings()[0].toStdString();
    EXPECT_TRUE(log.Warnings()[0].contains("c broke")) << log.Warnings()[0].toStdString();
}
