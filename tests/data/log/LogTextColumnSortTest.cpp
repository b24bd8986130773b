// The grid's order of a whole log by one free-text column, sorted in memory, is
// the order the engine gives with the program's collation and the key as the last
// tie-breaker: checked against the engine on the real log schema.
#include "data/log/LogTextColumnSort.h"
#include "DatabaseFixture.h"
#include "TestEnvironment.h"
#include "data/log/LogTableQuery.h"

#include <QRandomGenerator>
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
            file.Sql().Exec(
                QStringLiteral("INSERT INTO \"%1\" (CallSign, OMName, State, Grid, QSOBand) "
                               "VALUES ('DL1AA', :v, :v, :v, :b)")
                    .arg(kTable),
                {{"v", value.toString().isNull() ? QVariant() : value}, {"b", i % 3 ? value : none}});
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

    TestEnvironment env;
    fixture::ScratchFile file{env.Home() + "db/logs.mdb"};
};

TEST_F(LogTextColumnSortTest, WholeLogOrderIsTheEnginesOrder) {
    const struct {
        const char* Column;
        bool Indexed;
    } cases[] = {
        {"State", true},   // with an index in NOCASE order
        {"OMName", false}, // without an index
        {"OMQTH", false},
    };
    for (const auto& c : cases) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(std::string(c.Column) + (ascending ? " ascending" : " descending"));
            const auto plan = LogTextColumnSort::PlanFor(c.Column);
            ASSERT_TRUE(plan.has_value());
            EXPECT_EQ(plan->Indexed, c.Indexed);
            LogTableQuery query(QStringLiteral("Scratch"), kTable, {c.Column});
            std::vector<qint64> keys;
            ASSERT_TRUE(query.ReadKeys({}, LogSortOrder::ByColumn(c.Column, ascending), keys))
                << query.LastError().toStdString();
            EXPECT_EQ(keys.size(), 400u);
            EXPECT_EQ(keys, EngineOrder(c.Column, "NOCASEU", ascending));
        }
    }
    // A code keeps the engine's own order.
    LogTableQuery query(QStringLiteral("Scratch"), kTable, {"Grid"});
    std::vector<qint64> keys;
    ASSERT_TRUE(query.ReadKeys({}, LogSortOrder::ByColumn("Grid", false), keys));
    EXPECT_EQ(keys, EngineOrder("Grid", "NOCASE", false));
}

TEST_F(LogTextColumnSortTest, CodesDatesAndNumbersAreLeftToTheEngine) {
    for (const char* column :
         {"CallSign", "DXCCPrefix", "Grid", "QSOBand", "QSODate", "DigiBand", "Marker", "QSLRec"})
        EXPECT_FALSE(LogTextColumnSort::PlanFor(column).has_value()) << column;
    EXPECT_FALSE(LogTextColumnSort::PlanFor("NoSuchColumn").has_value());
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
