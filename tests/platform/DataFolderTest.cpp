#include "platform/DataFolder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(DataFolder, ResolvesBackslashNamesInAnyCase) {
    TestEnvironment env;
    QDir().mkpath(env.Home() + "DB");
    QFile f(env.Home() + "DB/Province.xml");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"db\\province.XML", env.Home() + "DB/Province.xml"},
        {"DB/Province.xml", env.Home() + "DB/Province.xml"},
        {"db\\new.xml", env.Home() + "DB/new.xml"},
        {"Download\\LoTW_Data.txt", env.Home() + "Download/LoTW_Data.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataFolder::Resolve(c.name), c.expected) << c.name;
}

TEST(DataFolder, SeedingNeverOverwritesUserFiles) {
    TestEnvironment env;
    QTemporaryDir share;
    qputenv("VORNIK_SHARE", share.path().toUtf8());
    QDir().mkpath(share.path() + "/db");
    for (const char* name : {"/db/a.xml", "/b.ini"}) {
        QFile f(share.path() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("shipped");
    }
    QFile mine(env.Home() + "b.ini");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();

    ASSERT_TRUE(DataFolder::EnsureSeeded());
    QFile a(env.Home() + "db/a.xml");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "shipped");
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    qunsetenv("VORNIK_SHARE");
}
