/*
 * Checks the search through the operator's own callbook tables, which a .vaz list names in the
 * order they are asked. The tests write real DBF files and a list into a temporary folder, search
 * for a call and merge the answer texts into one TFindCallbook. Entries that cannot be searched
 * are passed over, while a list that exists but cannot be read is an error.
 */
#include "lookup/callbook/ExtCallbookDatabases.h"
#include "DbfFileWriter.h"
#include "core/ExtCallbookFile.h"
#include "lookup/callbook/ExternalCallbooksSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Byte 29 of a DBF header names the code page of the texts. ReadWrite keeps the rest of the file,
// which WriteOnly would truncate.
void SetLanguageDriver(const QString& path, char driver) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(29);
    file.putChar(driver);
}

} // namespace

TEST(ExtCallbookDatabases, AsksTheListedTablesInOrderInTheirCodePages) {
    QTemporaryDir dir;
    const QString dos = dir.filePath("dos.dbf"), win = dir.filePath("win.dbf");
    ASSERT_TRUE(WriteDbfFile(dos, {{"CALL_", 10}, {"IM_", 17}, {"GOR_", 25}, {"QTHLOC_", 6}},
                             {{"UA3ABC", QStringLiteral("Иван"), QStringLiteral("Тула, центр"), "KO84"}},
                             "IBM866"));
    SetLanguageDriver(dos, 0x65);
    ASSERT_TRUE(WriteDbfFile(win, {{"CALL", 10}, {"NAME", 17}, {"QTH", 25}, {"STATE", 6}, {"MANAGER", 10}},
                             {{"UA3ABC", QStringLiteral("Пётр"), QStringLiteral("Калуга"), "KA", "UA3QSL"},
                              {"UA9XYZ", "Oleg", "Omsk", "OM", ""}},
                             "windows-1251"));
    SetLanguageDriver(win, char(0xC9));
    const QString vaz = dir.filePath("ExtCallbook.vaz");
    // Four entries, two answers: gone.dbf is never created and Callbook.dat is an empty file, yet
    // neither may stop the search before the Windows table.
    ASSERT_TRUE(ExtCallbookFile::Write(vaz, {{"DOS table", dos},
                                             {"Deleted", dir.filePath("gone.dbf")},
                                             {"Other .dat", dir.filePath("Callbook.dat")},
                                             {"Windows table", win}}));
    QFile(dir.filePath("Callbook.dat")).open(QIODevice::WriteOnly);

    ExtCallbookDatabases databases([&] { return vaz; }, [&] { return dir.filePath("cache"); });
    const QStringList answers = databases.SearchAll("ua3abc");
    ASSERT_EQ(answers.size(), 2);
    TFindCallbook answer;
    // Later answers fill only what is still empty: the DOS table has no state, so KA comes from
    // the second answer, while Иван is not replaced by Пётр.
    for (const QString& text : answers)
        ExternalCallbooksSource::FillFromExternalAnswer(text, answer);
    EXPECT_EQ(answer.Name, QStringLiteral("Иван")) << "the first answer wins field by field";
    // The comma becomes a blank beside the one already there, hence two blanks.
    EXPECT_EQ(answer.QTH, QStringLiteral("Тула  центр")) << "a comma in a value would shift the items";
    EXPECT_EQ(answer.Grid, "KO84");
    EXPECT_EQ(answer.State, "KA");
    EXPECT_EQ(answer.QSLVia, "UA3QSL");
    EXPECT_TRUE(databases.SearchAll("DL1ABC").isEmpty());

    EXPECT_EQ(ExtCallbookDatabases::NotSearchedReason(dir.filePath("Callbook.dat")),
              "not a ULS EN.dat file: not searched");
    EXPECT_EQ(ExtCallbookDatabases::NotSearchedReason(win), "");
}

TEST(ExtCallbookDatabases, AMissingListIsNoAnswerAndAnUnreadableOneAnError) {
    QTemporaryDir dir;
    const auto cache = [&] { return dir.filePath("cache"); };
    ExtCallbookDatabases none([&] { return dir.filePath("ExtCallbook.vaz"); }, cache);
    EXPECT_TRUE(none.SearchAll("UA3ABC").isEmpty());
    // The list path is a folder here: it exists but cannot be read as a file, unlike the missing
    // list above.
    ExtCallbookDatabases folder([&] { return dir.path(); }, cache);
    EXPECT_THROW(folder.SearchAll("UA3ABC"), std::runtime_error);
}
