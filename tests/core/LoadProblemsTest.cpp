#include "core/LoadProblems.h"

#include <gtest/gtest.h>

TEST(LoadProblems, OneSummaryNamesEachFileOnceAndCutsLongLists) {
    LoadProblems problems;
    for (int row = 1; row <= 1200; ++row)
        problems.Add("db/Province.xml",
                     QStringLiteral("Province R%1: latitude \"x\" is not a number").arg(row));
    LoadProblems other;
    other.Add("cty.dat", "the file is cut short or is no country file; the shipped copy is used instead");
    other.Add("db/Province.xml", "one more");
    problems.Add(other);

    EXPECT_EQ(problems.Files(), QStringList({"db/Province.xml", "cty.dat"}));
    EXPECT_EQ(problems.ProblemsOf("db/Province.xml").size(), 1201);
    EXPECT_EQ(problems.Lines().last(),
              "cty.dat: the file is cut short or is no country file; the shipped copy is "
              "used instead");
    const QStringList summary = problems.Summary(3).split('\n');
    EXPECT_EQ(
        summary,
        QStringList({"db/Province.xml:", "    Province R1: latitude \"x\" is not a number",
                     "    Province R2: latitude \"x\" is not a number",
                     "    Province R3: latitude \"x\" is not a number", "    ... and 1198 more", "cty.dat:",
                     "    the file is cut short or is no country file; the shipped copy is used "
                     "instead"}));
    problems.Clear();
    EXPECT_TRUE(problems.IsEmpty());
    EXPECT_TRUE(problems.Summary().isEmpty());
}
