#include "platform/DataFolder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// A shipped folder with a file at its top and one in a subfolder.
void WriteShare(const QString& share) {
    QDir().mkpath(share + "/db");
    for (const char* name : {"/db/a.xml", "/b.ini"}) {
        QFile f(share + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("shipped");
    }
}

} // namespace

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
    WriteShare(share.path());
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

TEST(DataFolder, ANewDataFolderAndWhatSeedingPutsThereAreTheUsersAlone) {
    TestEnvironment env;
    QTemporaryDir share;
    WriteShare(share.path());
    qputenv("VORNIK_SHARE", share.path().toUtf8());
    const mode_t previous = ::umask(022);
    const QString home = env.Home() + "parent/vornik/";
    qputenv("VORNIK_HOME", home.toUtf8());
    ASSERT_TRUE(DataFolder::EnsureSeeded());
    for (const QString& folder : {env.Home() + "parent", home, home + "db"})
        EXPECT_EQ(ModeOf(folder), mode_t(0700)) << folder.toStdString();
    for (const QString& file : {home + "b.ini", home + "db/a.xml"})
        EXPECT_EQ(ModeOf(file), mode_t(0600)) << file.toStdString();

    // Folders that exist keep the mode the user gave them.
    const QString shared = env.Home() + "shared/";
    QDir().mkpath(shared);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0750), 0);
    qputenv("VORNIK_HOME", shared.toUtf8());
    ASSERT_TRUE(DataFolder::EnsureSeeded());
    EXPECT_EQ(ModeOf(shared), mode_t(0750));
    EXPECT_EQ(ModeOf(shared + "db"), mode_t(0700));
    ::umask(previous);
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

// The voice alerts' sounds the build spoke are seeded; a sound the user put
// there, named in any case, is kept, and the others join it in its folder.
TEST(DataFolder, SeedingGivesTheVoiceSoundsAndKeepsTheUsersOwn) {
    TestEnvironment env;
    QDir().mkpath(env.Home() + "Sounds");
    QFile mine(env.Home() + "Sounds/a.WAV");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    ASSERT_TRUE(DataFolder::EnsureSeeded());
    EXPECT_FALSE(QDir(env.Home()).entryList().contains("sounds"));
    const QStringList sounds = QDir(env.Home() + "Sounds").entryList(QDir::Files);
    for (const char* name : {"new_country.wav", "New_bandORmode.wav", "new_mode.wav", "new_band.wav", "stroke.wav",
                             "B.wav", "0.wav", "9.wav"})
        EXPECT_TRUE(sounds.contains(name)) << name;
    EXPECT_FALSE(sounds.contains("A.wav"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    QFile spoken(env.Home() + "Sounds/new_country.wav");
    ASSERT_TRUE(spoken.open(QIODevice::ReadOnly));
    const QByteArray wave = spoken.readAll();
    EXPECT_TRUE(wave.startsWith("RIFF") && wave.mid(8, 4) == "WAVE");
    EXPECT_GT(wave.size(), 8000) << "a few tenths of a second of speech";
}
