#include "core/ProgressJobTable.h"

#include <gtest/gtest.h>

TEST(ProgressJobTable, CaptionsOfTheJobs) {
    const ProgressJobTable table;
    const std::pair<int, const char*> cases[] = {
        {2, "Update CallBook \"Esc-Abort\""},
        {15, "Update filter\""},
        {16, "Find Territory\"Esc-Abort\""},
        {17, "Update field \"State....... \"Esc-Abort\""},
        {21, "Updating RDA from  \"Esc-Abort\""},
        {41, "Updating DOK from  \"Esc-Abort\""},
        {100, "Open data bases"},
    };
    for (const auto& [job, caption] : cases)
        EXPECT_EQ(table.Caption(job), QString::fromLatin1(caption)) << job;
    EXPECT_FALSE(table.Contains(3));
    EXPECT_TRUE(table.Caption(3).isEmpty());
}

TEST(ProgressJobTable, RdaCaptionNamesItsAddress) {
    ProgressJobTable table;
    table.SetRdaListUrl(QStringLiteral("http://lists.example.org/rda.txt"));
    EXPECT_EQ(table.Caption(21),
              QStringLiteral("Updating RDA from http://lists.example.org/rda.txt \"Esc-Abort\""));
}

TEST(ProgressJobTable, RoutinesBindOnlyToJobsOfTheTable) {
    ProgressJobTable table;
    int runs = 0;
    EXPECT_FALSE(table.Register(3, [&runs] { ++runs; }));
    EXPECT_FALSE(table.HasRoutine(100));
    table.Run(100); // no routine bound yet: nothing happens

    EXPECT_TRUE(table.Register(100, [&runs] { ++runs; }));
    table.Run(100);
    table.Run(3);
    EXPECT_EQ(runs, 1);
}
