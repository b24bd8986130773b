/*
 * Runs argument lists through the switch parser and checks which of them ask for a registration
 * run: the whole switch must match, in either letter case, after "/" or "-" and behind the
 * program's own name.
 */
#include "app/CommandLineSwitches.h"

#include <gtest/gtest.h>

TEST(CommandLineSwitches, RegistrationRuns) {
    const std::pair<QStringList, bool> cases[] = {
        {{"vornik", "/REGSERVER"}, true},
        {{"vornik", "-regserver"}, true},
        {{"vornik", "/wp", "/UnRegServer"}, true},
        {{"vornik", "REGSERVER"}, false}, // a switch needs its "/" or "-"
        {{"/REGSERVER"}, false},          // the program's own name is no switch
        {{"vornik", "/AUTOMATION"}, false},
        {{"vornik", "/REGSERVERX"}, false},
        {{"vornik"}, false},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(CommandLineSwitches(arguments).IsRegistrationRun(), expected)
            << arguments.join(' ').toStdString();
}
