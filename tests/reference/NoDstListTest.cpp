/*
 * Checks that a missing DayLightList.dat yields the defaults and is created, while an empty one
 * stays empty.
 */
#include "reference/NoDstList.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "reference/ReferenceLists.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(NoDstList, MissingFileIsWrittenWithTheDefaults) {
    TestEnvironment env;
    TAdm adm({"vornik"});
    SetAdm(&adm);
    LoadNoDstList();
    // Taken back before the local adm is destroyed.
    SetAdm(nullptr);
    EXPECT_EQ(adm.NoDstPrefixes, NoDstList::DefaultPrefixes());
    EXPECT_EQ(adm.NoDstPrefixes.size(), 12);
    // Reading the file again proves that the defaults reached the disk.
    EXPECT_EQ(NoDstList::Load(env.Home() + "DayLightList.dat"), NoDstList::DefaultPrefixes());
}

TEST(NoDstList, EmptyFileGivesAnEmptyList) {
    TestEnvironment env;
    QFile f(env.Home() + "DayLightList.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(NoDstList::Load(f.fileName()).isEmpty());
}
