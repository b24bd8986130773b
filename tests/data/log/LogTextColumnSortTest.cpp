// The grid's order of a whole log by one free-text column, sorted in memory, is
// the order the engine gives with the program's collation and the key as the last
// tie-breaker: checked against the engine on the real log schema.
#include "data/log/LogTextColumnSort.h"
#include "DatabaseFixture.h"
#include "TestEnvironment.h"
#include "data/log/LogTableQuery.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kTable = QStringLiteral("Log_20240101120000");

// Texts that order differently by case, by alphabet and by length, several
// sharing their first eight bytes; null and empty apart.
const QStringList kValues = {
    QString(), "",        "abc",       "ABC",       "Abd",       "ab",       "zz",           "Z",
    "Ivan",    "ivan",    "Иванов",    "иванов",    "ИВАНОВ",    "Ärger",    "ärger",        "arger",
    "Straße",  "STRASSE", "abcdefgh1", "ABCDEFGHé", "abcdefghÉ", "abcdefgz", "abcdefghijkl", "ABCDEFGHIJKM",
    "Петров",  "петр",    "_x",        "[a]",       "5",         "05",       "Ōsaka",        "osaka",
    "Ω",       "ω",
};

class LogTextColumnSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        const DatabaseSchema::Table table = DatabaseSchema::LogTable(kTable);
        file.Sql().Exec(DatabaseSchema::CreateTableSql(table));
        for (const DatabaseSchema::Index& index : table.Indexes)
            file.Sql().Exec(DatabaseSchema::CreateIndexSql(kTable, index));
        // Every value several times, so that ties follow the key.
        QRandomGenerator random(19);
        for (int i = 0; i < 400; ++i) {
            const QVariant value = kValues.at(int(random.bounded(kValues.size())));
            const QVariant none = kValues.at(0);
            // State1 holds plain ASCII only, which its index already gives in order.
            const QString text = value.toString();
            const bool ascii =
                std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
            const QVariant stored = text.isNull() ? QVariant() : value;
            file.Sql().Exec(
                QStringLiteral("INSERT INTO \"%1\" (CallSign, OMName, State, Grid, QSOBand, State1) "
                               "VALUES ('DL1AA', :v, :v, :v, :b, :a)")
                    .arg(kTable),
                {{"v", stored}, {"b", i % 3 ? value : none}, {"a", ascii ? stored : QVariant("x")}});
        }
    }

    // The engine's own order of the whole log.
    std::vector<qint64> EngineOrder(const QString& column, const QString& collation, bool ascending) {
        const QString direction = ascending ? "ASC" : "DESC";
        QSqlQuery query = file.Sql().Query(QStringLiteral("SELECT UnUsedIndex FROM \"%1\" ORDER BY \"%2\" "
                                                          "COLLATE %3 %4, UnUsedIndex %4")
                                               .arg(kTable, column, collation, direction));
        std::vector<qint64> keys;
        while (query.next())
            keys.push_back(query.value(0).toLongLong());
        return keys;
    }

    // The whole log read in both directions by the column is in the engine's order.
    void ExpectEnginesOrder(const QString& column, const QString& collation, std::size_t rows) {
        for (const bool ascending : {true, false}) {
            LogTableQuery query(QStringLiteral("Scratch"), kTable, {column});
            std::vector<qint64> keys;
            ASSERT_TRUE(query.ReadKeys({}, LogSortOrder::ByColumn(column, ascending), keys))
                << query.LastError().toStdString();
            EXPECT_EQ(keys.size(), rows);
            EXPECT_EQ(keys, EngineOrder(column, collation, ascending))
                << (ascending ? "ascending" : "descending");
        }
    }

    TestEnvironment env;
    fixture::ScratchFile file{env.Home() + "db/logs.mdb"};
};

TEST_F(LogTextColumnSortTest, WholeLogOrderIsTheEnginesOrder) {
    const struct {
        const char* Column;
        bool Indexed;
        const char* Collation;
    } cases[] = {
        {"State", true, "NOCASEU"},                              // with an index in NOCASE order
        {"OMName", false, "NOCASEU"},                            // without an index
        {"OMQTH", false, "NOCASEU"},  {"Grid", false, "NOCASE"}, // codes without an index
        {"QSOBand", false, "NOCASE"},
    };
    for (const auto& c : cases) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(std::string(c.Column) + (ascending ? " ascending" : " descending"));
            const auto plan = LogTextColumnSort::PlanFor(c.Column);
            ASSERT_TRUE(plan.has_value());
            EXPECT_EQ(plan->Indexed, c.Indexed);
            EXPECT_EQ(plan->Unicode, std::string(c.Collation) == "NOCASEU");
            LogTableQuery query(QStringLiteral("Scratch"), kTable, {c.Column});
            std::vector<qint64> keys;
            ASSERT_TRUE(query.ReadKeys({}, LogSortOrder::ByColumn(c.Column, ascending), keys))
                << query.LastError().toStdString();
            EXPECT_EQ(keys.size(), 400u);
            EXPECT_EQ(keys, EngineOrder(c.Column, c.Collation, ascending));
        }
    }
    // A code keeps the engine's own order.
    LogTableQuery query(QStringLiteral("Scratch"), kTable, {"Grid"});
    std::vector<qint64> keys;
    ASSERT_TRUE(query.ReadKeys({}, LogSortOrder::ByColumn("Grid", false), keys));
    EXPECT_EQ(keys, EngineOrder("Grid", "NOCASE", false));
}

TEST_F(LogTextColumnSortTest, AnIndexedColumnOfManyValuesKeepsTheEnginesOrder) {
    // Thousands of distinct values, in two alphabets and both cases, some null.
    file.Sql().Exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                       "INSERT INTO \"%1\" (CallSign, State2) SELECT 'DL1AA', CASE i % 5 "
                       "WHEN 0 THEN 'Иван' || (i % 1500) WHEN 1 THEN 'ИВАН' || (i % 1500) "
                       "WHEN 2 THEN 'abc' || (i % 1500) WHEN 3 THEN 'ABC' || (i % 1500) END FROM n")
            .arg(kTable));
    ExpectEnginesOrder("State2", "NOCASEU", 6400);
}

TEST_F(LogTextColumnSortTest, IndexedCodesDatesAndNumbersAreLeftToTheEngine) {
    for (const char* column : {"CallSign", "DXCCPrefix", "QSODate", "DigiBand", "Marker", "QSLRec"})
        EXPECT_FALSE(LogTextColumnSort::PlanFor(column).has_value()) << column;
    for (const char* column : {"Grid", "QSOBand"}) {
        const auto plan = LogTextColumnSort::PlanFor(column);
        ASSERT_TRUE(plan.has_value()) << column;
        EXPECT_FALSE(plan->Unicode) << column;
    }
    EXPECT_FALSE(LogTextColumnSort::PlanFor("NoSuchColumn").has_value());
}

TEST_F(LogTextColumnSortTest, ShortCodesOrderAsTheEnginesNocase) {
    // Grid squares and other short codes: case, digits before letters, a
    // shorter code before a longer one it starts, punctuation between the
    // cases, bytes beyond ASCII, empty and null apart; eight bytes at most.
    const QStringList shortCodes = {QString(), "",       "JO62qm", "jo62QM", "JO62",   "jo62", "JO62qm12",
                                    "JO62QM1", "AA00aa", "RR99xx", "io91",   "IO91wm", "JN",   "[x]",
                                    "_a",      "^b",     "Ä1",     "ä1",     "zz",     "ZZ",   "0",
                                    "9z",      "a b",    "Ω",      "KP20",   "kp20"};
    const struct {
        const char* Case;
        const char* Extra; // one more stored text, SQL; none when empty
    } cases[] = {
        {"short codes only", ""},
        {"one code longer than eight bytes", "'JO62qm12ab'"},
        {"one code holding a zero byte", "CAST(X'4A4F003632' AS TEXT)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        QRandomGenerator random(7);
        QList<QVariant> keys;
        QSqlQuery stored = file.Sql().Query(QStringLiteral("SELECT UnUsedIndex FROM \"%1\"").arg(kTable));
        while (stored.next())
            keys << stored.value(0);
        for (const QVariant& key : keys) {
            const QString code = shortCodes.at(int(random.bounded(shortCodes.size())));
            file.Sql().Exec(QStringLiteral("UPDATE \"%1\" SET Grid = :g WHERE UnUsedIndex = :k").arg(kTable),
                            {{"g", code.isNull() ? QVariant() : QVariant(code)}, {"k", key}});
        }
        if (*c.Extra)
            file.Sql().Exec(QStringLiteral("UPDATE \"%1\" SET Grid = %2 WHERE UnUsedIndex IN "
                                           "(SELECT UnUsedIndex FROM \"%1\" LIMIT 3)")
                                .arg(kTable, QString::fromLatin1(c.Extra)));
        ExpectEnginesOrder("Grid", "NOCASE", 400);
    }
}

TEST_F(LogTextColumnSortTest, AFilteredViewKeepsTheEnginesOrder) {
    LogTableQuery query(QStringLiteral("Scratch"), kTable, {"OMName"});
    std::vector<qint64> keys;
    ASSERT_TRUE(query.ReadKeys({"OMName IS NOT NULL AND OMName <> ?", {"zz"}},
                               LogSortOrder::ByColumn("OMName", true), keys))
        << query.LastError().toStdString();
    std::vector<qint64> expected;
    for (const qint64 key : EngineOrder("OMName", "NOCASEU", true)) {
        const QVariant name = file.Sql().Scalar(
            QStringLiteral("SELECT OMName FROM \"%1\" WHERE UnUsedIndex = :k").arg(kTable), {{"k", key}});
        if (!name.isNull() && name.toString() != "zz")
            expected.push_back(key);
    }
    EXPECT_EQ(keys, expected);
}

} // namespace
