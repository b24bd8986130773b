#include "app/StepSequence.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A sequence of five steps where the named one fails.
StepSequence MakeSequence(QStringList& ran, const QString& failing, bool& finallyRan) {
    StepSequence steps;
    const auto step = [&ran, failing](const QString& name) {
        return [&ran, failing, name] {
            ran << name;
            if (name == failing)
                throw std::runtime_error((name + " broke").toStdString());
        };
    };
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

TEST(StepSequence, AGuardedFailureIsLoggedWithItsStep) {
    LogCapture log("vornik.app");
    QStringList ran;
    bool finallyRan = false;
    MakeSequence(ran, "c", finallyRan).Run();
    ASSERT_EQ(log.Warnings().size(), 1);
    EXPECT_TRUE(log.Warnings()[0].contains("\"c\"")) << log.Warnings()[0].toStdString();
    EXPECT_TRUE(log.Warnings()[0].contains("c broke")) << log.Warnings()[0].toStdString();
}
