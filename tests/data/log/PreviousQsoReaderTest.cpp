/*
 * Reads the earlier contacts with a base call out of a log table and checks which rows come back,
 * with which fields, and that a search on Call can use an index. Four inserted rows serve all the
 * checks, and calls holding quotes or wildcards show that the text is matched as a plain value.
 */
#include "data/log/PreviousQsoReader.h"
#include "AdmLogFixture.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The base call is bound and compared without regard to case; the search
// goes through the log table's index on Call.
TEST(PreviousQsoReaderTest, ReadsTheRowsOfTheBaseCallThroughItsIndex) {
    AdmLogFixture log;
    log.Insert({{"CallSign", "DL1ABC/P"}, {"Call", "DL1ABC"}, {"QSODate", "2020-01-01"}, {"OMName", "Hans"}});
    log.Insert({{"CallSign", "dl1abc"}, {"Call", "dl1abc"}, {"QSODate", "2021-01-01"}});
    log.Insert({{"CallSign", "DL1ABD"}, {"Call", "DL1ABD"}});
    log.Insert({{"CallSign", "O'BRIEN"}, {"Call", "O'BRIEN"}});

    // Two rows share the base call in different letter case, so either spelling finds both. The
    // wildcards % and _ match nothing, and neither does an empty call.
    const struct {
        const char* call;
        int rows;
    } cases[] = {{"DL1ABC", 2},  {"Dl1Abc", 2}, {"DL1AB%", 0},
                 {"DL1AB_", 0},  {"%", 0},      {"DL1ABC' OR '1'='1", 0},
                 {"O'BRIEN", 1}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(int(PreviousQsoReader::Read(log.Logs(), log.Table(), c.call).size()), c.rows);
    }
    // Blanks around the table name are accepted and do not change the result.
    const std::vector<QsoRecord> rows =
        PreviousQsoReader::Read(log.Logs(), " " + log.Table() + " ", "DL1ABC");
    // Fatal when it fails, because front() on an empty vector is undefined.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.front().CallSign, "DL1ABC/P");
    EXPECT_EQ(rows.front().OMName, "Hans");
    EXPECT_EQ(rows.front().QSODate, QDate(2020, 1, 1));
    EXPECT_GT(rows.front().UnUsedIndex, 0);

    QSqlQuery plan = log.Logs().Query(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM \"%1\" WHERE \"Call\" = :c").arg(log.Table()),
        {{"c", "DL1ABC"}});
    QString steps;
    // Column 3 of SQLite's query plan holds the readable description of each step, which names the
    // index use.
    while (plan.next())
        steps += plan.value(3).toString() + '\n';
    EXPECT_TRUE(steps.contains("USING INDEX")) << steps.toStdString();

    // Only tables of the log list are read.
    EXPECT_THROW(PreviousQsoReader::Read(log.Logs(), "Aconfig", "DL1ABC"), DatabaseError);
}

} // namespace
