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

TEST(DataFolder, SeedingNamesTheFilesItCouldNotCopy) {
    TestEnvironment env;
    QTemporaryDir share;
    qputenv("VORNIK_SHARE", share.path().toUtf8());
    QDir().mkpath(share.path() + "/db");
    for (const char* name : {"/db/a.xml", "/db/b.xml", "/c.ini"}) {
        QFile f(share.path() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("shipped");
    }
    // A file where the folder "db" belongs: nothing can be copied into it, as on a full disk.
    QFile inTheWay(env.Home() + "db");
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();

    QStringList missing;
    EXPECT_TRUE(DataFolder::EnsureSeeded(nullptr, &missing));
    missing.sort();
    EXPECT_EQ(missing, QStringList({"db/a.xml", "db/b.xml"}));
    EXPECT_TRUE(QFile::exists(env.Home() + "c.ini"));

    // Once the way is clear the next start copies them and names nothing.
    ASSERT_TRUE(QFile::remove(env.Home() + "db"));
    missing.clear();
    EXPECT_TRUE(DataFolder::EnsureSeeded(nullptr, &missing));
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_TRUE(QFile::exists(env.Home() + "db/b.xml"));
    qunsetenv("VORNIK_SHARE");
}
