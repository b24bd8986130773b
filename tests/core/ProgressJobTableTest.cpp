/*
 * Checks the captions of a table of jobs and the binding of routines to them. Job number 3 is the
 * case outside the table: it has no caption, takes no routine and runs nothing.
 */
#include "core/ProgressJobTable.h"
#include "core/ProgressJob.h"

#include <gtest/gtest.h>

TEST(ProgressJobTable, CaptionsOfTheJobs) {
    const ProgressJobTable table;
    // Captions are compared character for character, so quotes, dots and double spaces count too.
    const std::pair<int, const char*> cases[] = {
        {ProgressJob::UpdateCallbookFromLog, "Update CallBook \"Esc-Abort\""},
        {ProgressJob::UpdateAwardFilter, "Update filter\""},
        {ProgressJob::UpdateLogTerritory, "Find Territory\"Esc-Abort\""},
        {ProgressJob::UpdateLogFromCallbook, "Update field \"State....... \"Esc-Abort\""},
        {ProgressJob::UpdateLogRdaDistricts, "Updating RDA from  \"Esc-Abort\""},
        {ProgressJob::UpdateLogStates, "Updating DOK from  \"Esc-Abort\""},
        {ProgressJob::OpenDatabases, "Open data bases"},
    };
    for (const auto& [job, caption] : cases)
        EXPECT_EQ(table.Caption(job), QString::fromLatin1(caption)) << job;
    EXPECT_FALSE(table.Contains(3));
    EXPECT_TRUE(table.Caption(3).isEmpty());
}

TEST(ProgressJobTable, RdaCaptionNamesItsAddress) {
    ProgressJobTable table;
    // The address goes between the two spaces that stand side by side in the caption while no
    // address is set.
    table.SetRdaListUrl(QStringLiteral("http://lists.example.org/rda.txt"));
    EXPECT_EQ(table.Caption(ProgressJob::UpdateLogRdaDistricts),
              QStringLiteral("Updating RDA from http://lists.example.org/rda.txt \"Esc-Abort\""));
}

TEST(ProgressJobTable, RoutinesBindOnlyToJobsOfTheTable) {
    ProgressJobTable table;
    int runs = 0;
    EXPECT_FALSE(table.Register(3, [&runs] { ++runs; }));
    EXPECT_FALSE(table.HasRoutine(ProgressJob::OpenDatabases));
    table.Run(ProgressJob::OpenDatabases); // no routine bound yet: nothing happens

    EXPECT_TRUE(table.Register(ProgressJob::OpenDatabases, [&runs] { ++runs; }));
    table.Run(ProgressJob::OpenDatabases);
    table.Run(3);
    // Neither the run before binding nor the run of job 3 counts, which leaves one.
    EXPECT_EQ(runs, 1);
}
