/*
 * Builds small archives with QuaZip, extracts them through ZipArchive, and reads back with QuaZip
 * what ZipArchive creates. The tests look at the whole destination folder, hidden entries
 * included, so stray or staged files count as failures.
 */
#include "platform/ZipArchive.h"
#include "TestEnvironment.h"
#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// With Link set the entry is stored as a symbolic link, and Bytes is then the path it points to.
struct Member {
    QString Name;
    QByteArray Bytes;
    bool Link = false;
};

void MakeZip(const QString& path, const QList<Member>& members) {
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const Member& member : members) {
        QuaZipNewInfo info(member.Name);
        // A zip entry keeps its Unix mode in the upper 16 bits of the external attributes: S_IFLNK
        // | 0777 is 0xA1FF, stored as 0xA1FF0000.
        if (member.Link)
            info.externalAttr = quint32(S_IFLNK | 0777) << 16;
        QuaZipFile file(&zip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly, info));
        file.write(member.Bytes);
        file.close();
    }
    // Closing writes the archive's central directory, without which it cannot be opened for
    // reading.
    zip.close();
}


} // namespace

TEST(ZipArchive, ExtractsTheNamedMembersOverTheOldFilesWhateverTheirCase) {
    TestEnvironment env;
    const QString db = env.Home() + "db";
    QDir().mkpath(db);
    QFile old(db + "/countrydataex.xml");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const QString zip = env.Home() + "countrylist.zip";
    MakeZip(zip,
            {{"UniqueCalls.xml", "unique"}, {"CountryDataEx.xml", "country"}, {"Province.xml", "province"}});

    QStringList written;
    QString error;
    ASSERT_TRUE(ZipArchive::Extract(zip, db, {"CountryDataEx.xml", "Province.xml"}, &written, &error))
        << error.toStdString();
    EXPECT_EQ(ReadAll(db + "/countrydataex.xml"), "country") << "the file of the other case is replaced";
    EXPECT_EQ(ReadAll(db + "/Province.xml"), "province");
    EXPECT_FALSE(QFileInfo::exists(db + "/UniqueCalls.xml"));
    EXPECT_EQ(written.size(), 2);
    // Two entries also prove that CountryDataEx.xml was not written beside the old
    // countrydataex.xml, which kept its name and took the new content.
    EXPECT_EQ(QDir(db).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2)
        << "no staging folder is left";
}

TEST(ZipArchive, RefusesMembersThatLeaveTheFolderBeforeWritingAnything) {
    TestEnvironment env;
    const QString dest = env.Home() + "Callbook";
    QDir().mkpath(dest);
    // The first two names both lead to evil.dat in the home folder, one level above the
    // destination: "Callbook/../evil.dat" and "Callbook/sub/../../evil.dat" resolve to the same
    // place.
    const struct {
        const char* name;
        Member bad;
    } cases[] = {
        {"parent folder", {"../evil.dat", "x"}},     {"deep parent folder", {"sub/../../evil.dat", "x"}},
        {"absolute path", {"/tmp/evil.dat", "x"}},   {"drive letter", {"C:\\evil.dat", "x"}},
        {"link", {"link.dat", "/etc/passwd", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zip = env.Home() + "callbook.zip";
        QFile::remove(zip);
        // The good member comes first, so an extraction that wrote members as it checked them
        // would leave good.dat behind and fail the empty-folder test.
        MakeZip(zip, {{"good.dat", "good"}, c.bad});
        QString error;
        EXPECT_FALSE(ZipArchive::Extract(zip, dest, {}, nullptr, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(env.Home() + "evil.dat"));
    }
}

TEST(ZipArchive, CreateWritesTheEntriesAtTheRootInOrder) {
    TestEnvironment env;
    QStringList sources;
    // The names are not in alphabetical order, so an archive that sorted its entries would fail
    // the comparison below. Each source is closed at the end of its pass, before Create reads it.
    for (const char* name : {"UniqueCalls.xml", "CountryDataEx.xml", "Province.xml"}) {
        QFile file(env.Home() + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
        sources << file.fileName();
    }
    const QString zip = env.Home() + "db/countrylist.zip";
    QDir().mkpath(env.Home() + "db");
    QList<ZipArchive::Entry> entries;
    for (const QString& source : sources)
        entries.append({QFileInfo(source).fileName(), source});
    ASSERT_TRUE(ZipArchive::Create(zip, entries));
    // If the second call added to the archive, the list read back would hold six names and not
    // three.
    ASSERT_TRUE(ZipArchive::Create(zip, entries)) << "a second save replaces the first";
    QuaZip read(zip);
    ASSERT_TRUE(read.open(QuaZip::mdUnzip));
    EXPECT_EQ(read.getFileNameList(), (QStringList{"UniqueCalls.xml", "CountryDataEx.xml", "Province.xml"}));
    EXPECT_FALSE(QFileInfo::exists(zip + ".part"));
}
