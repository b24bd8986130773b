/*
 * Pins down how values, texts and table names behave in the program's SQLite files: yes/no flags
 * stored as -1 and 0, comparison without case in Cyrillic as well as Latin, and log names checked
 * before they become part of a statement. Most tests build on OpenLog, which gives each of them a
 * new module with one listed log, and mix direct SQL with calls to the module. The collation test
 * needs no database and calls the compare function directly.
 */
#include "AdmLogFixture.h"
#include "core/YesNo.h"
#include "data/TAdm.h"
#include "data/log/LogTableName.h"
#include "data/schema/SchemaInspector.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqliteFunctions.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The statements below spell this name out in their text, so a change here has to be made there as
// well.
const QString kLog = QStringLiteral("Log_20240101120000");

// An open data module with one listed log whose table exists.
class OpenLog : public ::testing::Test {
protected:
    const SqlExecutor& logs() const { return adm.LogWorkQuery(); }
    // The one :call value fills both CallSign and Call. The flag is passed as a QVariant so that a
    // test can also hand over a null.
    void AddQso(const QString& call, const QVariant& qslRec) {
        logs().Exec("INSERT INTO \"Log_20240101120000\" (CallSign, Call, QSODate, QSOTime, QSLRec) "
                    "VALUES (:call, :call, '2024-01-01', '12:00', :rec)",
                    {{"call", call}, {"rec", qslRec}});
    }

    AdmLogFixture fixture{kLog};
    // Refers to the module inside the fixture, so fixture has to be declared first: members are
    // initialized in the order of declaration.
    TAdm& adm = fixture.Module();
};

} // namespace

TEST_F(OpenLog, YesNoFlagsHoldMinusOneForTrueSoASumBelowZeroMeansConfirmed) {
    // K1ABC sums to 0 + -1 = -1 and passes the HAVING clause. DL1XYZ stays at 0, and so does
    // JA1AA, whose null is stored as "No".
    AddQso("K1ABC", YesNo::ToSql(false));
    AddQso("K1ABC", YesNo::ToSql(true)); // one card received
    AddQso("DL1XYZ", 0);
    AddQso("JA1AA", QVariant()); // a null written becomes "No"
    QSqlQuery confirmed = logs().Query("SELECT Call FROM \"Log_20240101120000\" GROUP BY Call "
                                       "HAVING Sum(QSLRec) < 0 ORDER BY Call");
    QStringList calls;
    while (confirmed.next())
        calls << confirmed.value(0).toString();
    EXPECT_EQ(calls, QStringList{"K1ABC"});
    EXPECT_FALSE(
        YesNo::FromSql(logs().Scalar("SELECT QSLRec FROM \"Log_20240101120000\" WHERE Call = 'JA1AA'")));
    // The minimum is the -1 of the one confirmed contact; max would return the 0 of the others.
    EXPECT_TRUE(YesNo::FromSql(logs().Scalar("SELECT min(QSLRec) FROM \"Log_20240101120000\"")));
    // Negating the sum turns it into a count: the four rows add up to -1, which gives 1 card.
    EXPECT_EQ(logs().Scalar("SELECT -Sum(QSLRec) FROM \"Log_20240101120000\"").toInt(), 1);
}

TEST_F(OpenLog, CallsAndNamesCompareIgnoringCaseInCyrillicToo) {
    AddQso("UA3ABC", 0);
    adm.WorkConnection().Exec("INSERT INTO Callbook (Call, Name, QTH) VALUES ('R1XYZ', 'Пётр', 'Ёлкино')");
    struct Case {
        const char* sql;
        const char* value;
        int rows;
    };
    // Names and places are compared in the program's collation, which the query names.
    const Case cases[] = {
        {"SELECT count(*) FROM Callbook WHERE Name = :v COLLATE NOCASEU", "пЁТР", 1},
        {"SELECT count(*) FROM Callbook WHERE QTH = :v COLLATE NOCASEU", "ёлкино", 1},
        {"SELECT count(*) FROM Callbook WHERE Name = :v COLLATE NOCASEU", "Петр",
         0}, // Е and Ё stay different
        {"SELECT count(*) FROM Callbook WHERE Call = :v", "r1xyz", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adm.WorkConnection().Scalar(c.sql, {{"v", QString::fromUtf8(c.value)}}).toInt(), c.rows)
            << c.value;
    // No collation is named here, so the match relies on the one the CallSign column was declared
    // with.
    EXPECT_EQ(
        logs()
            .Scalar("SELECT count(*) FROM \"Log_20240101120000\" WHERE CallSign = :v", {{"v", "ua3abc"}})
            .toInt(),
        1);
    // The index on Call serves the case-insensitive look-up.
    QSqlQuery plan =
        logs().Query("EXPLAIN QUERY PLAN SELECT * FROM \"Log_20240101120000\" WHERE Call = 'ua3abc'");
    ASSERT_TRUE(plan.next());
    // Column 3 of the plan is its readable description. SQLite uses an index for a comparison only
    // if both have the same collation; otherwise the plan would show a scan.
    EXPECT_TRUE(plan.value(3).toString().contains("USING INDEX")) << plan.value(3).toString().toStdString();
}

TEST(SqliteFunctions, CollationOrdersLikeFoldingWholeTexts) {
    // Every text is compared with every other in both directions and with itself, 100 pairs in
    // all. Among them are the empty text, prefixes such as "Ab" of "abc", and letters that take
    // two bytes in UTF-8.
    const char* texts[] = {"abc", "ABD", "Ab", "ЖУК", "жук", "Жука", "ab\xC3\xA9", "AB\xC3\x89", "", "z"};
    for (const char* a : texts) {
        for (const char* b : texts) {
            const QString fa = QString::fromUtf8(a).toCaseFolded();
            const QString fb = QString::fromUtf8(b).toCaseFolded();
            // The result must be exactly -1, 0 or 1: "abc" against "ABD" gives -1, "ЖУК" against
            // "жук" gives 0.
            const int expected = fa < fb ? -1 : (fa == fb ? 0 : 1);
            // Lengths are in bytes, not letters: "ЖУК" counts as 6.
            EXPECT_EQ(SqliteFunctions::CompareNoCaseU(a, static_cast<int>(qstrlen(a)), b,
                                                      static_cast<int>(qstrlen(b))),
                      expected)
                << a << " vs " << b;
        }
    }
}

TEST_F(OpenLog, LogTableNamesOutsideTheLogListNeverReachSql) {
    // A table name cannot be bound as a parameter and has to be written into the statement, so the
    // right form and an entry in the log list are both required.
    const char* refused[] = {"Log_20240101120000; DROP TABLE Aconfig",
                             "Log_20240101120000\" ; DROP TABLE Aconfig; --",
                             "Log_2024010112000",  // 13 digits
                             "Log_20990101000000", // right form, not in the log list
                             "Aconfig",
                             "Log",
                             ""};
    for (const char* name : refused)
        EXPECT_THROW(LogTableName::Checked(logs(), QString::fromUtf8(name)), DatabaseError) << name;
    EXPECT_EQ(LogTableName::Checked(logs(), kLog), "\"" + kLog + "\"");
    // The template table "Log" is refused by default, as in the list above, and passes only when
    // the caller allows it.
    EXPECT_EQ(LogTableName::Checked(logs(), "Log", LogTableName::TemplateRule::Allowed), "\"Log\"");

    // Creating or indexing through an unlisted name does nothing at all.
    adm.CreateLogTable("Log_20990101000000", "Set");
    adm.CreateIndex("Call", "Aconfig", "(LogName)");
    EXPECT_FALSE(adm.LogTableExists("Log_20990101000000"));
    EXPECT_TRUE(SchemaInspector::IndexNames(logs(), "Aconfig").isEmpty());
    // The log list is still there, so none of the DROP texts was run; the look-up also ignores
    // case.
    EXPECT_TRUE(adm.LogTableExists("aconfig"));
}

TEST_F(OpenLog, NewLogTableTakesTheTemplateRowsAndAnExistingOneIsKept) {
    // Log is the template table, and its rows are copied into each newly created log.
    logs().Exec("INSERT INTO Log (CallSign, QSODate, QSOTime) VALUES ('OH2BH', '2023-06-01', '08:00')");
    const QString second = QStringLiteral("Log_20240202020202");
    logs().Exec("INSERT INTO Aconfig (LogName, LogFileName) VALUES ('Second', :t)", {{"t", second}});
    // False comes back here although the table is created, and again below when it already exists,
    // so the next line asks for the table itself.
    EXPECT_FALSE(adm.CreateLogTable(second, "Set"));
    ASSERT_TRUE(adm.LogTableExists(second.toLower()));
    EXPECT_EQ(logs().Scalar("SELECT CallSign FROM \"Log_20240202020202\"").toString(), "OH2BH");

    logs().Exec("INSERT INTO \"Log_20240202020202\" (CallSign) VALUES ('W1AW')");
    EXPECT_FALSE(adm.CreateLogTable(second, "Set"));
    // One copied row plus W1AW. Copying the template a second time would give 3.
    EXPECT_EQ(logs().Scalar("SELECT count(*) FROM \"Log_20240202020202\"").toInt(), 2);
    // The counter goes on after the copied rows.
    EXPECT_EQ(logs().Scalar("SELECT max(UnUsedIndex) FROM \"Log_20240202020202\"").toInt(), 2);
}
