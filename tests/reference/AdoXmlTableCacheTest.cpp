// The reference tables of the data folder read through their binary copy: the
// same table as the XML, made again whenever the XML's bytes change, and a
// damaged copy never trusted.
#include "reference/AdoXmlTableCache.h"
#include "ShippedTables.h"
#include "TestEnvironment.h"
#include "reference/AdoXmlTable.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Compares reads through the cache with direct reads of the same XML. The environment is a member,
// so every test starts with a new data folder and no copy made by another test.
class AdoXmlTableCacheTest : public ::testing::Test {
protected:
    // A copy of a shipped table in the data folder.
    QString CopyToDataFolder(const QString& name) {
        const QString path = env.Home() + name;
        // QFile::copy does not overwrite, so a file left at the path would make it fail.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(ShippedTables::Path(name), path));
        return path;
    }
    // Goes past the cache and so gives the table that a cached read is measured against.
    static AdoXmlTable ReadXml(const QString& path) {
        AdoXmlTable table;
        EXPECT_TRUE(table.Read(path));
        return table;
    }
    // Shows the error text on failure and also returns the result, so that the caller can stop
    // with ASSERT_TRUE before using the table.
    static bool ReadCached(const QString& path, AdoXmlTable& table) {
        QString error;
        const bool ok = AdoXmlTableCache::Read(path, table, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }

    TestEnvironment env;
};

TEST_F(AdoXmlTableCacheTest, TheCopyHoldsTheSameTableAsTheXml) {
    for (const char* name : {"CountryDataEx.xml", "UniqueCalls.xml", "Province.xml"}) {
        SCOPED_TRACE(name);
        const QString path = CopyToDataFolder(name);
        AdoXmlTable first;
        ASSERT_TRUE(ReadCached(path, first));
        ASSERT_TRUE(QFile::exists(AdoXmlTableCache::CachePath(path)));
        // The first read had to make the copy, as the check between the two shows; this one finds
        // it there. Both must equal the XML.
        AdoXmlTable second;
        ASSERT_TRUE(ReadCached(path, second));
        const AdoXmlTable xml = ReadXml(path);
        // Guards the comparisons below, which two empty tables would pass as well.
        EXPECT_GT(xml.RowCount(), 100);
        EXPECT_TRUE(first == xml);
        EXPECT_TRUE(second == xml);
    }
}

TEST_F(AdoXmlTableCacheTest, AnEditedTableIsReadAfresh) {
    const QString path = CopyToDataFolder("CountryDataEx.xml");
    AdoXmlTable table;
    ASSERT_TRUE(ReadCached(path, table));
    const int column = table.ColumnIndex("Country");
    ASSERT_GE(column, 0);
    // The same size and the same second: only the bytes tell the edit apart.
    const QString before = table.Value(0, column).toString();
    QString after = before;
    // Swaps one letter for another, and picks 'Y' if the name already begins with 'X', so that the
    // value really changes.
    after[0] = after[0] == 'X' ? 'Y' : 'X';
    table.SetValue(0, column, after);
    ASSERT_TRUE(table.Write(path));

    // The copy on disk still belongs to the XML before the edit. A read that took it would give
    // the old country name here.
    AdoXmlTable edited;
    ASSERT_TRUE(ReadCached(path, edited));
    EXPECT_EQ(edited.Value(0, column).toString(), after);
    EXPECT_TRUE(edited == ReadXml(path));
}

TEST_F(AdoXmlTableCacheTest, ADamagedCopyIsReplaced) {
    const QString path = CopyToDataFolder("Province.xml");
    AdoXmlTable table;
    ASSERT_TRUE(ReadCached(path, table));
    const QString cache = AdoXmlTableCache::CachePath(path);
    // An empty file, a short beginning and half of the copy. The half is worked out before the
    // loop, while the copy is still whole.
    for (const qint64 size : {qint64(0), qint64(40), QFileInfo(cache).size() / 2}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(QFile::resize(cache, size));
        AdoXmlTable again;
        ASSERT_TRUE(ReadCached(path, again));
        EXPECT_TRUE(again == ReadXml(path));
        // The copy must have grown again past the cut, which shows that the read wrote a new one
        // and did not merely fall back to the XML.
        EXPECT_GT(QFileInfo(cache).size(), size);
    }
}

// The shipped folder is read without leaving a copy in it. A missing file is an error with a
// message, not an empty table.
TEST_F(AdoXmlTableCacheTest, FilesOutsideTheDataFolderAreReadDirectly) {
    AdoXmlTable table;
    ASSERT_TRUE(ReadCached(ShippedTables::Path("CountryDataEx.xml"), table));
    EXPECT_FALSE(QFile::exists(AdoXmlTableCache::CachePath(ShippedTables::Path("CountryDataEx.xml"))));
    EXPECT_TRUE(table == ReadXml(ShippedTables::Path("CountryDataEx.xml")));

    QString error;
    EXPECT_FALSE(AdoXmlTableCache::Read(env.Home() + "Missing.xml", table, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
