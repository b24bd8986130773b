/*
 * Checks how confirmation reports from LoTW and eQSL mark contacts in the log. The tests build
 * report text, write it to a temporary file and read it back through ConfirmationReport or
 * ConfirmationStream; ConfirmationApply then matches the records against the logs of the current
 * set and collects an error line for records it cannot place. The later tests drive
 * ConfirmationImportJob, which adds the file handling and the messages around that, with hooks
 * standing in for the viewer, the error box and the question. Flags are stored as -1 for yes and 0
 * for no.
 */
#include "logbook/services/ConfirmationImportJob.h"

#include "AdmLogFixture.h"
#include "core/ProgressSink.h"
#include "data/log/LogList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds one ADIF field, such as <CALL:4>W1AW. The length counts UTF-8 bytes, not characters,
// because the report is written as UTF-8. The value is substituted last, so a percent sign in it
// is not taken for a placeholder.
QString Field(const QString& name, const QString& value) {
    return QStringLiteral("<%1:%2>%3").arg(name).arg(value.toUtf8().size()).arg(value);
}

// A LoTW report as the service writes it, one record per entry of items.
QByteArray LotwReport(const QList<QMap<QString, QString>>& records) {
    QString text = QStringLiteral("ARRL Logbook of the World Status Report\nGenerated at 2024-03-10 12:00:00\n"
                                  "for UA3AAA\n<PROGRAMID:4>LoTW\n<APP_LoTW_LASTQSL:19>2024-03-10 11:00:00\n\n<eoh>\n");
    for (const auto& record : records) {
        // QMap iterates in key order, so BAND comes first in the records used here. The error
        // lines checked below rely on that when they expect <BAND:3> right after the message.
        for (auto it = record.begin(); it != record.end(); ++it)
            text += Field(it.key(), it.value()) + '\n';
        text += QStringLiteral("<eor>\n\n");
    }
    return (text + QStringLiteral("<APP_LoTW_EOF>\n")).toUtf8();
}

// Differs from the LoTW report in its header, its upper-case end tags and its spaces between
// fields, and has no closing end-of-file tag. The header is what lets the import job tell the two
// kinds apart.
QByteArray EqslReport(const QList<QMap<QString, QString>>& records) {
    QString text = QStringLiteral("Received eQSLs for UA3AAA\n<PROGRAMID:21>eQSL.cc DownloadInBox\n"
                                  "<ADIF_Ver:1>2\n<EOH>\n");
    for (const auto& record : records) {
        for (auto it = record.begin(); it != record.end(); ++it)
            text += Field(it.key(), it.value()) + ' ';
        text += QStringLiteral("<EOR>\n");
    }
    return text.toUtf8();
}

class ConfirmationImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
        // This log shares the set of the main log and must receive confirmations; the next one
        // belongs to another set and must stay untouched.
        AddLog("Second log", second, "Main");
        AddLog("Contest log", otherSet, "Contests");
    }

    // Registers a log in Aconfig and then creates its table; a test log needs both. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void AddLog(const QString& name, const QString& table, const QString& set) {
        fx.Logs().Exec(QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) "
                                      "VALUES (:n, :t, 'UA3AAA', :s)"),
                       {{QStringLiteral("n"), name}, {QStringLiteral("t"), table}, {QStringLiteral("s"), set}});
        fx.Module().CreateLogTable(table, set);
        ASSERT_TRUE(fx.Module().LogTableExists(table));
    }

    qint64 Add(const QString& table, const QString& callSign, const QString& date, const QString& time,
               const QString& band, const QString& mode, QVariantMap extra = {}) {
        QString base = callSign;
        // The base call is the part before the first slash, so DL1ABC/P is stored with Call
        // DL1ABC. A slash at position 0 leaves the call whole.
        if (const qsizetype slash = base.indexOf('/'); slash > 0)
            base = base.left(slash);
        QVariantMap values{{"CallSign", callSign}, {"Call", base},   {"QSODate", date}, {"QSOTime", time},
                           {"QSOBand", band},      {"QSOMode", mode}, {"LoTWRec", 0},   {"LoTWSent", 0},
                           {"QSLReceQSLcc", 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            values.insert(it.key(), it.value());
        return AdmLogFixture::InsertInto(fx.Logs(), table, values);
    }

    // Reads a column straight from the table, past the import code. Table and column names cannot
    // be bound as SQL parameters and are put into the text; the key is bound.
    QVariant Raw(const QString& table, qint64 key, const QString& column) const {
        return fx.Logs().Scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE UnUsedIndex = :k").arg(column, table),
                                {{QStringLiteral("k"), key}});
    }

    // Takes a report through the same read and apply steps as an import, without the job around
    // them. Each call overwrites report.adi in the temporary directory.
    ConfirmationApply::Result Apply(const QByteArray& report, ConfirmationSource source) {
        const QString path = dir.filePath(QStringLiteral("report.adi"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(report);
        // Closing flushes the buffered bytes, so the reader that opens the path next sees the
        // whole report.
        file.close();
        const ConfirmationReport read = ConfirmationReport::Read(path, source);
        EXPECT_EQ(read.Result, ConfirmationReport::Outcome::Read);
        ConfirmationApply apply(fx.Module(), progress, abort);
        return apply.Run(read.Records, source);
    }

    AdmLogFixture fx;
    const QString second = QStringLiteral("Log_20240202120000");
    const QString otherSet = QStringLiteral("Log_20240303120000");
    QTemporaryDir dir;
    NullProgress progress;
    // ConfirmationApply watches this flag while it runs. No test resets it, but each test gets a
    // fresh fixture, where it starts as false.
    bool abort = false;
};

using Items = QMap<QString, QString>;

// Builds a LoTW record with a fixed TIME_ON of 10:15. Contacts logged at 08:00 or 21:30 still
// match, because call, band, mode and day decide and the time does not. An empty qslrDate leaves
// the QSLRDATE field out altogether.
Items Lotw(const QString& call, const QString& band, const QString& mode, const QString& date,
           const QString& qslrDate = QStringLiteral("20240305")) {
    Items items{{"CALL", call}, {"BAND", band}, {"MODE", mode}, {"QSO_DATE", date}, {"TIME_ON", "101500"},
                {"QSL_RCVD", "Y"}};
    if (!qslrDate.isEmpty())
        items.insert("QSLRDATE", qslrDate);
    return items;
}

TEST_F(ConfirmationImportTest, LotwRecordsConfirmTheMatchingQsosOfTheWholeLogSet) {
    const QString main = fx.Table();
    struct Case {
        const char* what;
        QString table;
        qint64 key;
        bool confirmed;
    };
    // Each QSO and whether the report below confirms it.
    const qint64 portable = Add(main, "DL1ABC/P", "2024-03-01", "10:15", "14.025", "CW");
    const qint64 early = Add(main, "W1AW", "2024-03-01", "08:00", "7.074", "FT8");
    const qint64 late = Add(second, "W1AW", "2024-03-01", "21:30", "7.074", "FT8");
    const qint64 otherDay = Add(main, "W1AW", "2024-03-02", "08:00", "7.074", "FT8");
    const qint64 otherBand = Add(main, "W1AW", "2024-03-01", "09:00", "14.074", "FT8");
    const qint64 noQslrDate = Add(main, "K1JT", "2024-03-01", "09:00", "14.074", "FT8");
    // Starts out confirmed, with a grid, zone and date that differ from those in its record, so
    // any overwrite would show.
    const qint64 already = Add(main, "JA1XYZ", "2024-03-01", "09:00", "21.010", "CW",
                               {{"LoTWRec", -1}, {"Grid", "PM95"}, {"CQZone", "25"}, {"LoTWRecDate", "2024-01-01"}});
    const qint64 county = Add(main, "N5XX", "2024-03-01", "09:00", "3.510", "CW");
    const qint64 outsideSet = Add(otherSet, "W1AW", "2024-03-01", "08:00", "7.074", "FT8");
    const qint64 emptyMode = Add(main, "G3AAA", "2024-03-01", "09:00", "14.200", "SSB");

    Items countyRecord = Lotw("N5XX", "80M", "CW", "20240301");
    // The stored form replaces the comma with a dash and the space with an underscore, giving
    // TX-Harris_County.
    countyRecord.insert("CNTY", "TX,Harris County");
    countyRecord.insert("STATE", "TX");
    countyRecord.insert("CQZ", "4");
    countyRecord.insert("ITUZ", "7");
    // The apostrophe would break an SQL statement that pasted the value in unescaped; it has to
    // reach the table unchanged.
    countyRecord.insert("GRIDSQUARE", "EL29'x");
    countyRecord.insert("CONT", "NA");
    countyRecord.insert("IOTA", "NA-143");
    Items alreadyRecord = Lotw("JA1XYZ", "15M", "CW", "20240301");
    alreadyRecord.insert("GRIDSQUARE", "QM06");
    alreadyRecord.insert("CQZ", "26");
    // Nine records in all. The W1AW record on 40M comes a third time at the end, after the one
    // with the malformed date, and adds neither a confirmation nor an error because its contacts
    // are already marked.
    const ConfirmationApply::Result result =
        Apply(LotwReport({Lotw("DL1ABC", "20M", "CW", "20240301"), Lotw("W1AW", "40M", "FT8", "20240301"),
                          Lotw("K1JT", "20M", "FT8", "20240301", QString()), alreadyRecord, countyRecord,
                          Lotw("G3AAA", "20M", "", "20240301"), Lotw("VK9XX", "20M", "CW", "20240301"),
                          Lotw("W1AW", "40M", "FT8", "2024-03-01"), Lotw("W1AW", "40M", "FT8", "20240301")}),
              ConfirmationSource::Lotw);

    const QList<Case> cases{
        {"a portable QSO matches by its base call", main, portable, true},
        {"two QSOs of one day are both confirmed, in both logs of the set", main, early, true},
        {"the second of them, in the other log of the set", second, late, true},
        {"another day", main, otherDay, false},
        {"another band", main, otherBand, false},
        {"no QSLRDATE changes nothing", main, noQslrDate, false},
        {"a county record", main, county, true},
        {"a log of another set", otherSet, outsideSet, false},
        {"an empty mode matches nothing", main, emptyMode, false},
    };
    // A LoTW confirmation sets both the received and the sent flag, so the two are checked
    // together. The JA1XYZ contact is not in the table, since it began with LoTWRec at -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Raw(c.table, c.key, "LoTWRec").toInt(), c.confirmed ? -1 : 0);
        EXPECT_EQ(Raw(c.table, c.key, "LoTWSent").toInt(), c.confirmed ? -1 : 0);
    }
    // Counts contacts, not records: one for DL1ABC, two for W1AW and one for N5XX. The already
    // confirmed JA1XYZ is not counted.
    EXPECT_EQ(result.Confirmed, 4);
    EXPECT_EQ(Raw(main, portable, "LoTWRecDate").toString(), "2024-03-05");
    EXPECT_EQ(Raw(main, county, "State4").toString(), "TX-Harris_County");
    EXPECT_EQ(Raw(main, county, "State").toString(), "TX");
    // Zones are stored with two digits, so 4 becomes 04 and 7 becomes 07.
    EXPECT_EQ(Raw(main, county, "CQZone").toString(), "04");
    EXPECT_EQ(Raw(main, county, "ITUZone").toString(), "07");
    EXPECT_EQ(Raw(main, county, "Grid").toString(), "EL29'x");
    EXPECT_EQ(Raw(main, county, "Continent").toString(), "NA");
    EXPECT_EQ(Raw(main, county, "IOTA").toString(), "NA-143");
    // Already confirmed: not touched again.
    EXPECT_EQ(Raw(main, already, "Grid").toString(), "PM95");
    EXPECT_EQ(Raw(main, already, "CQZone").toString(), "25");
    EXPECT_EQ(Raw(main, already, "LoTWRecDate").toString(), "2024-01-01");

    // Not found, the empty mode and the date that is no date; the run went on after it.
    const QStringList errors = result.Errors.Lines();
    // K1JT without a QSLRDATE and the already confirmed JA1XYZ are passed over silently, so three
    // of the nine records leave an error line.
    ASSERT_EQ(errors.size(), 3) << errors.join('\n').toStdString();
    // "Error in" means that the call is in the log but no contact fits the band, mode and date;
    // "Not found" means that the call itself is absent. The two spaces between the words "or" are
    // the empty mode.
    EXPECT_TRUE(errors[0].startsWith("<Error in 20M or  or 20240301 :0><BAND:3>20M")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith("<Not found VK9XX:0>"));
    EXPECT_TRUE(errors[2].startsWith("<Error in 40M or FT8 or 2024-03-01 :0>"));
    EXPECT_EQ(result.Processed, result.Records);
    EXPECT_FALSE(result.Aborted);
}

// The test goes one way only: logged PSK31 contains the reported PSK and matches, but it does not
// contain BPSK31, so that record is an error.
TEST_F(ConfirmationImportTest, EqslModesMatchWhenTheLoggedModeContainsTheReportedOne) {
    const QString main = fx.Table();
    const qint64 psk31 = Add(main, "OK1AB", "2024-03-01", "10:00", "14.070", "PSK31");
    const qint64 bpsk = Add(main, "OK2CD", "2024-03-01", "10:00", "14.070", "PSK31");
    const qint64 already = Add(main, "OK3EF", "2024-03-01", "10:00", "14.070", "CW", {{"QSLReceQSLcc", -1}});
    // These records carry no QSLRDATE, and OK1AB is confirmed all the same: the date that LoTW
    // records must have is not required for eQSL.
    const auto record = [](const QString& call, const QString& mode) {
        return Items{{"CALL", call}, {"BAND", "20m"}, {"MODE", mode}, {"QSO_DATE", "20240301"}, {"QSL_SENT_VIA", "E"}};
    };
    const ConfirmationApply::Result result = Apply(
        EqslReport({record("OK1AB", "PSK"), record("OK2CD", "BPSK31"), record("OK3EF", "CW")}), ConfirmationSource::Eqsl);
    EXPECT_EQ(Raw(main, psk31, "QSLReceQSLcc").toInt(), -1);
    EXPECT_EQ(Raw(main, bpsk, "QSLReceQSLcc").toInt(), 0);
    EXPECT_EQ(Raw(main, already, "QSLReceQSLcc").toInt(), -1);
    // An eQSL confirmation sets its own column and leaves the LoTW one alone.
    EXPECT_EQ(Raw(main, psk31, "LoTWRec").toInt(), 0);
    EXPECT_EQ(result.Confirmed, 1);
    ASSERT_EQ(result.Errors.size(), 1);
    // The record says 20m, while the message shows the band in upper case. The already confirmed
    // OK3EF adds no error.
    EXPECT_TRUE(result.Errors.Lines().value(0).startsWith("<Error in 20M or BPSK31 or 20240301 :0>"));
}

// GMSK31 leaves the program as ADIF's PSK; LoTW answers in that mode.
TEST_F(ConfirmationImportTest, AModeWrittenAsItsAdifGroupMatchesThatGroup) {
    const QString main = fx.Table();
    // The text GMSK31 does not contain PSK, so a plain containment check would miss this contact;
    // it matches only through its ADIF group. The CW contact below shows that PSK does not match
    // just anything.
    const qint64 gmsk = Add(main, "OK1AB", "2024-03-01", "10:00", "14.070", "GMSK31");
    const qint64 cw = Add(main, "OK2CD", "2024-03-01", "10:00", "14.070", "CW");
    const ConfirmationApply::Result result =
        Apply(LotwReport({Lotw("OK1AB", "20M", "PSK", "20240301"), Lotw("OK2CD", "20M", "PSK", "20240301")}),
              ConfirmationSource::Lotw);
    EXPECT_EQ(Raw(main, gmsk, "LoTWRec").toInt(), -1);
    EXPECT_EQ(Raw(main, cw, "LoTWRec").toInt(), 0);
    EXPECT_EQ(result.Confirmed, 1);
}

// Checks the two refusal modes against three wrong files. In each case the error text is shown, no
// result is recorded and the contact stays unconfirmed.
TEST_F(ConfirmationImportTest, TheJobRejectsAFileOfAnotherKindAndAWebPageWithoutChangingTheLog) {
    const qint64 key = Add(fx.Table(), "W1AW", "2024-03-01", "08:00", "7.074", "FT8");
    QStringList opened;
    QStringList errors;
    ConfirmationImportHooks hooks;
    hooks.OpenFile = [&opened](const QString& path) { opened << path; };
    hooks.ShowError = [&errors](const QString& text) { errors << text; };
    ConfirmationImportJob job(fx.Module(), hooks);

    struct Case {
        const char* what;
        QByteArray content;
        ConfirmationSource source;
        QString shown;
    };
    // The content is always written under this name. A web page ends up beside it with the
    // extension .htm, which is why the third case expects another path.
    const QString adi = dir.filePath("updateLotW.adi");
    const QList<Case> cases{
        {"an eQSL report given as LoTW's", EqslReport({Lotw("W1AW", "40M", "FT8", "20240301")}),
         ConfirmationSource::Lotw, adi},
        {"a LoTW report given as eQSL's", LotwReport({Lotw("W1AW", "40M", "FT8", "20240301")}),
         ConfirmationSource::Eqsl, adi},
        {"the service's web page", "<HTML><HEAD><TITLE>Error</TITLE></HEAD><BODY>Password incorrect</BODY></HTML>",
         ConfirmationSource::Lotw, dir.filePath("updateLotW.htm")},
    };
    // A file the operator chose stays and is shown; a refused download goes,
    // and no viewer is sent to it. A web page stays either way, to be read.
    using Refused = ConfirmationImportJob::Refused;
    for (const Refused refused : {Refused::Shown, Refused::Removed}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(refused == Refused::Shown ? "chosen" : "downloaded");
            opened.clear();
            errors.clear();
            // Clears what an earlier pass left behind, so the existence check below speaks for
            // this pass alone.
            QFile::remove(c.shown);
            QFile file(adi);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
            file.close();
            job.Import(c.source, adi, refused);
            EXPECT_EQ(errors, QStringList{ConfirmationReport::WrongKindText(c.source)});
            // False only for a refused download that is not a web page. Then nothing is opened,
            // the file is gone and LastReportFile is empty; in the other combinations the kept
            // path appears in all three places.
            const bool kept = refused == Refused::Shown || c.shown != adi;
            EXPECT_EQ(opened, kept ? QStringList{c.shown} : QStringList{});
            EXPECT_EQ(QFile::exists(c.shown), kept);
            EXPECT_EQ(job.LastReportFile(), kept ? c.shown : QString());
            // No result at all, rather than one with zero confirmations, shows that the report was
            // never applied.
            EXPECT_FALSE(job.LastResult().has_value());
            EXPECT_EQ(Raw(fx.Table(), key, "LoTWRec").toInt(), 0);
        }
    }
}

TEST_F(ConfirmationImportTest, TheErrorListIsWrittenOnYesBesideEarlierListsOfTheDay) {
    Add(fx.Table(), "W1AW", "2024-03-01", "08:00", "7.074", "FT8");
    const QString adi = dir.filePath("updateLotW.adi");
    QStringList opened;
    bool answer = false;
    ConfirmationImportHooks hooks;
    hooks.OpenFile = [&opened](const QString& path) { opened << path; };
    hooks.Ask = [&answer](const QString&) { return answer; };
    ConfirmationImportJob job(fx.Module(), hooks);
    // Writes the same report and imports it again. The first run confirms W1AW on 40M; later runs
    // find it already marked, but the other two records still fail, so there is an error list to
    // offer each time.
    const auto run = [&] {
        QFile file(adi);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(LotwReport({Lotw("W1AW", "40M", "FT8", "20240301"), Lotw("ZZ9ZZ", "40M", "FT8", "20240301"),
                               Lotw("W1AW", "20M", "FT8", "20240301")}));
        file.close();
        job.Import(ConfirmationSource::Lotw, adi);
    };
    // The answer is still false here, so the question is declined.
    run();
    EXPECT_TRUE(opened.isEmpty()) << "No: no file";
    EXPECT_TRUE(job.LastErrorFile().isEmpty());
    answer = true;
    run();
    run();
    ASSERT_EQ(opened.size(), 2);
    // Both lists are written in quick succession, so equal names would mean that the second had
    // replaced the first.
    EXPECT_NE(opened[0], opened[1]);
    QFile list(opened[0]);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(list.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // Four heading lines and two errors; blank lines are dropped by the split and not counted.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], "Error list");
    // The written list does not follow the report: the 20M record comes after ZZ9ZZ there, but its
    // "Error in" line stands first here.
    EXPECT_TRUE(lines[4].startsWith("<Error in 20M or FT8 or 20240301 :0>"));
    EXPECT_TRUE(lines[5].startsWith("<Not found ZZ9ZZ:0>"));
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith("ERROR_"));
}

// Esc pressed while the first record is shown.
class EscAfterFirstRecord : public ProgressSink {
public:
    // Keeps a reference, so the flag must outlive the sink and must be the same one handed to
    // ConfirmationApply.
    explicit EscAfterFirstRecord(bool& abort) : abort_(abort) {}
    bool Progress(int, int position) override {
        if (position == 1)
            abort_ = true;
        // Progress itself never asks for a stop; the shared flag alone ends the run.
        return true;
    }
    void SetCaption(const QString&) override {}

private:
    bool& abort_;
};

TEST_F(ConfirmationImportTest, EscKeepsTheConfirmationsMatchedBeforeItAndSaysHowFar) {
    const qint64 first = Add(fx.Table(), "W1AW", "2024-03-01", "08:00", "7.074", "FT8");
    // This local key hides the fixture member of the same name, which holds a table name. Both
    // contacts of this test are in the main log.
    const qint64 second = Add(fx.Table(), "K1JT", "2024-03-01", "08:00", "7.074", "FT8");
    const QString path = dir.filePath(QStringLiteral("report.adi"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(LotwReport({Lotw("W1AW", "40M", "FT8", "20240301"), Lotw("K1JT", "40M", "FT8", "20240301")}));
    file.close();
    EscAfterFirstRecord esc(abort);
    ConfirmationApply apply(fx.Module(), esc, abort);
    // Progress has to be reported after each record for the sink to see position 1 before the
    // second record is handled.
    apply.ProgressInterval = 1;
    const ConfirmationApply::Result result =
        apply.Run(ConfirmationReport::Read(path, ConfirmationSource::Lotw).Records, ConfirmationSource::Lotw);
    EXPECT_TRUE(result.Aborted);
    // The record matched before the stop is still written to the log, and the one after it is not.
    EXPECT_EQ(Raw(fx.Table(), first, "LoTWRec").toInt(), -1);
    EXPECT_EQ(Raw(fx.Table(), second, "LoTWRec").toInt(), 0);
    EXPECT_TRUE(ConfirmationImportJob::Summary(result).contains("after record 1 of 2"))
        << ConfirmationImportJob::Summary(result).toStdString();
}

} // namespace

// Batch size must not change the outcome. With 1, each record is a batch of its own; with 2, the
// repeated W1AW record falls into the second batch; with 5000, all five share one batch, so the
// repeat has to be recognised before any mark has been written.
TEST_F(ConfirmationImportTest, TheMarksOfABatchAreWrittenBeforeTheNextIsReadWithTheSameOutcome) {
    const QString main = fx.Table();
    const qint64 w1aw = Add(main, "W1AW", "2024-03-01", "08:00", "7.074", "FT8");
    const qint64 k1jt = Add(second, "K1JT", "2024-03-01", "09:00", "14.074", "FT8");
    const qint64 other = Add(main, "K1JT", "2024-03-02", "09:00", "14.074", "FT8");
    const QString path = dir.filePath(QStringLiteral("report.adi"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The same QSO confirmed twice, a batch apart when a batch is one record.
    file.write(LotwReport({Lotw("W1AW", "40M", "FT8", "20240301"), Lotw("ZZ9ZZ", "40M", "FT8", "20240301"),
                           Lotw("W1AW", "40M", "FT8", "20240301", "20240306"), Lotw("K1JT", "20M", "FT8", "20240301"),
                           Lotw("K1JT", "20M", "CW", "20240302")}));
    file.close();
    for (const int batch : {1, 2, 5000}) {
        SCOPED_TRACE(batch);
        for (const QString& table : {main, second})
            fx.Logs().Exec(QStringLiteral("UPDATE \"%1\" SET LoTWRec = 0, LoTWSent = 0, LoTWRecDate = NULL").arg(table));
        // A new stream for each pass starts again at the first record.
        ConfirmationStream stream(path, ConfirmationSource::Lotw);
        ConfirmationApply apply(fx.Module(), progress, abort);
        apply.BatchRecords = batch;
        const ConfirmationApply::Result result = apply.Run(stream, ConfirmationSource::Lotw);
        EXPECT_EQ(result.Records, 5);
        // One W1AW and one K1JT contact. The second W1AW record, dated 20240306, adds nothing to
        // the count and does not move the stored date.
        EXPECT_EQ(result.Confirmed, 2);
        EXPECT_EQ(Raw(main, w1aw, "LoTWRec").toInt(), -1);
        EXPECT_EQ(Raw(main, w1aw, "LoTWRecDate").toString(), "2024-03-05") << "the first confirmation holds";
        EXPECT_EQ(Raw(second, k1jt, "LoTWRec").toInt(), -1);
        EXPECT_EQ(Raw(main, other, "LoTWRec").toInt(), 0);
        const QStringList errors = result.Errors.Lines();
        // Unlike the written error list, these lines keep the order of the records. K1JT on
        // 2024-03-02 was logged as FT8, so the CW record fails on its mode.
        ASSERT_EQ(errors.size(), 2);
        EXPECT_TRUE(errors[0].startsWith("<Not found ZZ9ZZ:0>"));
        EXPECT_TRUE(errors[1].startsWith("<Error in 20M or CW or 20240302 :0>"));
    }
}
