/*
 * Checks the look-up of calls in a ULS EN.dat file through an index that is built in the
 * background and kept in a cache folder. The tests copy the fixture into a temporary folder of
 * their own, ask once to start the indexing, wait for the reader's signal and then compare
 * answers. The reader hands back text, which FillFromExternalAnswer turns into the fields compared
 * here. The last test goes through ExtCallbookDatabases, where the order of the listed files
 * decides which answer fills a field first.
 */
#include "DbfFileWriter.h"
#include "core/ExtCallbookFile.h"
#include "lookup/callbook/ExtCallbookDatabases.h"
#include "lookup/callbook/ExternalCallbooksSource.h"
#include "lookup/callbook/UlsCallbookReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Entity records as the ULS amateur download's EN.dat holds them, written from
// the published layout: an expired licence, the call's new licence and a
// contact record for one call, a club, the earlier 27-field layout with CR LF,
// UTF-8 names, and two lines that are no entity records.
const QString kFixture = QStringLiteral(VORNIK_TEST_DATA "/uls/EN.dat");

// An empty optional leaves the answer as it was built, so a call that is not found and an index
// that is not ready both show as blank fields. A test that must tell the two apart waits for the
// index first or calls reader.Answer itself.
TFindCallbook Answer(UlsCallbookReader& reader, const QString& path, const QString& call) {
    TFindCallbook answer;
    if (const std::optional<QString> text = reader.Answer(path, call))
        ExternalCallbooksSource::FillFromExternalAnswer(*text, answer);
    return answer;
}

// The first look-up starts the index; the file answers once it is ready.
void WaitForIndex(UlsCallbookReader& reader, const QString& path, const QString& call) {
    // Both spies are connected before the first look-up, since that call starts the indexing and a
    // signal sent without a spy would be lost.
    QSignalSpy indexed(&reader, &UlsCallbookReader::Indexed);
    QSignalSpy failed(&reader, &UlsCallbookReader::IndexFailed);
    EXPECT_FALSE(reader.Answer(path, call)) << "nothing is answered before the index is ready";
    // An ASSERT in a helper leaves only the helper, so the calling test goes on after a time-out.
    // If IndexFailed came instead, its second argument is printed as the reason.
    ASSERT_TRUE(indexed.wait(30000)) << qPrintable(failed.isEmpty() ? QString() : failed[0][1].toString());
}

} // namespace

TEST(UlsCallbook, TheIndexAnswersEachCallFromItsChosenRecord) {
    QTemporaryDir dir;
    const QString en = dir.filePath("EN.dat");
    ASSERT_TRUE(QFile::copy(kFixture, en));
    UlsCallbookReader reader([&] { return dir.filePath("cache"); });
    // The spy inside WaitForIndex is gone when that helper returns; this one keeps the signal
    // whose counts are read below.
    QSignalSpy indexed(&reader, &UlsCallbookReader::Indexed);
    WaitForIndex(reader, en, "K1ABC");
    // The four are K1ABC, W1XYZ, KD2XYZ and KP4QQ: the three records of K1ABC count as one call.
    EXPECT_EQ(indexed[0][1].toLongLong(), 4) << "calls";
    EXPECT_EQ(indexed[0][2].toLongLong(), 2) << "the broken line and the HD record are skipped";

    struct Case {
        const char* call;
        QString name, qth, state;
    };
    // The last two rows are near misses: K1ABD differs from K1ABC in one letter and K1AB is its
    // beginning, so their blank fields show that only a whole call matches.
    const Case cases[] = {
        {"K1ABC", "Mary", "Hartford", "CT"}, // the licensee's newest record, not the contact's
        {"k1abc", "Mary", "Hartford", "CT"},
        {"W1XYZ", "Newington Radio Club  Inc", "Newington", "CT"}, // a club has no first name
        {"KD2XYZ", "John", "Albany", "NY"},
        {"KP4QQ", QStringLiteral("José"), QStringLiteral("San Germán"), "PR"},
        {"K1ABD", "", "", ""},
        {"K1AB", "", "", ""},
    };
    for (const Case& c : cases) {
        const TFindCallbook answer = Answer(reader, en, c.call);
        EXPECT_EQ(answer.Name, c.name) << c.call;
        EXPECT_EQ(answer.QTH, c.qth) << c.call;
        EXPECT_EQ(answer.State, c.state) << c.call;
        // Grid and QSLVia stay blank even for the calls that are found, which leaves room for a
        // later database to fill them.
        EXPECT_TRUE(answer.Grid.isEmpty() && answer.QSLVia.isEmpty()) << c.call;
    }
}

TEST(UlsCallbook, TheIndexIsKeptAndBuiltAgainOnlyWhenEnDatChanges) {
    QTemporaryDir dir;
    const QString en = dir.filePath("EN.dat");
    ASSERT_TRUE(QFile::copy(kFixture, en));
    const auto folder = [&] { return dir.filePath("cache"); };
    QString indexPath;
    {
        // This reader ends with the block, so the second one has to start from the file that is
        // left on disk.
        UlsCallbookReader first(folder);
        WaitForIndex(first, en, "K1ABC");
        indexPath = first.IndexPath(en);
    }
    ASSERT_TRUE(QFileInfo::exists(indexPath));
    // Only the read bits of group and others are compared: nobody but the owner may read the
    // index.
    EXPECT_EQ(QFileInfo(indexPath).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    const QDateTime written = QFileInfo(indexPath).lastModified();

    UlsCallbookReader again(folder);
    QSignalSpy started(&again, &UlsCallbookReader::IndexingStarted);
    // No wait comes first: a kept index must answer the very first look-up, where a new one would
    // give nothing yet.
    EXPECT_EQ(Answer(again, en, "K1ABC").QTH, "Hartford") << "a later start reads the kept index";
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(QFileInfo(indexPath).lastModified(), written);

    // A new download: the call moved, and a new call came.
    QFile file(en);
    // Appending leaves the earlier K1ABC records in place, so the answer Mystic below also shows
    // that the newer record wins over them.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(
        "EN|3700000|||K1ABC|L|L03500001|Rivers, Mary J|Mary|J|Rivers|||||2 Bay Rd|Mystic|CT|06355|||000|"
        "0003500001|I||||||\n"
        "EN|3700001|||N1NEW|L|L03700001|Hale, Ann|Ann||Hale|||||5 Elm St|Salem|MA|01970|||000|"
        "0003700001|I||||||\n");
    file.close();
    // The helper expects no answer from its first look-up, so this also checks that the stale
    // index is not used while the new one is built.
    WaitForIndex(again, en, "K1ABC");
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(Answer(again, en, "K1ABC").QTH, "Mystic") << "the stale index was built again";
    EXPECT_EQ(Answer(again, en, "N1NEW").Name, "Ann");
}

TEST(UlsCallbook, OtherFilesAndAnUnwritableIndexAnswerNothing) {
    QTemporaryDir dir;
    const QString other = dir.filePath("Callbook.dat");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("K1ABC,,Mary,Hartford,FN31,,CT,,,,,\n");
    file.close();
    UlsCallbookReader reader([&] { return dir.filePath("cache"); });
    QSignalSpy started(&reader, &UlsCallbookReader::IndexingStarted);
    EXPECT_FALSE(reader.Answer(other, "K1ABC"));
    EXPECT_TRUE(started.isEmpty()) << "a file that is no EN.dat is not indexed";
    EXPECT_EQ(ExtCallbookDatabases::NotSearchedReason(other), "not a ULS EN.dat file: not searched");
    // The reason is blank for an EN.dat and for a missing file alike, so a blank text does not
    // mean that the file can be searched.
    EXPECT_EQ(ExtCallbookDatabases::NotSearchedReason(kFixture), "");
    EXPECT_EQ(ExtCallbookDatabases::NotSearchedReason(dir.filePath("gone.dat")), "") << "a missing file";

    // The index folder lies under a plain file: the failure is told once, not at every look-up.
    const QString en = dir.filePath("EN.dat");
    ASSERT_TRUE(QFile::copy(kFixture, en));
    // This blocks the write even for a user with full rights, whom a read-only folder would not
    // stop.
    UlsCallbookReader blocked([&] { return other + "/cache"; });
    QSignalSpy failed(&blocked, &UlsCallbookReader::IndexFailed);
    QSignalSpy blockedStarts(&blocked, &UlsCallbookReader::IndexingStarted);
    EXPECT_FALSE(blocked.Answer(en, "K1ABC"));
    ASSERT_TRUE(failed.wait(30000));
    EXPECT_TRUE(failed[0][1].toString().startsWith("Cannot write")) << qPrintable(failed[0][1].toString());
    EXPECT_FALSE(blocked.Answer(en, "K1ABC"));
    EXPECT_EQ(blockedStarts.size(), 1);
}

TEST(UlsCallbook, TheListedDatabasesAreAskedInTheirOrder) {
    QTemporaryDir dir;
    const QString en = dir.filePath("EN.dat");
    ASSERT_TRUE(QFile::copy(kFixture, en));
    const QString dbf = dir.filePath("local.dbf");
    ASSERT_TRUE(WriteDbfFile(dbf, {{"CALL", 10}, {"NAME", 17}, {"QTH", 25}, {"GRID", 6}},
                             {{"K1ABC", "Marie", "Hartford CT", "FN31"}}, "windows-1252"));
    const QString vaz = dir.filePath("ExtCallbook.vaz");
    // One object serves all the asks below. The list file is written anew for each, so a changed
    // order must take effect without a new object.
    ExtCallbookDatabases databases([&] { return vaz; }, [&] { return dir.filePath("cache"); });
    const auto ask = [&](const QList<TExtCallbookRecord>& list) {
        EXPECT_TRUE(ExtCallbookFile::Write(vaz, list));
        TFindCallbook answer;
        // The answers go into one record in list order; a value already there stays and only
        // blanks are filled.
        for (const QString& text : databases.SearchAll("K1ABC"))
            ExternalCallbooksSource::FillFromExternalAnswer(text, answer);
        return answer;
    };
    // The result is dropped: this look-up only starts the ULS index, without which the comparisons
    // below would see the dbf alone.
    ask({{"ULS", en}});
    QSignalSpy indexed(&databases.Uls(), &UlsCallbookReader::Indexed);
    ASSERT_TRUE(indexed.wait(30000));

    const TFindCallbook ulsFirst = ask({{"ULS", en}, {"Local", dbf}});
    EXPECT_EQ(ulsFirst.Name, "Mary");
    EXPECT_EQ(ulsFirst.QTH, "Hartford");
    EXPECT_EQ(ulsFirst.Grid, "FN31") << "a later database fills what the earlier left blank";
    EXPECT_EQ(ulsFirst.State, "CT");
    const TFindCallbook dbfFirst = ask({{"Local", dbf}, {"ULS", en}});
    EXPECT_EQ(dbfFirst.Name, "Marie");
    EXPECT_EQ(dbfFirst.QTH, "Hartford CT");
    // The dbf has no column for the state, so CT comes from ULS even when that is asked second.
    EXPECT_EQ(dbfFirst.State, "CT");
}
