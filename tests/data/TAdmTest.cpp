/*
 * Checks that developer mode needs exactly "/wp", in lower case, as the first argument after the
 * program name.
 */
#include "data/TAdm.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

TEST(TAdm, DeveloperModeOnlyForExactSwitch) {
    TestEnvironment env;
    EXPECT_TRUE(TAdm({"vornik", "/wp"}).DeveloperMode);
    EXPECT_FALSE(TAdm({"vornik", "/WP"}).DeveloperMode);
    EXPECT_FALSE(TAdm({"vornik"}).DeveloperMode);
    EXPECT_FALSE(TAdm({"vornik", "x", "/wp"}).DeveloperMode);
}
