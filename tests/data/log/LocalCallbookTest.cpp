// The local call book on the real DB.mdb of a fresh data folder.
#include "data/log/LocalCallbook.h"
#include "AdmLogFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture and a LocalCallbook working on that fixture's DB.mdb.
class LocalCallbookTest : public ::testing::Test {
protected:
    const SqlExecutor& Db() { return fixture_.Module().WorkConnection(); }
    qint64 Add(const QString& call, const QString& name = {}) {
        LocalCallbook::Row row;
        row.Call = call;
        row.Name = name;
        return book.Insert(row);
    }
    // Column 3 of EXPLAIN QUERY PLAN holds the readable detail text, which names the index used.
    QString Plan(const QString& sql, const SqlParams& params) {
        QSqlQuery query = Db().Query("EXPLAIN QUERY PLAN " + sql, params);
        QString plan;
        while (query.next())
            plan += query.value(3).toString() + '\n';
        return plan;
    }

    // Must stay declared before book: members are initialised in this order, and book's
    // initialiser calls Db(), which reads fixture_.
    AdmLogFixture fixture_;
    LocalCallbook book{Db()};
};

TEST_F(LocalCallbookTest, FindsByCallIgnoringCaseOrExactlyAndByTheBeginningOfACall) {
    const qint64 first = Add("UA3AAA", "Ivan");
    Add("ua3aaa", "Second spelling");
    const qint64 k1 = Add("K1ABC", "John");
    Add("K1ABD");

    // Both spellings match when case is ignored, and the row added first is the one returned. The
    // exact search tells them apart.
    EXPECT_EQ(book.FindCall("Ua3AaA")->Key, first);
    EXPECT_EQ(book.FindExactCall("ua3aaa")->Name, "Second spelling");
    EXPECT_FALSE(book.FindExactCall("UA3AAa").has_value());
    // A percent sign is an ordinary character here, not a wildcard.
    EXPECT_FALSE(book.FindCall("UA3%").has_value());

    // The first match in call order wins, not the oldest row: "" gives K1ABC although UA3AAA was
    // added earlier. Case is ignored, and "%" and "'" are taken literally.
    const struct {
        const char* text;
        std::optional<qint64> key;
    } prefixes[] = {{"k1", k1},           {"K1ABC", k1},       {"", k1},           {"UA", first},
                    {"UB", std::nullopt}, {"%", std::nullopt}, {"'", std::nullopt}};
    for (const auto& c : prefixes)
        EXPECT_EQ(book.LocatePrefix(c.text), c.key) << c.text;

    // The look-ups go through the index on Call, never a scan of the table.
    const QString plan = Plan("SELECT * FROM Callbook WHERE Call = :call", {{"call", "UA3AAA"}});
    EXPECT_TRUE(plan.contains("INDEX Callbook_Call")) << plan.toStdString();
    // SQLite uses an index only for comparisons in the index's own collation. The plain comparison
    // therefore narrows the rows through the index, and the BINARY one then picks the exact
    // spelling.
    const QString exact =
        Plan("SELECT UnUsedIndex FROM Callbook WHERE Call = :call AND Call = :exact COLLATE "
             "BINARY",
             {{"call", "UA3AAA"}, {"exact", "UA3AAA"}});
    EXPECT_TRUE(exact.contains("INDEX Callbook_Call")) << exact.toStdString();
}

// Spellings that differ only in case count as one call, so two of the three UA3AAA rows go. The
// result is the number of rows removed, hence 0 on the second run.
TEST_F(LocalCallbookTest, RemovingDuplicatesKeepsTheNewestRowOfEachCall) {
    Add("UA3AAA", "old");
    Add("K1ABC", "only");
    Add("ua3aaa", "middle");
    const qint64 newest = Add("UA3AAA", "newest");
    EXPECT_EQ(book.RemoveDuplicates(), 2);
    EXPECT_EQ(book.Count(), 2);
    EXPECT_EQ(book.FindCall("UA3AAA")->Key, newest);
    EXPECT_EQ(book.FindCall("K1ABC")->Name, "only");
    EXPECT_EQ(book.RemoveDuplicates(), 0);
}

TEST_F(LocalCallbookTest, UpdateWritesEveryColumnAndRemoveDeletesOneRow) {
    LocalCallbook::Row row;
    row.Call = "R3AA";
    row.Mark = "keep";
    // Update and Remove find the row by Key, so the key from Insert has to be kept.
    row.Key = book.Insert(row);
    row.Name = "Oleg";
    row.Checked = true;
    book.Update(row);
    const LocalCallbook::Row read = *book.Read(row.Key);
    EXPECT_EQ(read.Name, "Oleg");
    // Update writes the whole row; Mark survives because the struct still holds it.
    EXPECT_EQ(read.Mark, "keep");
    EXPECT_TRUE(read.Checked);
    // True is stored as -1, not 1.
    EXPECT_EQ(Db().Scalar("SELECT Checked FROM Callbook").toInt(), -1);
    book.Remove(row.Key);
    EXPECT_EQ(book.Count(), 0);
}

} // namespace
