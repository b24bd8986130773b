/*
 * Checks what SqlTrace writes for each statement and what it holds back. Two tests go through TAdm
 * and collect the lines from its TraceWritten signal, with the "/wp" argument switching the trace
 * on. The other two build a SqlTrace directly from a sink and a function that says whether tracing
 * is on. Begin writes the statement with its parameters, and End belongs after the statement has
 * run.
 */
#include "data/sql/SqlTrace.h"
#include "LogCapture.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QStringList Lines(const QSignalSpy& spy) {
    QStringList lines;
    for (const QList<QVariant>& call : spy)
        lines << call.at(0).toString();
    return lines;
}

} // namespace

TEST(SqlTrace, DeveloperModeTracesCommandParametersAndTime) {
    TestEnvironment home;
    TAdm adm({"vornik", "/wp"});
    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    // Created after opening, so the statements run while opening do not count towards the six
    // lines expected below.
    QSignalSpy trace(&adm, &TAdm::TraceWritten);
    const QString sql = "SELECT count(*) FROM Aconfig WHERE (LogName = :LogName) OR (QTH = :QTH)";
    adm.LogWorkQuery().Scalar(sql, {{"LogName", "Home"}, {"QTH", QVariant()}});

    const QStringList lines = Lines(trace);
    // A separator, the statement, two parameters, an empty line and the time. The ASSERT guards
    // the indexing that follows.
    ASSERT_EQ(lines.size(), 6) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], "............... ");
    EXPECT_EQ(lines[1], sql);
    EXPECT_EQ(lines[2], "P[0] LogName = Home");
    EXPECT_EQ(lines[3], "P[1] QTH = Null");
    EXPECT_EQ(lines[4], "");
    // The pattern allows an exponent, because a very short time may be printed as something like
    // 2e-05.
    EXPECT_TRUE(QRegularExpression(R"(^Execute time: [0-9.e-]+ s\.$)").match(lines[5]).hasMatch())
        << lines[5].toStdString();
}

TEST(SqlTrace, PasswordsAreMaskedWhereverTheyAppear) {
    QStringList lines;
    SqlTrace trace([&](const QString& line) { lines << line; }, [] { return true; });
    // The name p gives nothing away; its value is masked because it is assigned to a password
    // column. In the INSERT the link is the position, the second column taking the second value,
    // and in the SELECT it is the parameter's own name.
    trace.Begin("UPDATE Aconfig SET EQSLPassword = :p, EQSLUserName = :u WHERE LogName = :n",
                {{"p", "s3cret"}, {"u", "UA3ABC"}, {"n", "Home"}});
    trace.Begin("INSERT INTO Aconfig (LogName, \"HRDPassword\") VALUES (:name, :secret)",
                {{"name", "Home"}, {"secret", "hunter2"}});
    trace.Begin("SELECT 1 WHERE 1 = :QRZCOMPassword", {{"QRZCOMPassword", "pw"}});
    const QString all = lines.join('\n');
    EXPECT_FALSE(all.contains("s3cret"));
    EXPECT_FALSE(all.contains("hunter2"));
    EXPECT_FALSE(all.contains("= pw"));
    EXPECT_TRUE(lines.contains("P[0] p = *****"));
    EXPECT_TRUE(lines.contains("P[1] u = UA3ABC"));
    EXPECT_TRUE(lines.contains("P[1] secret = *****"));
    EXPECT_TRUE(lines.contains("P[0] QRZCOMPassword = *****"));
}

TEST(SqlTrace, OutsideDeveloperModeNothingIsWrittenButTimeIsKept) {
    TestEnvironment home;
    TAdm adm({"vornik"});
    // Created before opening, so the statements run while opening have to stay silent too.
    QSignalSpy trace(&adm, &TAdm::TraceWritten);
    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    adm.LogWorkQuery().Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
        "SELECT count(*) FROM n");
    EXPECT_EQ(trace.count(), 0);
    EXPECT_GE(adm.LastExecuteSeconds(), 0.0);
}

TEST(SqlTrace, AFailingSinkIsLoggedWithoutValuesAndNeverStopsTheStatement) {
    LogCapture log("vornik.data.sql");
    // The sink throws on every line, yet neither call may let the exception reach the code that
    // runs the statement.
    SqlTrace trace([](const QString&) { throw std::runtime_error("trace memo gone"); }, [] { return true; });
    const QString sql = "UPDATE Aconfig SET EQSLPassword = :p WHERE LogName = :n";
    EXPECT_NO_THROW(trace.Begin(sql, {{"p", "s3cret"}, {"n", "Home"}}));
    EXPECT_NO_THROW(trace.End());
    // One warning for Begin and one for End, although Begin has several lines to write.
    ASSERT_EQ(log.Warnings().size(), 2) << log.Warnings().join('|').toStdString();
    // The warning quotes the statement with its placeholders, which identifies it without showing
    // a value.
    EXPECT_TRUE(log.Warnings()[0].contains(sql)) << log.Warnings()[0].toStdString();
    for (const QString& line : log.Warnings()) {
        EXPECT_TRUE(line.contains("trace memo gone")) << line.toStdString();
        EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
    }
}
