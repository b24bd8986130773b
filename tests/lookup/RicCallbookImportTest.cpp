// The RIC call book (a dBase file in the DOS Cyrillic code page) into the
// local call book of a real DB.mdb.
#include "lookup/callbook/RicCallbookImport.h"
#include "AdmLogFixture.h"
#include "DbfFileWriter.h"
#include "core/ProgressSink.h"
#include "data/log/LocalCallbook.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Field names with their widths in characters, in the order in which the record values are
// written.
const QList<std::pair<QString, int>> kRicFields = {
    {"CALL_", 10}, {"FAM_", 17}, {"IM_", 17},   {"OTCH_", 17},   {"IND_", 6},    {"REG_", 25}, {"GOR_", 25},
    {"ULIC_", 35}, {"TEL_", 15}, {"PRIM_", 40}, {"STRANA_", 15}, {"EMAIL_", 50}, {"URL_", 50}};

// The values are matched to kRicFields by position: call is CALL_, im is IM_, gor is GOR_, prim is
// PRIM_ and email is EMAIL_. A field added or moved there needs the same change here.
QStringList Ric(const QString& call, const QString& im, const QString& gor, const QString& prim,
                const QString& email) {
    return {call, "", im, "", "", "", gor, "", "", prim, "", email, ""};
}

// Records the progress and asks to stop after a given record.
struct StoppingProgress : ProgressSink {
    // The return value stays true, so the only way this sink stops a run is the abort flag, which
    // the import receives separately by reference.
    bool Progress(int max, int position) override {
        steps << QStringLiteral("%1/%2").arg(position).arg(max);
        if (position == stopAt)
            abort = true;
        return true;
    }
    void SetCaption(const QString&) override {}
    QStringList steps;
    // Record positions start at 1, so -1 matches none and the run goes to the end.
    int stopAt = -1;
    bool abort = false;
};

class RicCallbookImportTest : public ::testing::Test {
protected:
    const SqlExecutor& Db() { return db.Module().WorkConnection(); }
    QString Path() { return db.Module().ProgramDir + "ric.dbf"; }

    // Must stay the first member: book takes its connection from db while the fixture is being
    // constructed.
    AdmLogFixture db;
    LocalCallbook book{Db()};
    StoppingProgress progress;
};

TEST_F(RicCallbookImportTest, KnownStationsKeepNameAndTownAndEveryNoteIsRewritten) {
    LocalCallbook::Row known;
    known.Call = "UA3AAA";
    known.Name = "Ivan";
    known.QTH = "Tula";
    known.Note = "old note";
    known.Mark = "m";
    book.Insert(known);
    // One record meets the row inserted above, one is new, and one differs from the known call
    // only in case.
    ASSERT_TRUE(WriteDbfFile(Path(), kRicFields,
                             {Ric("UA3AAA", "Пётр", "Москва", "QSL via bureau", "ua3aaa@mail.ru"),
                              Ric("RA9XYZ", "Сергей", "Омск", "", ""), Ric("ua3aaa", "", "", "", "")},
                             "IBM866"));
    RicCallbookImport import(Db(), progress, progress.abort);
    const RicCallbookImport::Result result = import.Run(Path());
    EXPECT_EQ(result.Added, 2); // the lower-case call is located case-sensitively: a row of its own
    EXPECT_EQ(result.Updated, 1);
    EXPECT_FALSE(result.Aborted);
    // The closing 0/0 resets the progress display after the last record.
    EXPECT_EQ(progress.steps, (QStringList{"1/3", "2/3", "3/3", "0/0"}));

    const LocalCallbook::Row ua3 = *book.FindExactCall("UA3AAA");
    EXPECT_EQ(ua3.Name, "Ivan");
    EXPECT_EQ(ua3.QTH, "Tula");
    // The note is PRIM_, a space and EMAIL_, and it replaces the old note. With both fields empty
    // only the space remains, as RA9XYZ shows below.
    EXPECT_EQ(ua3.Note, "QSL via bureau ua3aaa@mail.ru");
    EXPECT_EQ(ua3.Mark, "m");
    const LocalCallbook::Row ra9 = *book.FindExactCall("RA9XYZ");
    EXPECT_EQ(ra9.Name, "Сергей");
    EXPECT_EQ(ra9.QTH, "Омск");
    EXPECT_EQ(ra9.Note, " ");

    // A second import of the same file adds nothing.
    progress.steps.clear();
    RicCallbookImport again(Db(), progress, progress.abort);
    // The calls are all in the book by now, the lower-case one included, so each record finds its
    // row.
    EXPECT_EQ(again.Run(Path()).Added, 0);
    EXPECT_EQ(book.Count(), 3);
}

TEST_F(RicCallbookImportTest, EscStopsTheRunAndKeepsWhatWasRead) {
    QList<QStringList> records;
    for (int i = 0; i < 20; ++i)
        records << Ric(QStringLiteral("UA%1AA").arg(i), "Ivan", "Tula", "", "");
    ASSERT_TRUE(WriteDbfFile(Path(), kRicFields, records, "IBM866"));
    // The flag is raised while record 5 is reported. That record still counts, so 5 of the 20 rows
    // are stored and stay in the book.
    progress.stopAt = 5;
    progress.abort = true; // left over from an earlier job: cleared at the start
    RicCallbookImport import(Db(), progress, progress.abort);
    const RicCallbookImport::Result result = import.Run(Path());
    EXPECT_TRUE(result.Aborted);
    // The import lowers the flag again when it ends, so the next job does not start out stopped.
    EXPECT_FALSE(progress.abort);
    EXPECT_EQ(result.Added, 5);
    EXPECT_EQ(book.Count(), 5);
    EXPECT_EQ(progress.steps.last(), "0/0");
}

TEST_F(RicCallbookImportTest, AFileThatIsNoRicCallBookEndsTheJobWithAMessage) {
    // Nothing has been written to the path yet, so this run covers the missing file. The next one
    // reads a valid dBase file that lacks the call book's fields.
    EXPECT_THROW(RicCallbookImport(Db(), progress, progress.abort).Run(Path()), std::runtime_error);
    ASSERT_TRUE(WriteDbfFile(Path(), {{"NAME", 10}}, {{"x"}}, "IBM866"));
    EXPECT_THROW(RicCallbookImport(Db(), progress, progress.abort).Run(Path()), std::runtime_error);
    EXPECT_EQ(book.Count(), 0);
}

} // namespace
