#include "RecordingEntry.h"
#include "station/outside/LinkLibrary.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The test library copied into a plug-in folder of its own.
class LinkLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        plugins_ = folder_.filePath(QStringLiteral("Plugins"));
        ASSERT_TRUE(QDir().mkpath(plugins_));
    }

    void InstallLibrary(const QString& name = LinkLibrary::FileName) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORNIK_TEST_LINK_LIBRARY), plugins_ + QLatin1Char('/') + name));
    }

    // The test library's own exports, reached through the loaded module.
    template <class F> F Export(const char* name) {
        QLibrary library(plugins_ + QLatin1Char('/') + LinkLibrary::FileName);
        return reinterpret_cast<F>(library.resolve(name));
    }

    QString Seen() {
        char text[512] = {};
        Export<void (*)(char*, int32_t)>("LinkTestSeen")(text, sizeof text);
        return QString::fromUtf8(text);
    }

    QTemporaryDir folder_;
    QString plugins_;
    RecordingEntry entry_;
};

} // namespace

TEST_F(LinkLibraryTest, TheLibraryHearsEveryControlAndFillsAndSavesTheEntryThroughItsCallbacks) {
    InstallLibrary();
    LinkLibrary link(entry_, plugins_);
    ASSERT_EQ(link.Load(QStringLiteral("/data/LanguageFile_czech")), LinkLibrary::LoadResult::Loaded);
    EXPECT_EQ(link.Handle(), 5);
    EXPECT_EQ(link.Load(QString()), LinkLibrary::LoadResult::AlreadyLoaded);
    EXPECT_TRUE(link.NotifyLinkAllControls());
    EXPECT_TRUE(link.NotifyLinkControlChange(8));
    EXPECT_EQ(Seen(), "1 2 3 4 5 6 7 8 9 10 11 12 8 |/data/LanguageFile_czech");

    entry_.fields[int(OutsideEntry::Field::Calling)] = QStringLiteral("ÖH2ABC");
    char call[4] = {};
    // A text longer than the buffer is cut before a character, and its whole size told.
    EXPECT_EQ(Export<int32_t (*)(char*, int32_t)>("LinkTestReadCall")(call, sizeof call), 7);
    EXPECT_STREQ(call, "\xC3\x96H");
    EXPECT_EQ(Export<int32_t (*)(const char*)>("LinkTestSave")("Jürgen"), 0);
    EXPECT_EQ(entry_.fields.value(int(OutsideEntry::Field::Name)), "Jürgen");
    EXPECT_EQ(entry_.saves, 1);
    entry_.logOpen = false;
    EXPECT_EQ(Export<int32_t (*)(const char*)>("LinkTestSave")("Hans"), -1);
    EXPECT_EQ(entry_.saves, 1);

    EXPECT_TRUE(link.Close());
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_TRUE(link.NotifyLinkAllControls()) << "nothing to tell without a library";
}

TEST_F(LinkLibraryTest, OnlyTheLibraryOfThePluginFolderIsLoaded) {
    // Not there: the loader is never asked to search its path for the bare name.
    LinkLibrary missing(entry_, plugins_);
    EXPECT_EQ(missing.Load(QString()), LinkLibrary::LoadResult::CannotLoad);
    // A link that leads out of the folder is refused.
    ASSERT_TRUE(QFile::link(QStringLiteral(VORNIK_TEST_LINK_LIBRARY), plugins_ + QLatin1Char('/') + LinkLibrary::FileName));
    EXPECT_EQ(missing.Load(QString()), LinkLibrary::LoadResult::CannotLoad);
    EXPECT_FALSE(missing.IsLoaded());
}

TEST(LinkLibrary, LanguageFilesByInterfaceLanguage) {
    EXPECT_EQ(LinkLibrary::LanguageFilePath("/d/", 0), "");
    EXPECT_EQ(LinkLibrary::LanguageFilePath("/d/", 1), "/d/LanguageFile");
    EXPECT_EQ(LinkLibrary::LanguageFilePath("/d/", 5), "/d/LanguageFile_ukraine");
    EXPECT_EQ(LinkLibrary::LanguageFilePath("/d/", 9), "/d/LanguageFile_china");
    EXPECT_EQ(LinkLibrary::LanguageFilePath("/d/", 10), "");
}
