/*
 * Runs ADIF texts through the import job into a real log table and compares the stored rows, the
 * counts, the error list and the operator's message with what each text should give. Most tests
 * follow one path: a sample or a text written to a temporary folder goes to the fixture's Import,
 * which makes a new job with watched hooks, and Rows reads the table back in key order. The
 * fixture's log, settings storage and frequency format last for one test, so tests that import
 * repeatedly empty the table or give each contact its own time, or else the duplicate check would
 * leave contacts out. The round-trip tests export a log, make a second empty log current and
 * import the file there. The last test drives the import class directly, to compare runs with
 * worker threads against a run without them.
 */
#include "AdmLogFixture.h"
#include "CallbackProgress.h"
#include "FileSizeLimit.h"
#include "ReferenceListsLoaded.h"
#include "core/FrequencyConversion.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/ModeTable.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QsoDuplicateCheck.h"
#include "data/schema/DatabaseSchema.h"
#include "data/schema/SchemaInspector.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/formats/adif/AdifImportJob.h"
#include "logbook/formats/adif/AdifWriter.h"
#include "logbook/formats/adif/LogAdifExport.h"
#include "logbook/formats/adif/TfmImportADIF.h"
#include "logbook/services/lotw/LotwUploadFile.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceStartup.h"
#include "reference/TerritoryFinder.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QString kSecondLog = QStringLiteral("Log_20240202120000");

// A log open in the data module, the shipped reference tables and the
// import job with hooks a test can watch.
class AdifImportFixture : public ::testing::Test {
protected:
    // The import goes into the table named by CurrentLog.LogFileName, so it must be set before a
    // test calls Import. The QSLInfo text is the default that an imported contact without its own
    // gets; the sample test looks for it in the row.
    void SetUp() override {
        LoadShippedTablesOnce();
        adm().CurrentLog.LogFileName = log.Table();
        adm().CurrentLog.QSLInfo = "via bureau";
        adm().SetProgressSink(&progress);
    }
    // The sink is a member declared after the log, so it is destroyed first. Detaching it here
    // keeps the module from holding a pointer to an object that is gone.
    void TearDown() override { adm().SetProgressSink(nullptr); }

    TAdm& adm() { return log.Module(); }
    const SqlExecutor& logs() { return log.Logs(); }

    // The hooks stand in for the main window and record what the job asks of it: how often the log
    // was reopened and which files were opened. Format is read when the job asks, so a test may
    // change the member between imports.
    AdifImportHooks Hooks() {
        AdifImportHooks hooks;
        hooks.ReopenCurrentLog = [this] { ++reopened; };
        hooks.OpenFile = [this](const QString& path) { opened << path; };
        hooks.Format = [this] { return format; };
        // The look-up is wrapped in a cache made anew with each call of Hooks, so answers
        // remembered by one import's hooks are not carried into the next.
        hooks.Territory = TerritoryLookupCache::Cached(
            [this](const QString& call, const QDate& date, TFindTerritory& result) {
                return finder.FindTerritory(call, date, result);
            });
        return hooks;
    }

    // Makes a new job for each import, while the log and the storage stay the same. The error
    // file's path is copied out before the job goes; if ImportFile throws, lastErrorFile keeps the
    // value of the import before.
    AdifImportResult Import(const QString& path, AdifImportOptions options = {}) {
        AdifImportJob job(adm(), storage, Hooks());
        AdifImportResult result = job.ImportFile(path, options);
        lastErrorFile = job.LastErrorFile();
        return result;
    }

    // A second text under the same name replaces the first. The file is closed when the function
    // returns, so the import that follows reads all of it from the disk.
    QString WriteFile(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // One QSO on 20 m in each mode, the log written as "ADIF, on eQSLcc or
    // DXAtlas" writes it; the file's path.
    QString ExportedModes(const QStringList& modes, const QString& name) {
        QList<QsoRecord> contacts;
        // All contacts share one call, so each gets a minute of its own, 60 to a day: number 61
        // falls on 2 May at 12:01. This also keeps them in the order of the modes, which the
        // callers compare by position.
        for (int i = 0; i < modes.size(); ++i) {
            QsoRecord qso;
            qso.CallSign = "DL1ABC";
            qso.QSODate = QDate(2024, 5, 1).addDays(i / 60);
            qso.QSOTime = QStringLiteral("12:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
            qso.QSOBand = "14.070";
            qso.QSOMode = modes[i];
            qso.QSOReportSent = qso.QSOReportRecived = "599";
            contacts << qso;
        }
        LogTableWriter(logs(), log.Table()).InsertMany(contacts);
        AdifExportRequest request;
        request.Table = log.Table();
        // The mode names come from the database's mode table as it is at this moment, so a caller
        // that needs the shipped modes must seed the tables before calling.
        request.Style.AdifModes = ModeTable::AdifNames(logs());
        request.Style.Operator = "UA3AAA";
        const QString path = dir.filePath(name);
        QString error;
        EXPECT_EQ(LogAdifExport::Export(logs(), request, path, progress, nullptr, &error),
                  LogAdifExport::Outcome::Written)
            << error.toStdString();
        return path;
    }
    // A second log of the set, made the current one.
    void OpenSecondLog() {
        // The log set needs both the entry in Aconfig and the table itself. Of the current log's
        // settings only the table name changes, so the call and the QSL text of the first log stay
        // in force.
        adm().LogWorkQuery().Exec("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) VALUES "
                                  "('Copy', :t, 'UA3AAA', 'Main')",
                                  {{"t", kSecondLog}});
        adm().CreateLogTable(kSecondLog, "Main");
        adm().CurrentLog.LogFileName = kSecondLog;
    }

    qint64 Count(const QString& table) {
        return logs().Scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toLongLong();
    }
    // The keys are read in ascending order and each row is then loaded through LogTableWriter, so
    // a contact stands where it was inserted. Tests rely on this when they match row i with record
    // i of the file.
    QList<QsoRecord> Rows(const QString& table) {
        LogTableWriter reader(logs(), table);
        QList<QsoRecord> rows;
        QSqlQuery keys =
            logs().Query(QStringLiteral("SELECT UnUsedIndex FROM \"%1\" ORDER BY UnUsedIndex").arg(table));
        while (keys.next())
            rows << *reader.Read(keys.value(0).toLongLong());
        return rows;
    }

    AdmLogFixture log;
    CallbackProgress progress;
    TerritoryFinder finder{CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {}};
    // Shared by all jobs of one test, which is how a second import window finds the choices made
    // in the first.
    FormStorage storage;
    QTemporaryDir dir;
    // Handed to the job by the Format hook; it decides how an imported frequency is written into
    // QSOBand.
    FrequencyFormat format = FrequencyFormat::Freqformat3;
    // Counts the requests to show the log again, which come after a cancelled or failed import
    // too.
    int reopened = 0;
    // Paths the job asked to open for the operator; it stays empty as long as no import had an
    // error list to show.
    QStringList opened;
    QString lastErrorFile;
};

// The data folder is a macro holding a string literal, joined with "/adif/" at compile time.
QString Sample(const char* name) {
    return QStringLiteral(VORNIK_TEST_DATA "/adif/") + QString::fromLatin1(name);
}

// Records with the given calls, all on 20 m FT8 at distinct times.
QByteArray Records(int count, int firstMinute = 0) {
    QByteArray text = "test log\r\n<EOH>\r\n";
    // Each record has a minute of its own, counted on from 1 January 2024, while the calls repeat
    // after ten. Minute 1500 gives 01:00 on 2 January: 1500 / 60 is 25, which is 1 within the day,
    // and 1500 / 1440 is 1 day. So no two records are copies of each other, not even among the
    // 20000 of the large files.
    for (int i = 0; i < count; ++i) {
        const int minute = firstMinute + i;
        text += QStringLiteral("<CALL:5>DL%1AB<QSO_DATE:8>%4<TIME_ON:4>%2%3<FREQ:6>14.074<MODE:3>FT8"
                               "<RST_SENT:3>-10<RST_RCVD:3>-12<EOR>\r\n")
                    .arg(i % 10)
                    .arg(minute / 60 % 24, 2, 10, QLatin1Char('0'))
                    .arg(minute % 60, 2, 10, QLatin1Char('0'))
                    .arg(QDate(2024, 1, 1).addDays(minute / 1440).toString("yyyyMMdd"))
                    .toLatin1();
    }
    return text;
}

} // namespace

// Each sample goes into an emptied log, and the imported count is held against both the job's
// result and the table. Only the marks of the error lines are compared, since the rest of a line
// is the record itself.
TEST_F(AdifImportFixture, SamplesOfOtherLoggersImportWithCountryAndErrors) {
    struct Case {
        const char* file;
        qint64 imported;
        QStringList marks; // error marks, in the order found
    };
    const Case cases[] = {
        // WSJT-X: MFSK with FT4 as submode; times on and off.
        {"wsjtx_log.adi", 3, {}},
        // fldigi: PSK31 as submode, notes over two lines, empty fields.
        {"fldigi_logbook.adi", 2, {}},
        // Confirmation reports carry no reports: imported with the mode's.
        {"lotwreport.adi", 2, {}},
        {"eqsl_inbox.adi", 2, {}},
        // Every value read in the code page is listed to be checked.
        {"cp1251_log.adi", 2, {"<error_CODEPAGE:0>", "<error_CODEPAGE:0>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this the rows of the file before would add to the count, and the comparison with
        // this file's number would fail.
        logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(log.Table()));
        const AdifImportResult result = Import(Sample(c.file));
        EXPECT_FALSE(result.Cancelled);
        EXPECT_EQ(result.Imported, c.imported);
        EXPECT_EQ(Count(log.Table()), c.imported);
        QStringList marks;
        // Keeps a line's text up to its first closing bracket, so "<error_CODEPAGE:0>NAME read in
        // ..." becomes "<error_CODEPAGE:0>".
        for (const QString& line : result.Errors)
            marks << line.left(line.indexOf('>') + 1);
        EXPECT_EQ(marks, c.marks);
        // Fields the log has no column for (STATION_CALLSIGN, APP_...) are counted in the list.
        EXPECT_EQ(lastErrorFile.isEmpty(), c.marks.isEmpty() && result.NotKept.isEmpty());
    }
    EXPECT_EQ(reopened, 5) << "the grid and the worked index follow every import";

    // The log was emptied before each file, so these two rows are those of the last one, the code
    // page sample.
    const QList<QsoRecord> rows = Rows(log.Table());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].OMName.isEmpty());
    EXPECT_EQ(rows[0].QSLInfo, "via bureau");
}

namespace {

// A second LoTW report as the service writes it: its own status header and
// one confirmation, closed by the end mark.
const QByteArray kLaterLotwReport =
    "ARRL Logbook of the World Status Report\nGenerated at 2024-07-01 08:02:10\nfor r1abc\nQuery:\n"
    "    QSL ONLY: YES\nQSL RX SINCE: 2024-06-01 00:00:00 (user supplied value)\n\n<PROGRAMID:4>LoTW\n\n"
    "<APP_LoTW_LASTQSL:19>2024-06-28 17:40:51\n\n<APP_LoTW_NUMREC:1>1\n\n<eoh>\n\n"
    "<APP_LoTW_OWNCALL:5>R1ABC\n<STATION_CALLSIGN:5>R1ABC\n<CALL:5>K1ABC\n<BAND:3>40M\n<FREQ:7>7.07400\n"
    "<MODE:3>FT8\n<APP_LoTW_MODEGROUP:4>DATA\n<QSO_DATE:8>20240620\n<TIME_ON:6>201500\n<QSL_RCVD:1>Y\n"
    "<QSLRDATE:8>20240628\n<eor>\n\n<APP_LoTW_EOF>\n";

} // namespace

// LoTW's end mark closes one report, not the file: what follows it (another
// report with its header, contacts added by hand, a log export) is imported too.
TEST_F(AdifImportFixture, RecordsAfterLotwsEndMarkAreImported) {
    // The report is joined in memory with three kinds of text and imported as one file. The calls
    // must come out in the order of the file, first the report's own two and then those after its
    // end mark.
    QFile sample(Sample("lotwreport.adi"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray report = sample.readAll();
    // The test means something only if the sample really ends with the mark; if the sample is
    // changed, this fails first.
    ASSERT_TRUE(report.trimmed().endsWith("<APP_LoTW_EOF>"));
    struct Case {
        const char* what;
        QByteArray after; // what follows the report's end mark
        QStringList calls;
    };
    // In the last case DL1AB stands twice and both stay: the report's contact is of May, while the
    // one made by Records is of 1 January, so they are no copies.
    const Case cases[] = {
        {"two reports joined", kLaterLotwReport, {"DL1AB", "JA1XYZ", "K1ABC"}},
        {"contacts appended",
         "\n<CALL:6>UA9XYZ<QSO_DATE:8>20240701<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8<EOR>\n"
         "<CALL:5>K1ABC<QSO_DATE:8>20240702<TIME_ON:4>0815<FREQ:5>7.074<MODE:3>FT8<EOR>\n",
         {"DL1AB", "JA1XYZ", "UA9XYZ", "K1ABC"}},
        {"a log export appended", Records(2), {"DL1AB", "JA1XYZ", "DL0AB", "DL1AB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(log.Table()));
        const AdifImportResult result = Import(WriteFile("joined.adi", report + c.after));
        EXPECT_EQ(result.Imported, c.calls.size());
        // Only the first line of the summary is compared, because lines about values not kept may
        // follow it.
        EXPECT_EQ(AdifImportJob::Summary(result).section('\n', 0, 0),
                  QStringLiteral("Imported QSOs: %1").arg(c.calls.size()));
        EXPECT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();
        // A second header's items are no contact's.
        EXPECT_FALSE(result.NotKept.contains("PROGRAMID"));
        EXPECT_FALSE(result.NotKept.contains("APP_LOTW_NUMREC"));
        QStringList calls;
        for (const QsoRecord& row : Rows(log.Table()))
            calls << row.CallSign;
        EXPECT_EQ(calls, c.calls);
    }
}

// A record that lost its <EOR> is listed with its number and its text and
// left out; the record after it is imported whole, whatever the order of its
// fields, and nothing of one goes into the other.
TEST_F(AdifImportFixture, ARecordWithoutEorIsListedAndTheNextIsImportedWhole) {
    // Three texts each have a second record without its end: one that lacks band and mode, one
    // that starts with the date instead of the call, and a report cut inside a value. The error
    // line, with its byte position, and the rows around the gap are compared whole.
    QFile sample(Sample("lotwreport.adi"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray report = sample.readAll();
    // The tag <QSO_DATE:8> has 12 characters, so 16 leaves it with the first four of its value,
    // 2024. The value's length still asks for eight, so it takes the next report's first four, and
    // the listed date is 2024ARRL.
    const qsizetype inValue = report.indexOf("<QSO_DATE:8>20240513") + 16;
    // A search that finds nothing gives -1, and with 16 added that is 15, so a missing date stops
    // the test here.
    ASSERT_GT(inValue, 16);
    struct Case {
        const char* what;
        QByteArray text;
        QByteArray cut; // where the record without <EOR> begins
        const char* cutText;
        QStringList rows;
    };
    const Case cases[] = {
        {"a log",
         "<ADIF_VER:5>3.1.4<EOH>\n"
         "<CALL:4>DR1R<QSO_DATE:8>20261103<TIME_ON:4>1000<BAND:3>20M<MODE:2>CW<EOR>\n"
         "<CALL:4>DR2R<QSO_DATE:8>20261103<TIME_ON:4>1000\n"
         "<CALL:4>DR3R<QSO_DATE:8>20261103<TIME_ON:4>1100<BAND:3>20M<MODE:2>CW<EOR>\n",
         "<CALL:4>DR2R",
         "<CALL:4>DR2R<QSO_DATE:8>20261103<TIME_ON:4>1000<EOR>",
         {"DR1R 2026-11-03 10:00 14 CW", "DR3R 2026-11-03 11:00 14 CW"}},
        {"a log with the date first",
         "<ADIF_VER:5>3.1.4<EOH>\n"
         "<QSO_DATE:8>20261103<TIME_ON:4>1000<CALL:4>EL1L<BAND:3>20M<MODE:2>CW<EOR>\n"
         "<QSO_DATE:8>20261103<TIME_ON:4>1001<CALL:4>EL2L<BAND:3>20M<MODE:2>CW\n"
         "<QSO_DATE:8>20261103<TIME_ON:4>1002<CALL:4>EL3L<BAND:3>40M<MODE:3>SSB<EOR>\n"
         "<QSO_DATE:8>20261103<TIME_ON:4>1003<CALL:4>EL4L<BAND:3>20M<MODE:2>CW<EOR>\n",
         "<QSO_DATE:8>20261103<TIME_ON:4>1001",
         "<QSO_DATE:8>20261103<TIME_ON:4>1001<CALL:4>EL2L<BAND:3>20M<MODE:2>CW<EOR>",
         {"EL1L 2026-11-03 10:00 14 CW", "EL3L 2026-11-03 10:02 7 SSB", "EL4L 2026-11-03 10:03 14 CW"}},
        {"a LoTW report cut inside a value, then a whole one",
         report.left(inValue) + kLaterLotwReport,
         "<APP_LoTW_OWNCALL:5>R1ABC\n<STATION_CALLSIGN:5>R1ABC\n<CALL:6>JA1XYZ",
         // Up to the next report's <EOH>, as read.
         "<APP_LoTW_OWNCALL:5>R1ABC<STATION_CALLSIGN:5>R1ABC<CALL:6>JA1XYZ<BAND:3>15M<FREQ:7>21.0759"
         "<MODE:3>FT8<APP_LoTW_MODEGROUP:4>DATA<QSO_DATE:8>2024ARRL<PROGRAMID:4>LoTW"
         "<APP_LoTW_LASTQSL:19>2024-06-28 17:40:51<APP_LoTW_NUMREC:1>1<EOR>",
         {"DL1AB 2024-05-12 18:30 14 FT8", "K1ABC 2024-06-20 20:15 7 FT8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(log.Table()));
        // The text searched for must begin where the cut record begins and occur nowhere earlier.
        // Both records of the report start with the same two fields, so the LoTW case needs the
        // call as well. The position found is the byte number expected in the error line.
        const qsizetype cut = c.text.indexOf(c.cut);
        ASSERT_GT(cut, 0);
        const AdifImportResult result = Import(WriteFile("cut.adi", c.text));
        EXPECT_EQ(AdifImportJob::Summary(result).section('\n', 0, 0),
                  QStringLiteral("Imported QSOs: %1").arg(c.rows.size()));
        // One error and no more is expected. The record is listed as it was read: line breaks
        // between the fields are gone and an <EOR> is added, so cutText differs from the text in
        // the file.
        EXPECT_EQ(result.Errors,
                  QStringList{QStringLiteral("<error_FILE:0>Record 2, byte %1: The next record begins before "
                                             "this record's <EOR>; the record is not read: ")
                                  .arg(cut) +
                              QLatin1String(c.cutText)});
        QStringList rows;
        // A row is folded into one line of call, date, time, band and mode, so that a field taken
        // over from the neighbouring record shows in the comparison. DigiBand prints without
        // decimals here, 14 and not 14.0.
        for (const QsoRecord& row : Rows(log.Table()))
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(row.CallSign, row.QSODate.toString(Qt::ISODate), row.QSOTime)
                        .arg(row.DigiBand)
                        .arg(row.QSOMode);
        EXPECT_EQ(rows, c.rows);
        // Every imported field is its own record's: none is left over for want of a column.
        for (const char* field :
             {"CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE", "PROGRAMID", "APP_LOTW_NUMREC"})
            EXPECT_FALSE(result.NotKept.contains(QLatin1String(field))) << field;
    }
}

// Checks the mapped columns of a sample with the default options. QSOBand holds the frequency as
// text, while DigiBand holds the band as a number, so 14.075 belongs to 14.0.
TEST_F(AdifImportFixture, WsjtxRecordsGetModeBandAndCountry) {
    const AdifImportResult result = Import(Sample("wsjtx_log.adi"));
    ASSERT_EQ(result.Imported, 3);
    const QList<QsoRecord> rows = Rows(log.Table());
    EXPECT_EQ(rows[0].CallSign, "DL1AB");
    EXPECT_EQ(rows[0].QSODate, QDate(2024, 5, 12));
    EXPECT_EQ(rows[0].QSOTime, "18:31") << "TIME_OFF wins by default";
    EXPECT_EQ(rows[0].QSOBand, "14.075");
    EXPECT_EQ(rows[0].DigiBand, 14.0);
    EXPECT_EQ(rows[0].QSOMode, "FT8");
    EXPECT_EQ(rows[0].QSOReportSent, "-12");
    EXPECT_EQ(rows[0].DXCC, "230");
    EXPECT_EQ(rows[0].Continent, "EU");
    EXPECT_EQ(rows[0].CQZone, "14");
    EXPECT_EQ(rows[0].Grid, "JO31");
    // The second contact has MFSK as its mode and FT4 as its submode; the log keeps the submode.
    EXPECT_EQ(rows[1].QSOMode, "FT4");
    EXPECT_EQ(rows[1].DigiBand, 7.0);
}

TEST_F(AdifImportFixture, DuplicatesAreLeftOutByCallDateTimeModeAndBand) {
    // Three records with the calls DL0AB, DL1AB and DL2AB, at 00:00, 00:01 and 00:02.
    const QString once = WriteFile("once.adi", Records(3));
    // The second record again, and once more with another mode.
    QByteArray twice = Records(3);
    // The first addition equals record two in call, date, time, mode and band, so it is a copy.
    // The second differs in its mode, which makes it a contact of its own. The file then holds
    // five records with four different contacts.
    twice += "<CALL:5>DL1AB<QSO_DATE:8>20240101<TIME_ON:4>0001<FREQ:6>14.074<MODE:3>FT8"
             "<RST_SENT:3>-10<RST_RCVD:3>-12<EOR>\r\n"
             "<CALL:5>dl1ab<QSO_DATE:8>20240101<TIME_ON:4>0001<FREQ:6>14.074<MODE:2>CW"
             "<RST_SENT:3>599<RST_RCVD:3>599<EOR>\r\n";
    const QString withCopies = WriteFile("copies.adi", twice);

    struct Step {
        const char* what;
        QString file;
        bool removeDuplicates;
        qint64 imported;
        qint64 duplicates;
        qint64 total;
    };
    // The steps build on each other and the log is not emptied between them. The first stores four
    // of the five records; after that all five find their match in the log. RemoveDuplicates set
    // to false spares only copies within the file, so the third step still imports nothing.
    const Step steps[] = {
        {"a copy inside the file goes", withCopies, true, 4, 1, 4},
        {"the same file again imports nothing", withCopies, true, 0, 5, 4},
        {"kept copies still meet the log", withCopies, false, 0, 5, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        AdifImportOptions options;
        options.RemoveDuplicates = step.removeDuplicates;
        const AdifImportResult result = Import(step.file, options);
        EXPECT_EQ(result.Imported, step.imported);
        EXPECT_EQ(result.Duplicates, step.duplicates);
        EXPECT_EQ(Count(log.Table()), step.total);
    }
    EXPECT_TRUE(opened.isEmpty()) << "duplicates are no errors" << opened.join(',').toStdString();

    // With an empty log and RemoveDuplicates off there is nothing for the five records to meet, so
    // the copy inside the file is stored too.
    logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(log.Table()));
    AdifImportOptions keep;
    keep.RemoveDuplicates = false;
    EXPECT_EQ(Import(withCopies, keep).Imported, 5) << "with copies kept the file's copy is imported";
    // The three records of this file are all in the log by now, so none is imported.
    EXPECT_EQ(Import(once).Imported, 0);

    // The question goes through the log's date and time index, not a scan.
    QSqlQuery query = logs().Query(
        QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT 1 FROM \"%1\" WHERE +\"CallSign\" = 'A' AND \"QSODate\" IS NULL "
            "AND \"QSOTime\" IS NULL AND +\"QSOMode\" IS NULL AND +\"DigiBand\" IS 14 AND "
            "\"UnUsedIndex\" <= 5 LIMIT 1")
            .arg(log.Table()));
    // Column 3 of SQLite's query plan is its description, which names the index used. In the query
    // a plus sign before a column keeps that column from choosing an index, which leaves the date
    // and the time to do it.
    ASSERT_TRUE(query.next());
    EXPECT_TRUE(query.value(3).toString().contains("_Date_Time")) << query.value(3).toString().toStdString();
}

// An old contact is in the log beforehand, so the rollback can be told from an emptied table. The
// same file is then imported in full and once more, to show that the cancel left nothing behind
// which disturbs later imports.
TEST_F(AdifImportFixture, CancelHalfWayLeavesTheLogAsItWas) {
    log.Insert({{"CallSign", "K1OLD"}, {"QSODate", "2020-01-01"}, {"QSOTime", "10:00"}});
    const QString path = WriteFile("big.adi", Records(20000));
    // Sets the abort flag from the progress callback, as a key press would. Only a progress range
    // of 1000 counts, so other steps that report with another maximum do not trigger it, and 500
    // is half of that range.
    progress.OnProgress = [this](int max, int position) {
        if (max == 1000 && position >= 500)
            adm().AbortRequested = true;
    };
    const AdifImportResult result = Import(path);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(result.Imported, 0);
    EXPECT_EQ(Count(log.Table()), 1) << "the records read before Esc are rolled back";
    // The flag is cleared by the time the import returns; left set, it would stop the next import
    // as well.
    EXPECT_FALSE(adm().AbortRequested);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(AdifImportJob::Summary(result),
              "Import cancelled: the log is as it was before, no QSO was imported.");

    // A file this large against the log fills it with its indexes set aside.
    const auto indexNames = [this] {
        QStringList names = SchemaInspector::IndexNames(logs(), log.Table());
        names.sort();
        return names;
    };
    // Taken after the cancelled import and kept for comparison with the state after the full one.
    const QStringList indexes = indexNames();
    EXPECT_EQ(indexes.size(), DatabaseSchema::LogTableIndexes().size()) << "the cancel keeps the indexes";

    // The handler would set the flag again during the next import, so it has to go first.
    progress.OnProgress = nullptr;
    EXPECT_EQ(Import(path).Imported, 20000) << "a later import starts afresh";
    EXPECT_EQ(indexNames(), indexes) << "the indexes are built again";
    // All 20000 records must be found in the log, with the indexes that were built again after
    // filling it.
    EXPECT_EQ(Import(path).Duplicates, 20000);
}

TEST_F(AdifImportFixture, AFullDiskStopsTheImportWithItsCauseAndLeavesTheLogAsItWas) {
    // This row must be the only one left after the failure.
    log.Insert({{"CallSign", "K1OLD"}, {"QSODate", "2020-01-01"}, {"QSOTime", "10:00"}});
    // Large against the log: filled with its indexes set aside, which are
    // built again once every row is in.
    const QString path = WriteFile("big.adi", Records(20000));
    const QString database = adm().LogConnection().databaseName();
    qint64 largest = 0;
    // The size limit works on single files, so the starting point is the largest of the database
    // file, its write-ahead log and its journal. A file that does not exist counts as 0.
    for (const QString& file : {database, database + "-wal", database + "-journal"})
        largest = std::max(largest, QFileInfo(file).size());
    QString cause;
    {
        // Room for what the files hold now and a little more, not for the rows.
        const FileSizeLimit full(rlim_t(largest + (64 << 10)));
        // Import throws when the database cannot grow. If it did not, cause would stay empty and
        // the checks on its text would fail. The limit holds only within the enclosing block, so
        // the import at the end of the test has room again.
        try {
            Import(path);
        } catch (const DatabaseError& error) {
            cause = error.Message();
        }
    }
    EXPECT_TRUE(cause.contains("disk")) << "the engine's own words: " << cause.toStdString();
    // The message begins with what became of the log, and the database engine's own reason follows
    // it.
    EXPECT_TRUE(cause.startsWith("The import was abandoned and nothing was added to the log: "))
        << cause.toStdString();
    EXPECT_EQ(Count(log.Table()), 1) << "the import is rolled back";
    EXPECT_EQ(reopened, 1) << "the log is shown again";
    // The same 20000 records go in once there is room, so the failed attempt left no rows that
    // would count as duplicates and nothing that blocks a new import.
    EXPECT_EQ(Import(path).Imported, 20000) << "with room again the same file imports";
}

// Seven records give three imported, two rejected and one skipped; the seventh, cut off by the end
// of the file, appears only in the error list. The errors keep the order of the records. The file
// is then imported again to see what a list looks like when the good contacts are already in the
// log.
TEST_F(AdifImportFixture, FailingRecordsAreListedNotCountedAndEveryImportKeepsItsErrorFile) {
    const QByteArray text =
        "<EOH>\r\n"
        // A name longer than its column: kept, cut to the column.
        "<CALL:5>K1ABC<QSO_DATE:8>20240512<TIME_ON:4>1200<FREQ:4>7.01<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599"
        "<NAME:30>Alexander Maximilian Wolfgang <EOR>\r\n"
        "<CALL:5>K1ABD<QSO_DATE:8>20240512<TIME_ON:4>1201<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<EOR>\r\n"
        // A date that is none: listed for its date alone, not for the band it has.
        "<CALL:5>K1ABG<QSO_DATE:8>20261391<TIME_ON:4>1300<BAND:3>20m<MODE:3>SSB<EOR>\r\n"
        "<CALL:5>K1ABE<QSO_DATE:8>20240512<TIME_ON:4>1202<FREQ:4>7.01<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>"
        "599<EOR>\r\n"
        "<CALL:5>Q1ABC<QSO_DATE:8>20240512<TIME_ON:4>1203<FREQ:4>7.01<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>"
        "599<EOR>\r\n"
        "<COMMENT:7>no call<EOR>\r\n"
        "<CALL:5>K1ABF<QSO_DATE:8>20240512<TIME_ON:4>1204<FREQ:4>7.01<MODE:2>CW<RST_SENT:3>599";
    const QString path = WriteFile("errors.adi", text);
    const AdifImportResult first = Import(path);
    // Q1ABC is both imported and listed: a call without a country is reported but does not keep
    // the contact out.
    EXPECT_EQ(first.Imported, 3) << "K1ABC cut, K1ABE, and Q1ABC without country";
    // K1ABD has neither band nor frequency, and K1ABG has a date with month 13.
    EXPECT_EQ(first.Rejected, 2);
    EXPECT_EQ(first.Skipped, 1);
    EXPECT_EQ(Count(log.Table()), 3);
    // The five are the missing band, the bad date, the call without a country, the record without
    // a call and the cut last record. The shortened name is no error and stands in CutRecords
    // instead.
    ASSERT_EQ(first.Errors.size(), 5) << first.Errors.join('\n').toStdString();
    // The imported record whose name was cut is named above the records.
    EXPECT_EQ(first.CutRecords,
              QStringList{"  K1ABC 2024-05-12 12:00 7.010: NAME \"Alexander Maximilian Wolfgang\""});
    EXPECT_TRUE(first.Errors[0].startsWith("<error_BAND_or_FREQ:0><CALL:5>K1ABD"));
    EXPECT_TRUE(first.Errors[1].startsWith("<error_QSO_DATE:0><CALL:5>K1ABG"))
        << first.Errors[1].toStdString();
    EXPECT_TRUE(first.Errors[2].startsWith("<error_CALLSIGN:0><CALL:5>Q1ABC"));
    EXPECT_EQ(first.Errors[3], "<error_NO_CALL:0><COMMENT:7>no call<EOR>") << "listed, not skipped silently";
    EXPECT_EQ(first.Errors[4],
              QStringLiteral("<error_FILE:0>Record 7, byte %1: The file ends before the record's "
                             "<EOR>; the record is not read: ")
                      .arg(text.indexOf("<CALL:5>K1ABF")) +
                  "<CALL:5>K1ABF<QSO_DATE:8>20240512<TIME_ON:4>1204<FREQ:4>7.01<MODE:2>CW"
                  "<RST_SENT:3>599<EOR>")
        << "the cut last record, with its text";
    EXPECT_TRUE(AdifImportJob::Summary(first).contains("Records with errors left out: 2"));
    EXPECT_TRUE(AdifImportJob::Summary(first).contains("Records without a call left out: 1"));

    // The list's name carries the day of the import, so the expected path is made from the current
    // date.
    const QString errorFile =
        DataFolder::Path() + "IMPORT_ERROR_" + QDate::currentDate().toString("dd_MM_yyyy") + ".adi";
    // Both paths are cleaned before comparing, because they may differ in doubled separators while
    // naming the same file.
    EXPECT_EQ(QDir::cleanPath(lastErrorFile), QDir::cleanPath(errorFile));
    EXPECT_EQ(opened, QStringList{lastErrorFile});
    QFile written(errorFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray firstText = written.readAll();
    // Splitting at the line feed leaves the carriage return at each line's end, which is why the
    // expected lines end with \r.
    const QList<QByteArray> lines = firstText.split('\n');
    EXPECT_TRUE(lines[0].startsWith("VORNIK log v."));
    EXPECT_EQ(lines[1], "import error list\r");
    // The notes about cut values stand above <EOH>, in the header text. A reader of the list
    // therefore does not take them for records.
    EXPECT_TRUE(lines[2].startsWith("Imported with values cut to fit their columns")) << lines[2].constData();
    EXPECT_EQ(lines[3], "  K1ABC 2024-05-12 12:00 7.010: NAME \"Alexander Maximilian Wolfgang\"\r");
    EXPECT_EQ(lines[4], "<ADIF_VER:5>3.1.4\r");
    EXPECT_EQ(lines[5], "<EOH>\r");
    // Closed here because the same object opens the file again after the second import.
    written.close();

    const AdifImportResult second = Import(path);
    EXPECT_EQ(second.Imported, 0);
    // K1ABC, K1ABE and Q1ABC are in the log from the first run. The two rejected records never got
    // there, so they are refused and listed again.
    EXPECT_EQ(second.Duplicates, 3);
    EXPECT_TRUE(second.Errors.filter("<error_CALLSIGN:0>").isEmpty())
        << "a record left out as a copy gets no country look-up";
    // Five errors before, less the country error of Q1ABC, which is now a copy.
    EXPECT_EQ(second.Errors.size(), 4)
        << "a copy is not listed for its cut either" << second.Errors.join('\n').toStdString();
    // A list of the same day does not overwrite the earlier one but gets a number at the end of
    // its name.
    EXPECT_TRUE(lastErrorFile.endsWith("_2.adi")) << lastErrorFile.toStdString();
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The object still names the first file, so this compares its present bytes with those read
    // before the second import.
    EXPECT_EQ(written.readAll(), firstText) << "the first list stays as it was";
}

// Every value of an imported record the log has no column for, or no room
// in a column for, is counted by its field in the message and the error list;
// a record of such fields alone is listed, not skipped unseen.
TEST_F(AdifImportFixture, ValuesTheLogCannotKeepAreCountedByField) {
    ReferenceStartup(adm()).SeedModeTables(); // SSB, and no USB
    const QByteArray text =
        "WSJT-X ADIF Export<eoh>\r\n"
        "<call:5>DL1AB<qso_date:8>20240512<time_on:6>183015<qso_date_off:8>20240512<time_off:6>183112"
        "<freq:9>14.075432<mode:3>FT8<rst_sent:3>-12<rst_rcvd:3>-09<station_callsign:5>R1ABC"
        "<my_gridsquare:6>KO59EW<tx_pwr:3>100<operator:5>R1ABC<cnty:12>MA,Middlesex<eor>\r\n"
        "<CALL:5>DL2AB<QSO_DATE:8>20240512<TIME_ON:6>184507<FREQ:5>7.048<MODE:3>SSB<SUBMODE:3>USB"
        "<RST_SENT:2>59<RST_RCVD:2>59<MY_GRIDSQUARE:6>KO59EW<APP_X_RIG:6>IC-705<COMMENT:2>hi<COMMENT:3>bye<"
        "eor>\r\n"
        "<APP_X_ONLY:3>abc<eor>\r\n";
    // The first record has both times, the second only TIME_ON and two comments, the third no
    // field the log knows. Together they give each reason for a value to be counted.
    const AdifImportResult result = Import(WriteFile("wsjtx.adi", text));
    ASSERT_EQ(result.Imported, 2);
    // The record with APP_X_ONLY alone is skipped and listed as an error, so its field is not
    // counted among the values not kept.
    EXPECT_EQ(result.Skipped, 1);
    // MY_GRIDSQUARE stands in both contacts and counts 2. Of the two comments one is stored and
    // one counted. The first contact is logged at 18:31 from TIME_OFF 183112, which loses its 12
    // seconds and the differing TIME_ON 183015. The second has only TIME_ON 184507 and loses its 7
    // seconds.
    const QMap<QString, qint64> expected{
        {"STATION_CALLSIGN", 1},
        {"MY_GRIDSQUARE", 2},
        {"TX_PWR", 1},
        {"OPERATOR", 1},
        {"QSO_DATE_OFF", 1},
        {"APP_X_RIG", 1},
        {"COMMENT", 1},
        {"SUBMODE", 1},
        // TIME_OFF is the QSO's time; TIME_ON differs from it, and seconds have no column.
        {"TIME_ON", 1},
        {"TIME_OFF (seconds)", 1},
        {"TIME_ON (seconds)", 1}};
    EXPECT_EQ(result.NotKept, expected);
    // The county has a column: the one LoTW confirmations fill.
    const QList<QsoRecord> rows = Rows(log.Table());
    // The comma between state and county in the file becomes a hyphen in the column.
    EXPECT_EQ(rows.value(0).State4, "MA-Middlesex");
    EXPECT_EQ(rows.value(0).QSOTime, "18:31");
    // USB is not in the seeded mode table, so the contact keeps SSB, and the submode is counted
    // among the values not kept.
    EXPECT_EQ(rows.value(1).QSOMode, "SSB");
    EXPECT_EQ(result.Errors, QStringList{"<error_NO_CALL:0><APP_X_ONLY:3>abc<EOR>"});

    const QString summary = AdifImportJob::Summary(result, lastErrorFile);
    for (const char* line : {"Records without a call left out: 1", "MY_GRIDSQUARE: 2", "STATION_CALLSIGN: 1",
                             "TIME_ON (seconds): 1", "APP_X_RIG: 1"})
        EXPECT_TRUE(summary.contains(QLatin1StringView(line))) << summary.toStdString();
    QFile list(lastErrorFile);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(list.readAll());
    // The map is ordered by field name, so the list begins with APP_X_RIG and COMMENT.
    EXPECT_TRUE(written.contains("import error list\r\nValues the log has no column for, not kept:\r\n"
                                 "  APP_X_RIG: 1\r\n  COMMENT: 1\r\n"))
        << written.toStdString();
    // TX_PWR is the last name in that order. The version line and <EOH> must come right after it,
    // and only then the listed records.
    EXPECT_TRUE(
        written.contains("  TX_PWR: 1\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n<error_NO_CALL:0><APP_X_ONLY:3>abc"))
        << written.toStdString();
}

TEST_F(AdifImportFixture, ContactsWithoutReportsImportAndEveryCodePageValueIsListed) {
    // Latin-1 text, as a logger of Western Europe writes it.
    const QByteArray text =
        "<EOH>\r\n"
        "<CALL:5>DL1AB<QSO_DATE:8>20240301<TIME_ON:4>1200<BAND:3>20M<MODE:4>MFSK<SUBMODE:3>JS8<NAME:4>"
        "J\xF6rg<EOR>\r\n"
        "<CALL:5>EA7XY<QSO_DATE:8>20240301<TIME_ON:4>1201<BAND:3>20M<MODE:3>PSK<SUBMODE:6>PSK125"
        "<QTH:6>M\xE1laga<EOR>\r\n"
        "<CALL:5>OK1AB<QSO_DATE:8>20240301<TIME_ON:4>1202<BAND:3>20M<MODE:2>CW<EOR>\r\n"
        "<CALL:5>K1ABC<QSO_DATE:8>20240301<TIME_ON:4>1203<BAND:3>20M<RST_SENT:3>599<RST_RCVD:3>599<EOR>\r\n"
        "<CALL:5>K1ABD<QSO_DATE:8>20240301<TIME_ON:4>1204<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<EOR>\r\n";
    // Five records: two with a byte that is not UTF-8, one plain, one without a mode and one
    // without a band. Only the last is refused.
    const QString path = WriteFile("latin1.adi", text);
    AdifImportOptions options;
    // Names the code page for values that are not valid UTF-8; here the byte F6 becomes ö and E1
    // becomes á.
    options.CodePage = "windows-1252";
    const AdifImportResult result = Import(path, options);
    EXPECT_EQ(result.Imported, 4);
    EXPECT_EQ(result.Rejected, 1);
    QStringList marks;
    for (const QString& line : result.Errors)
        marks << line.left(line.indexOf('>') + 1);
    // The first two marks belong to contacts that were imported. Such a line asks for a look at
    // the text and does not mean that the contact is missing.
    EXPECT_EQ(marks, (QStringList{"<error_CODEPAGE:0>", "<error_CODEPAGE:0>", "<error_BAND_or_FREQ:0>"}))
        << result.Errors.join('\n').toStdString();
    EXPECT_TRUE(result.Errors[0].startsWith("<error_CODEPAGE:0>NAME read in windows-1252: <CALL:5>DL1AB"))
        << result.Errors[0].toStdString();
    // The file had NAME with length 4. The list is written in UTF-8, where ö takes two bytes, so
    // the length becomes 5.
    EXPECT_TRUE(result.Errors[0].contains(QString::fromUtf8("<NAME:5>Jörg")));
    EXPECT_TRUE(result.Errors[2].contains("<CALL:5>K1ABD")) << "refused for its missing band";

    const QList<QsoRecord> rows = Rows(log.Table());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].QSOMode, "JS8") << "an unknown mode is kept as written";
    // Reports missing in the file stay empty in the log, and no usual value is put in their place.
    EXPECT_EQ(rows[0].QSOReportRecived, "");
    EXPECT_EQ(rows[0].QSOReportSent, "");
    EXPECT_EQ(rows[0].OMName, QString::fromUtf8("Jörg"));
    EXPECT_EQ(rows[1].QSOMode, "PSK125");
    EXPECT_EQ(rows[1].OMQTH, QString::fromUtf8("Málaga"));
    EXPECT_EQ(rows[2].CallSign, "OK1AB");

    const QString summary = AdifImportJob::Summary(result, lastErrorFile);
    // The message shows the path with the separators of the platform, so the expected path is
    // converted too.
    EXPECT_TRUE(summary.endsWith("The error list is in " + QDir::toNativeSeparators(lastErrorFile)))
        << summary.toStdString();
}

TEST_F(AdifImportFixture, TextsLongerThanTheirColumnsAreCutAndListedNotLost) {
    // The pointer to a member names the column of QsoRecord to look at, which lets one loop check
    // texts from different fields.
    struct Case {
        const char* field;
        const char* value;
        QString QsoRecord::*column;
        const char* stored;
        const char* listed; // the start of its error line; empty when kept whole
    };
    // The cuts fall at 25 characters for QTH, 20 for NAME and 9 for QSL_VIA. They count characters
    // and not bytes, as the Cyrillic name shows. "Hotel Sunrise Beach Club" has 24, and the emoji
    // after it would need places 25 and 26, so the text ends at 24.
    const Case cases[] = {
        {"QTH", "Llanfairpwllgwyngyll, Anglesey", &QsoRecord::OMQTH, "Llanfairpwllgwyngyll, Ang",
         "  K1AB0 2024-05-12 12:00 7.010: QTH \"Llanfairpwllgwyngyll, Anglesey\""},
        {"NAME", "Александр Максимилиан Вольфганг", &QsoRecord::OMName, "Александр Максимилиа",
         "  K1AB1 2024-05-12 12:01 7.010: NAME \"Александр Максимилиан Вольфганг\""},
        {"QSL_VIA", "EA7FTR/QSL", &QsoRecord::QSLManager, "EA7FTR/QS",
         "  K1AB2 2024-05-12 12:02 7.010: QSL_VIA \"EA7FTR/QSL\""},
        // A character of two UTF-16 units at the column's end is left out whole.
        {"QTH", "Hotel Sunrise Beach Club😀 Bar", &QsoRecord::OMQTH, "Hotel Sunrise Beach Club",
         "  K1AB3 2024-05-12 12:03 7.010: QTH \"Hotel Sunrise Beach Club😀 Bar\""},
        // The extended locator fits the log whole.
        {"GRIDSQUARE", "JO31LE12", &QsoRecord::Grid, "JO31LE12", ""},
        {"QTH", "Boston", &QsoRecord::OMQTH, "Boston", ""},
    };
    QByteArray text = "<EOH>\r\n";
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // The length in the tag is the number of UTF-8 bytes, which for the Cyrillic name is
        // nearly twice the number of its characters.
        const QByteArray value = QByteArray(cases[i].value);
        text += QStringLiteral("<CALL:5>K1AB%1<QSO_DATE:8>20240512<TIME_ON:4>12%2<FREQ:4>7.01<MODE:2>CW"
                               "<RST_SENT:3>599<RST_RCVD:3>599")
                    .arg(i)
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .toUtf8() +
                "<" + cases[i].field + ":" + QByteArray::number(value.size()) + ">" + value + "<EOR>\r\n";
    }
    const AdifImportResult result = Import(WriteFile("long.adi", text));
    EXPECT_EQ(result.Imported, qint64(std::size(cases)));
    // A shortened text does not make a contact an error, so all six go in.
    EXPECT_EQ(result.Rejected, 0);
    const QList<QsoRecord> rows = Rows(log.Table());
    ASSERT_EQ(rows.size(), qsizetype(std::size(cases)));
    QStringList listed;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(rows[i].*cases[i].column, QString::fromUtf8(cases[i].stored));
        // Rows that were stored whole have an empty text here and must not appear in CutRecords,
        // which is compared in full after the loop.
        if (*cases[i].listed)
            listed << QString::fromUtf8(cases[i].listed);
    }
    EXPECT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();
    EXPECT_EQ(result.CutRecords, listed);

    // The operator reads the cuts, with the whole values, in the error list.
    const QString errorFile = lastErrorFile;
    // Imported again further down, so its path has to be copied from lastErrorFile, which that
    // import sets anew.
    QFile written(errorFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString list = QString::fromUtf8(written.readAll());
    for (const QString& line : listed)
        EXPECT_TRUE(list.contains(line)) << line.toStdString();
    // The contacts are in the log: the list holds no record of them, so
    // that no import of it, into any log, takes one in a second time.
    OpenSecondLog();
    // The second log is empty, so a contact in the list could not hide as a duplicate: it would be
    // counted and stored.
    const AdifImportResult again = Import(errorFile);
    EXPECT_EQ(again.Imported + again.Duplicates + again.Rejected + again.Skipped, 0);
    EXPECT_EQ(Count(kSecondLog), 0);
}

// A shortened name is still the same person, but a shortened call is another station, so the first
// record is refused while the other two are stored with their texts cut.
TEST_F(AdifImportFixture, ACallTooLongIsListedNeverStoredCutAndOtherCutsAreCountedInTheSummary) {
    // The part common to the three records. Each adds its own call and time, so none is taken for
    // a copy of another.
    const QByteArray contact = "<QSO_DATE:8>20240512<FREQ:4>7.01<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599";
    const QByteArray name33 = "Maximilian Alexander von Habsburg";
    const QByteArray qth43 = "Llanfairpwllgwyngyll, Isle of Anglesey, GB";
    // The call has 29 characters, DL9 and the 26 letters. The name has 33 and the place 42, the
    // lengths given in their tags.
    const QByteArray text = "<EOH>\r\n"
                            "<CALL:29>DL9ABCDEFGHIJKLMNOPQRSTUVWXYZ<TIME_ON:4>1200" +
                            contact + "<EOR>\r\n<CALL:4>K1AB<TIME_ON:4>1201" + contact + "<NAME:33>" +
                            name33 + "<QTH:42>" + qth43 + "<EOR>\r\n<CALL:4>K1AC<TIME_ON:4>1202" + contact +
                            "<NAME:33>" + name33 + "<EOR>\r\n";
    const AdifImportResult result = Import(WriteFile("cuts.adi", text));
    EXPECT_EQ(result.Imported, 2);
    EXPECT_EQ(result.Rejected, 1);
    const QList<QsoRecord> rows = Rows(log.Table());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].CallSign, "K1AB");
    // Cut after 20 characters, and the place below after 25.
    EXPECT_EQ(rows[0].OMName, "Maximilian Alexander");
    EXPECT_EQ(rows[0].OMQTH, "Llanfairpwllgwyngyll, Isl");
    EXPECT_EQ(rows[1].CallSign, "K1AC");
    ASSERT_FALSE(result.Errors.isEmpty());
    EXPECT_TRUE(result.Errors[0].startsWith("<error_CALL:0>")) << result.Errors[0].toStdString();
    // The list shows the call in full, so the operator can still see what the file said.
    EXPECT_TRUE(result.Errors[0].contains("<CALL:29>DL9ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        << result.Errors[0].toStdString();

    const QString summary = AdifImportJob::Summary(result, lastErrorFile);
    // The refused call is counted with the records in error, apart from the cut values below it,
    // which belong to imported contacts.
    EXPECT_TRUE(summary.contains("Records with errors left out: 1")) << summary.toStdString();
    // The name was cut in both imported contacts and the place in one, hence 2 and 1.
    EXPECT_TRUE(summary.contains("Values cut to fit their columns:\n  NAME: 2\n  QTH: 1"))
        << summary.toStdString();
}

TEST_F(AdifImportFixture, FrequenciesUpTo250GHzAreStoredAsThatFrequency) {
    struct Case {
        const char* freq;
        FrequencyFormat format;
        const char* band; // QSOBand as stored
        double digiBand;
    };
    using F = FrequencyFormat;
    // The file gives megahertz. Freqformat5 turns 47088.1 into kilohertz, 47088100.0, but 122250
    // stays in megahertz with three decimals. A fourth and fifth decimal are kept, as in
    // 1296.21555. The band is a number of its own: 1200 for 1296.2 and 14 for 14.07412.
    const Case cases[] = {
        {"1296.200", F::Freqformat1, "1296.200", 1200},
        {"1296.21555", F::Freqformat1, "1296.21555", 1200},
        {"10368.1", F::Freqformat1, "10368.100", 10368},
        {"10368.1", F::Freqformat2, "10368.100", 10368},
        {"24048.2", F::Freqformat1, "24048.200", 24048},
        {"47088.1", F::Freqformat5, "47088100.0", 47088},
        {"122250", F::Freqformat5, "122250.000", 122250},
        {"241000.5", F::Freqformat1, "241000.500", 241000},
        {"241000.5", F::Freqformat3, "241000.500", 241000},
        {"14.07412", F::Freqformat1, "14.074.12", 14},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.freq);
        // Set before the import, whose Format hook reads it.
        format = c.format;
        const QByteArray freq(c.freq);
        // The minute grows with i, so the contacts are not copies. The log is not emptied here.
        const QByteArray text = "<EOH>\r\n<CALL:4>K1AB<QSO_DATE:8>20240512<TIME_ON:4>12" +
                                QByteArray::number(10 + i) + "<FREQ:" + QByteArray::number(freq.size()) +
                                ">" + freq + "<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<EOR>\r\n";
        const AdifImportResult result = Import(WriteFile("freq.adi", text));
        EXPECT_EQ(result.Imported, 1);
        EXPECT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();
        const QList<QsoRecord> rows = Rows(log.Table());
        // One more row after each import; the newest is the last, because the rows come in key
        // order.
        ASSERT_EQ(rows.size(), i + 1);
        EXPECT_EQ(rows.last().QSOBand.toStdString(), c.band);
        EXPECT_EQ(rows.last().DigiBand, c.digiBand);
    }
}

TEST_F(AdifImportFixture, ContactsOnEveryAdifBandAreImportedAndExportedOnTheirBand) {
    // The built-in band table, which has no 60 m and no 630 m rows.
    struct Case {
        const char* fields;
        double digiBand; // 0: left out, with no band
        const char* exported;
    };
    // Bands come with a frequency, without one, in upper or lower case, or as a frequency alone.
    // 0.3 MHz and 11M give no band, so those two contacts must be refused.
    const Case cases[] = {
        {"<BAND:4>630M<FREQ:6>0.4752", 0.472, "<BAND:4>630m"},
        {"<BAND:3>60M", 5, "<BAND:3>60m"},
        {"<BAND:3>60m<FREQ:5>5.357", 5, "<BAND:3>60m"},
        {"<BAND:4>560M", 0.501, "<BAND:4>560m"},
        {"<FREQ:6>0.1365", 0.136, "<BAND:5>2190m"},
        {"<BAND:5>1.25m", 222, "<BAND:5>1.25m"},
        {"<BAND:4>33CM", 902, "<BAND:4>33cm"},
        {"<BAND:3>9CM", 3300, "<BAND:3>9cm"},
        {"<BAND:2>8M", 40, "<BAND:2>8m"},
        {"<BAND:3>1MM", 241000, "<BAND:3>1mm"},
        {"<FREQ:3>0.3", 0, ""},
        {"<BAND:3>11M", 0, ""},
    };
    QByteArray text = "<EOH>\r\n";
    for (int i = 0; i < int(std::size(cases)); ++i)
        text += "<CALL:5>K1AB" + QByteArray::number(i % 10) + "<QSO_DATE:8>20240512<TIME_ON:4>12" +
                QByteArray::number(10 + i) + cases[i].fields +
                "<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<EOR>\r\n";
    // All twelve go in as one file, each at its own minute from 12:10 to 12:21. That minute is
    // later used to find the contact's line in the export.
    const AdifImportResult result = Import(WriteFile("bands.adi", text));
    const auto kept =
        std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return c.digiBand > 0; });
    // Ten of the twelve cases have a band, so ten are imported and two rejected. Both numbers are
    // taken from the table and follow when a case is added.
    EXPECT_EQ(result.Imported, kept);
    EXPECT_EQ(result.Rejected, qint64(std::size(cases)) - kept);
    for (const QString& line : result.Errors)
        EXPECT_TRUE(line.startsWith("<error_BAND_or_FREQ:0>")) << line.toStdString();

    const QString path = dir.filePath("bands-out.adi");
    QString error;
    ASSERT_TRUE(LogAdifExport::ExportLog(logs(), log.Table(), path, progress, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> exported = file.readAll().split('\n');
    const QList<QsoRecord> rows = Rows(log.Table());
    // Counts stored rows separately from the cases, since a refused case has no row.
    qsizetype row = 0;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        // Skipped without moving row on; otherwise the cases after it would be compared with the
        // wrong contact.
        if (c.digiBand == 0)
            continue;
        SCOPED_TRACE(c.fields);
        ASSERT_LT(row, rows.size());
        EXPECT_EQ(rows[row].DigiBand, c.digiBand);
        const QByteArray time = "<TIME_ON:4>12" + QByteArray::number(10 + i);
        // The lines of the exported file are searched for the contact's time, so the check does
        // not depend on their order.
        const auto line = std::find_if(exported.begin(), exported.end(),
                                       [&](const QByteArray& l) { return l.contains(time); });
        ASSERT_NE(line, exported.end());
        // The band goes out in lower case, whatever case the imported file used.
        EXPECT_TRUE(line->contains(c.exported)) << line->toStdString();
        ++row;
    }
}

// The modes are written to a file, the file's text is checked, and the file is imported into a
// second log where each mode must be what it was. After that come single records in the ways other
// programs write them.
TEST_F(AdifImportFixture, ModesGoOutWithTheirSubmodeAndComeBackAsTheyWere) {
    ReferenceStartup(adm()).SeedModeTables(); // the shipped mode table
    struct Case {
        const char* mode;
        const char* written; // MODE and SUBMODE items of the file
    };
    // Where no submode is due, the expected text runs on to "<RST". The report must follow the
    // mode at once, so an added SUBMODE or APP_VORNIK_MODE item would fail the check. Names such
    // as FSK-W100 go out as PSK, with the log's own name in APP_VORNIK_MODE.
    const Case cases[] = {
        {"PSK31", "<MODE:3>PSK<SUBMODE:5>PSK31"},
        {"PSK63", "<MODE:3>PSK<SUBMODE:5>PSK63"},
        {"PSK125", "<MODE:3>PSK<SUBMODE:6>PSK125"},
        {"QPSK31", "<MODE:3>PSK<SUBMODE:6>QPSK31"},
        {"FT4", "<MODE:4>MFSK<SUBMODE:3>FT4"},
        {"JS8", "<MODE:4>MFSK<SUBMODE:3>JS8"},
        {"Q65", "<MODE:4>MFSK<SUBMODE:3>Q65"},
        {"DMR", "<MODE:12>DIGITALVOICE<SUBMODE:3>DMR"},
        {"FT8", "<MODE:3>FT8<RST"},
        {"CW", "<MODE:2>CW<RST"},
        {"SSB", "<MODE:3>SSB<RST"},
        {"JT65", "<MODE:4>JT65<RST"},
        {"OLIVIA", "<MODE:6>OLIVIA<RST"},
        // The digital window's keyboard modes at every speed it offers,
        // the widest names it logs among them.
        {"FSK-W100", "<MODE:3>PSK<APP_VORNIK_MODE:8>FSK-W100"},
        {"FSK-W110", "<MODE:3>PSK<APP_VORNIK_MODE:8>FSK-W110"},
        {"FSK-W125", "<MODE:3>PSK<APP_VORNIK_MODE:8>FSK-W125"},
        {"FSK-W150", "<MODE:3>PSK<APP_VORNIK_MODE:8>FSK-W150"},
        {"FSK-W200", "<MODE:3>PSK<APP_VORNIK_MODE:8>FSK-W200"},
        {"GMSK200", "<MODE:3>PSK<APP_VORNIK_MODE:7>GMSK200"},
        {"FSK16", "<MODE:3>PSK<APP_VORNIK_MODE:5>FSK16"},
    };
    QStringList modes;
    for (const Case& c : cases)
        modes << c.mode;
    const QString path = ExportedModes(modes, "modes.adi");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray exported = file.readAll();
    for (const Case& c : cases)
        EXPECT_TRUE(exported.contains(c.written)) << c.mode;

    // The contacts are still in the first log and would all count as duplicates there, so the file
    // goes into an empty one.
    OpenSecondLog();
    ASSERT_EQ(Import(path).Imported, qint64(std::size(cases)));
    const QList<QsoRecord> back = Rows(kSecondLog);
    ASSERT_EQ(back.size(), qsizetype(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(back[i].QSOMode, cases[i].mode);

    // Files of other programs: ADIF 3 pairs, and the submode alone as older files write it.
    const std::pair<const char*, const char*> others[] = {
        {"<MODE:3>PSK<SUBMODE:5>PSK63", "PSK63"},
        {"<MODE:5>PSK63", "PSK63"},
        {"<MODE:4>MFSK<SUBMODE:3>FT4", "FT4"},
        {"<MODE:3>FT4", "FT4"},
        {"<MODE:3>PSK", "PSK31"}, // the first PSK mode of the table
        // A log whose mode table has SSB and no USB keeps its SSB.
        {"<MODE:3>SSB<SUBMODE:3>USB", "SSB"},
        {"<MODE:3>PSK<APP_VORNIK_MODE:8>FSK-W100", "FSK-W100"},
    };
    for (const auto& [items, mode] : others) {
        SCOPED_TRACE(items);
        // The records differ only in their mode items, so the log is emptied to leave one row to
        // look at.
        logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(kSecondLog));
        const QByteArray record =
            QByteArray("<EOH><CALL:5>K1ABC<QSO_DATE:8>20240512<TIME_ON:4>1200<FREQ:5>14.07") + items +
            "<RST_SENT:3>599<RST_RCVD:3>599<EOR>";
        ASSERT_EQ(Import(WriteFile("other.adi", record)).Imported, 1);
        // If nothing was stored, value(0) gives an empty record, and the comparison fails without
        // a bad access.
        EXPECT_EQ(Rows(kSecondLog).value(0).QSOMode, mode);
    }
}

// Every mode a QSO can be logged in comes back from the program's own ADIF
// file as it went: each mode of the shipped mode table, and each name the
// digital window logs (the family and the speed in baud, RTTY alone).
TEST_F(AdifImportFixture, EveryModeOfTheModeTableAndTheDigitalWindowComesBackAsItWent) {
    ReferenceStartup(adm()).SeedModeTables();
    QStringList modes;
    for (const ModeTable::Entry& entry : ModeTable::AllModes(logs()))
        modes << entry.Mode;
    // Guards against a mode table that was not seeded, with which the test would pass while
    // checking few of the modes.
    ASSERT_GE(modes.size(), 10);
    // Speeds 15.625 to 200 baud: to the nearest whole number, halves to the
    // even one; MFSK's names round up.
    const QStringList tags{"16", "31", "45", "62", "75", "94", "100", "110", "125", "150", "200"};
    // The two lists differ where the rounding does: 62.5 baud gives 62 by the even rule, as in
    // BPSK62, and 63 when rounded up, as in MFSK63.
    const QStringList mfskTags{"16", "32", "46", "63", "75", "94", "100", "110", "125", "150", "200"};
    // Five families at eleven speeds give 55 names, to which the eleven of MFSK and RTTY are
    // added.
    for (const char* family : {"BPSK", "QPSK", "GMSK", "FSK", "FSK-W"})
        for (const QString& tag : tags)
            modes << QString::fromLatin1(family) + tag;
    for (const QString& tag : mfskTags)
        modes << QStringLiteral("MFSK") + tag;
    modes << QStringLiteral("RTTY");
    // The mode table may hold some of these names already. The first of each is kept in its place,
    // so the list still matches the rows by position.
    modes.removeDuplicates();

    const QString path = ExportedModes(modes, "every-mode.adi");
    OpenSecondLog();
    ASSERT_EQ(Import(path).Imported, qint64(modes.size()));
    const QList<QsoRecord> back = Rows(kSecondLog);
    // Stops the test if the numbers differ, since the loop below reads a row for each mode.
    ASSERT_EQ(back.size(), modes.size());
    for (int i = 0; i < modes.size(); ++i)
        EXPECT_EQ(back[i].QSOMode, modes[i]);
}

// The program's own file names the log's call as OPERATOR: taken back into
// the log of that call, it is nothing lost; another station's call is.
TEST_F(AdifImportFixture, TheLogsOwnCallAsOperatorIsNotListedAsLost) {
    // The call the OPERATOR item is compared with.
    adm().CurrentLog.CallSign = "UA3PRB";
    const QByteArray contact = "<CALL:6>DL1ABC<QSO_DATE:8>20240501<TIME_ON:4>12%1<FREQ:6>14.074<MODE:3>FT8<"
                               "RST_SENT:3>-10<RST_RCVD:3>-12";
    struct Case {
        const char* operatorItem;
        QStringList notKept;
    };
    // The second case has the field name and the call in lower case, so the comparison must not
    // depend on case. The third names another station, and its call is counted once.
    const Case cases[] = {
        {"<OPERATOR:6>UA3PRB", {}},
        {"<operator:6>ua3prb", {}},
        {"<OPERATOR:5>R3ABC", {"OPERATOR: 1"}},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].operatorItem);
        // The time is filled into a copy, so the template keeps its %1 for the next round. The
        // contacts come at 12:10, 12:11 and 12:12 and are no copies of each other.
        const QByteArray text = QByteArray("<EOH>\r\n") + cases[i].operatorItem +
                                QByteArray(contact).replace("%1", QByteArray::number(10 + i)) + "<EOR>\r\n";
        const AdifImportResult result = Import(WriteFile("operator.adi", text));
        EXPECT_EQ(result.Imported, 1);
        EXPECT_EQ(result.NotKeptLines(), cases[i].notKept);
        // OPERATOR must appear in the operator's message exactly when the call was counted as not
        // kept.
        EXPECT_EQ(AdifImportJob::Summary(result).contains("OPERATOR"), !cases[i].notKept.isEmpty());
    }
}

// A contact known by its band alone keeps its band and goes out with BAND
// and no FREQ, in the ADIF export and in the LoTW upload file, with the
// band table as start-up leaves it (its 630 m and 60 m rows).
TEST_F(AdifImportFixture, ABandOnlyContactKeepsItsBandAndGoesOutWithoutFreq) {
    // A copy of the whole band table, taken before it is changed. The table is shared by the
    // program, and another test here expects it without the added bands.
    const std::array<TBandRecord, TBandTable::RowCount> rows = ProgramBandTable().Rows();
    // Puts the rows back however the test ends, also when an ASSERT leaves it early. Row counts
    // from 1 while the array counts from 0.
    const auto restore = qScopeGuard([&rows] {
        for (int row = 1; row <= TBandTable::RowCount; ++row)
            ProgramBandTable().Row(row) = rows[row - 1];
    });
    // Comes after the guard, so that the guard's copy is of the table without the added rows.
    ProgramBandTable().AddLackingBands();
    struct Case {
        const char* band;
        double digiBand;
        const char* bandName; // of the stored frequency text
        const char* exported;
    };
    const Case cases[] = {
        {"630M", 0.472, "630M", "<BAND:4>630m"}, {"60M", 5, "60M", "<BAND:3>60m"},
        {"40M", 7, "40M", "<BAND:3>40m"},        {"17M", 18, "17M", "<BAND:3>17m"},
        {"10M", 28, "10M", "<BAND:3>10m"},       {"2M", 144, "2M", "<BAND:2>2m"},
    };
    // The stored frequency text depends on the format, so the whole way is gone through with two
    // of them: no FREQ may appear with either.
    for (const FrequencyFormat shown : {FrequencyFormat::Freqformat1, FrequencyFormat::Freqformat4}) {
        SCOPED_TRACE(int(shown));
        format = shown;
        // The second round imports the same six contacts, which would otherwise be left out as
        // duplicates.
        logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(log.Table()));
        QByteArray text = "<EOH>\r\n";
        for (int i = 0; i < int(std::size(cases)); ++i)
            text += "<CALL:5>K1AB" + QByteArray::number(i) + "<QSO_DATE:8>20240512<TIME_ON:4>12" +
                    QByteArray::number(10 + i) + "<BAND:" + QByteArray::number(qstrlen(cases[i].band)) + ">" +
                    cases[i].band + "<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<EOR>\r\n";
        ASSERT_EQ(Import(WriteFile("band-only.adi", text)).Imported, qint64(std::size(cases)));
        const QList<QsoRecord> stored = Rows(log.Table());
        ASSERT_EQ(stored.size(), qsizetype(std::size(cases)));

        const QString path = dir.filePath("band-only-out.adi");
        QString error;
        ASSERT_TRUE(LogAdifExport::ExportLog(logs(), log.Table(), path, progress, &error))
            << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> exported = file.readAll().split('\n');
        QList<LotwUploadFile::Contact> contacts;
        for (int i = 0; i < int(std::size(cases)); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.band);
            EXPECT_EQ(stored[i].DigiBand, c.digiBand);
            // The text stored as the frequency must still lead back to the band the file named, in
            // both formats.
            EXPECT_EQ(FrequencyToBandName(stored[i].QSOBand), c.bandName) << stored[i].QSOBand.toStdString();
            const QByteArray time = "<TIME_ON:4>12" + QByteArray::number(10 + i);
            const auto line = std::find_if(exported.begin(), exported.end(),
                                           [&](const QByteArray& l) { return l.contains(time); });
            ASSERT_NE(line, exported.end());
            EXPECT_TRUE(line->contains(c.exported)) << line->toStdString();
            // The file gave no frequency, so the export must not claim one, even though the log's
            // frequency column is filled.
            EXPECT_FALSE(line->contains("<FREQ")) << line->toStdString();
            // The upload contact is built from the stored row and carries DigiBand besides the
            // frequency text.
            contacts << LotwUploadFile::Contact{i,
                                                stored[i].CallSign,
                                                stored[i].QSODate,
                                                stored[i].QSOTime,
                                                stored[i].QSOBand,
                                                stored[i].QSOMode,
                                                {},
                                                stored[i].DigiBand};
        }
        const QByteArray upload =
            LotwUploadFile::Text(contacts, {}, QDateTime(QDate(2024, 5, 13), QTime(8, 0)), "1");
        // The upload file writes the band in upper case, 630M, where the ADIF export has 630m.
        for (const Case& c : cases)
            EXPECT_TRUE(
                upload.contains(QByteArray("<BAND:") + QByteArray::number(qstrlen(c.band)) + ">" + c.band))
                << c.band;
        // One search covers the whole file, so a single FREQ item in any of the six contacts fails
        // it.
        EXPECT_FALSE(upload.contains("<FREQ")) << upload.constData();
    }
}

TEST_F(AdifImportFixture, ExportedLogImportsBackWithEveryFieldEqual) {
    // The second log is made at the start but becomes the current one only after the export,
    // because the first import still goes to the first log.
    adm().LogWorkQuery().Exec(
        "INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) VALUES ('Copy', :t, 'UA3AAA', 'Main')",
        {{"t", kSecondLog}});
    adm().CreateLogTable(kSecondLog, "Main");

    QList<QsoRecord> contacts;
    // Every QSL state, and notes on one line and on several.
    const char* sentStates[] = {"T", "Q", "P", "N", "F"};
    // The notes hold angle brackets and line breaks. They survive only if the reader takes a value
    // by its length and does not stop at the next bracket or line end.
    const QString notes[] = {QString::fromUtf8("tnx 'fer' QSO & 73 <Юра>"),
                             QString::fromUtf8("первая строка\r\nsecond line"), "one\ntwo\n\nfour"};
    // The remainders spread the states over ten contacts: by 5 for the sent QSL, by 3 for the
    // received one and the notes, by 2 for the LoTW confirmation. So each sent state occurs twice,
    // in different company.
    for (int i = 0; i < 10; ++i) {
        QsoRecord qso;
        qso.CallSign = i % 2 ? "UA3ABC" : "DL1ABC/P";
        qso.QSODate = QDate(2024, 5, 1 + i);
        qso.QSOTime = QStringLiteral("12:%1").arg(i, 2, 10, QLatin1Char('0'));
        qso.QSOBand = i % 2 ? "7.012" : "14.074";
        qso.QSOMode = i % 2 ? "CW" : "FT8";
        qso.QSOReportSent = i % 2 ? "599" : "-10";
        qso.QSOReportRecived = i % 2 ? "579" : "-07";
        qso.OMName = i % 2 ? QString::fromUtf8("Пётр") : "O'Brien";
        qso.OMQTH = i % 2 ? QString::fromUtf8("Москва") : "Köln";
        qso.State = "MO";
        qso.Grid = "KO85UR";
        qso.IOTA = "EU-038";
        qso.QSLManager = "EA7FTR";
        qso.QSLSentAdv = sentStates[i % 5];
        // Only the state T has a date here, in contacts 0 and 5; the other four states go out and
        // come back without one.
        qso.QSLSentDate = i % 5 == 0 ? QDate(2024, 6, 1) : QDate();
        qso.QSLRec = i % 3 == 0;
        qso.QSLRecDate = qso.QSLRec ? QDate(2024, 7, 1) : QDate();
        qso.QSOAddInfo = notes[i % 3];
        qso.LoTWRec = i % 2 == 0;
        qso.LoTWRecDate = qso.LoTWRec ? QDate(2024, 8, 2) : QDate();
        qso.LoTWSent = i % 3 == 1;
        qso.QSLReceQSLcc = i % 4 == 1;
        qso.QSLInfo = "via bureau";
        qso.PROP_MODE = "SAT";
        qso.SAT_NAME = "AO-7";
        qso.SAT_MODE = "U/V";
        qso.QSL_RCVD_VIA = "B";
        qso.QSL_SENT_VIA = "E";
        qso.ValidDX = true;
        contacts << qso;
    }
    {
        LogTableWriter writer(logs(), log.Table());
        // The ten rows are written as one unit and stored by the Commit; without it they would be
        // undone when the block ends.
        SqlTransaction transaction(logs());
        writer.InsertMany(contacts);
        transaction.Commit();
    }
    // The country columns as the import computes them.
    const AdifImportResult computed = Import(WriteFile("empty.adi", "<EOH>"));
    (void)computed;
    const QString path = dir.filePath("export.adi");
    QString error;
    ASSERT_TRUE(LogAdifExport::ExportLog(logs(), log.Table(), path, progress, &error)) << error.toStdString();

    // From here Import writes to the empty copy, where the exported contacts meet nothing.
    adm().CurrentLog.LogFileName = kSecondLog;
    const AdifImportResult result = Import(path);
    EXPECT_EQ(result.Imported, contacts.size());
    EXPECT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();

    const QList<QsoRecord> before = Rows(log.Table());
    const QList<QsoRecord> after = Rows(kSecondLog);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        QsoRecord expected = before[i];
        QsoRecord actual = after[i];
        // The key belongs to the table and not to the contact, so it is set equal on both sides
        // before comparing.
        expected.UnUsedIndex = actual.UnUsedIndex = 0;
        // Country columns come from the reference tables on import.
        for (QsoRecord* row : {&expected, &actual}) {
            row->MainPrefix.clear();
            row->DXCCPrefix.clear();
            row->Continent.clear();
            row->CQZone.clear();
            row->ITUZone.clear();
            row->DXCC.clear();
        }
        // These columns are compared one by one first, so a failure names the column; the
        // comparison of the whole record after them covers the rest.
        EXPECT_EQ(actual.CallSign, expected.CallSign);
        EXPECT_EQ(actual.QSLSentAdv, expected.QSLSentAdv);
        EXPECT_EQ(actual.OMName, expected.OMName);
        EXPECT_EQ(actual.QSOAddInfo, expected.QSOAddInfo);
        EXPECT_EQ(actual.QSOBand, expected.QSOBand);
        EXPECT_EQ(actual, expected);
    }
}

// The hooks play the operator's part: one fills in the window, one starts the job, one takes the
// message. Three jobs share the storage: the first imports, the second finds the kept choices and
// is cancelled, the third has no log to import into.
TEST_F(AdifImportFixture, TheImportWindowTakesTheFileAndItsChoices) {
    const QString path = WriteFile("window.adi", Records(2));
    int shown = 0;
    QString message;
    AdifImportHooks hooks = Hooks();
    hooks.RunDialog = [&](TfmImportADIF& dialog) {
        ++shown;
        EXPECT_EQ(dialog.windowTitle(), "Import from ADIF-format");
        // The window opens with the country taken from the call and TIME_OFF as the time, which
        // are the defaults on an empty storage.
        EXPECT_TRUE(dialog.ConputeDXCCfromCallsign.isChecked());
        EXPECT_TRUE(dialog.TimeOff.isChecked());
        dialog.SetFileName(path);
        dialog.cbRemoveDuplicates.setChecked(false);
        // Choices that differ from the window's first state, so that finding them the next time
        // proves they were kept.
        dialog.TimeOn.setChecked(true);
        dialog.Comment.setPlainText("imported");
        dialog.accept();
        return true;
    };
    hooks.ShowMessage = [&](const QString& text) { message = text; };
    int job = 0;
    // The hooks have to exist before the job that uses them, so RunJob reaches the job through
    // this pointer. It must be set before the click.
    AdifImportJob* running = nullptr;
    // The import runs at once on this thread, so its result is ready when the click returns.
    hooks.RunJob = [&](int number) {
        job = number;
        running->ImportAdifFile();
    };
    AdifImportJob import(adm(), storage, hooks);
    running = &import;
    import.ImportFromAdif1Click(nullptr);
    EXPECT_EQ(job, 5);
    EXPECT_EQ(message, "Imported QSOs: 2");
    const QList<QsoRecord> rows = Rows(log.Table());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].QSOAddInfo, "imported");

    // The file and two choices are kept for the next time.
    hooks.RunDialog = [&](TfmImportADIF& dialog) {
        ++shown;
        // The new job gets the file and the choices from the shared storage. The comment is not
        // kept and is empty again.
        EXPECT_EQ(dialog.FileName(), path);
        EXPECT_FALSE(dialog.cbRemoveDuplicates.isChecked());
        EXPECT_TRUE(dialog.TimeOn.isChecked());
        EXPECT_TRUE(dialog.Comment.toPlainText().isEmpty());
        return false;
    };
    AdifImportJob again(adm(), storage, hooks);
    // Points to the new job, so that a job started after all would not run the first one again.
    running = &again;
    job = 0;
    again.ImportFromAdif1Click(nullptr);
    // The window was shown again, but the false it returned means Cancel, so job stays at the 0
    // set before the click.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(job, 0) << "Cancel imports nothing";

    // No open log: the log selector drops down instead.
    adm().CurrentLog.LogFileName.clear();
    int dropped = 0;
    // Set before the third job is made, which gets its hooks in the constructor.
    hooks.DropDownLogSelector = [&] { ++dropped; };
    AdifImportJob noLog(adm(), storage, hooks);
    noLog.ImportFromAdif1Click(nullptr);
    EXPECT_EQ(dropped, 1);
    // Still 2, so without an open log the window does not come up at all.
    EXPECT_EQ(shown, 2);
}

namespace {

// A file where order matters: copies of earlier records (some a few hundred
// records back, across the chunks a worker takes), records with errors
// between good ones, records without a call, a broken tag, a map failure on a
// record that is still imported, a call without country and a cut last record.
QByteArray OrderedFixture() {
    QByteArray text = "mixed <BAD> log\r\n<EOH>\r\n";
    const char* calls[] = {"DL1AB", "UA3XYZ", "JA1ZZ", "Q1ABC", "K1ABC/P", "ua9abc", "VK2DEF"};
    for (int i = 0; i < 1500; ++i) {
        // Every 7th record repeats one from 5 back, every 50th one from 300 back.
        const int n = i % 50 == 49 ? i - 300 : i % 7 == 6 ? i - 5 : i;
        // Call, date, time and mode all follow from this number, which makes a repeat a true copy:
        // record 6 is built from 1. Near the start 300 back would be negative, 49 - 300 = -251, so
        // it is held at 0 and repeats the first record.
        const int at = std::max(n, 0);
        QString record = QStringLiteral("<CALL:%1>%2<QSO_DATE:8>%3<TIME_ON:4>%4")
                             .arg(qstrlen(calls[at % 7]))
                             .arg(QLatin1String(calls[at % 7]))
                             .arg(QDate(2024, 1, 1).addDays(at / 1440).toString("yyyyMMdd"))
                             .arg(QStringLiteral("%1%2")
                                      .arg(at / 60 % 24, 2, 10, QLatin1Char('0'))
                                      .arg(at % 60, 2, 10, QLatin1Char('0')));
        // Every 131st record has no frequency and no band, so it is refused. These gaps go by i
        // and not by the repeated number, so a copy may lack something its original has.
        if (i % 131 != 130)
            record += "<FREQ:6>14.025";
        // The mode goes by the repeated number, so a copy has the mode of its original; otherwise
        // it would count as a contact of its own.
        record += at % 3 ? "<MODE:2>CW" : "<MODE:3>ZZZ";
        if (i % 11 != 10)
            record += "<RST_SENT:3>599<RST_RCVD:3>579";
        // A zone that is no number: the field is listed as an error, but the contact stays in.
        if (i % 173 == 172)
            record += "<CQZ:2>xx";
        // A length that is no number makes this tag unreadable for the reader.
        if (i % 251 == 250)
            record += "<NAME:x>Ivan";
        // Replaces the whole record built so far, so no call and no other field is left of it.
        if (i % 211 == 210)
            record = "<COMMENT:7>no call";
        text += record.toLatin1() + "<EOR>\r\n";
    }
    // The last record has no <EOR>, so the end of the file cuts it off.
    return text + "<CALL:5>DL9XX<QSO_DATE:8>20240301";
}

} // namespace

// Worker threads decode, map and look up countries ahead of the writer; the
// log, the counts and the error list come out as from one thread.
TEST_F(AdifImportFixture, ThreadsImportExactlyAsOneThread) {
    adm().LogWorkQuery().Exec(
        "INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) VALUES ('Copy', :t, 'UA3AAA', 'Main')",
        {{"t", kSecondLog}});
    adm().CreateLogTable(kSecondLog, "Main");
    const QString path = WriteFile("ordered.adi", OrderedFixture());
    // The first records of the same file, logged before.
    const QString early = WriteFile("early.adi", OrderedFixture().split('\n').mid(0, 42).join('\n') + "\n");

    // Sets up the import class itself, as the job has no way here to choose the number of workers.
    // The column map, the duplicate check and the writer are new for each run, so nothing
    // remembered passes from one run to the next.
    const auto run = [&](const QString& table, const QString& file, int workers, bool removeDuplicates,
                         bool lookupOnWorkers = false) {
        AdifColumnMapSettings settings;
        settings.Format = FrequencyFormat::Freqformat3;
        settings.Modes = ModeTable::AllModes(logs());
        settings.DefaultQslInfo = "via bureau";
        AdifColumnMap map(settings);
        LogTableWriter writer(logs(), table);
        QsoDuplicateCheck duplicates(logs(), table);
        NullProgress silent;
        bool abort = false;
        AdifImport adifImport(logs(), writer, duplicates, map, silent, abort);
        // Countries are found either through the one cached look-up of the hooks or through
        // finders made for the workers. The result must not depend on which is used.
        if (lookupOnWorkers)
            adifImport.SetTerritoryMaker(TerritoryLookupCache::CachedFinders({}));
        else
            adifImport.SetTerritory(Hooks().Territory);
        adifImport.SetMaritimeMobile(&TerritoryFinder::IsMaritimeMobile);
        adifImport.SetWorkers(workers);
        QFile device(file);
        EXPECT_TRUE(device.open(QIODevice::ReadOnly));
        AdifImportOptions options;
        options.RemoveDuplicates = removeDuplicates;
        return adifImport.Run(device, options);
    };

    // One to three workers, with copies removed and kept, and with both ways of finding the
    // country.
    const struct {
        int workers;
        bool removeDuplicates;
        bool lookupOnWorkers;
    } cases[] = {{1, true, false}, {3, true, false}, {2, false, false}, {2, true, true}, {3, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, duplicates removed: " << c.removeDuplicates
                                        << ", countries looked up by the workers: " << c.lookupOnWorkers);
        for (const QString& table : {log.Table(), kSecondLog}) {
            // Both logs must start alike: emptied, then filled with the first 40 records of the
            // file, since two of the 42 lines taken are its header.
            logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
            // Rows logged before the import meet their copies in the file.
            run(table, early, 0, true);
        }
        // The run with 0 workers is the measure for the other. Only the second run gets the case's
        // worker count and way of look-up.
        const AdifImportResult one = run(log.Table(), path, 0, c.removeDuplicates);
        const AdifImportResult many = run(kSecondLog, path, c.workers, c.removeDuplicates, c.lookupOnWorkers);
        // The lower bounds make sure the file really gives contacts, copies, refused and skipped
        // records; two empty results would also be equal.
        EXPECT_GT(one.Imported, 1000);
        // With copies kept, only those of the 40 contacts logged beforehand are counted, so the
        // bound falls from 150 to 0.
        EXPECT_GT(one.Duplicates, c.removeDuplicates ? 150 : 0);
        EXPECT_GT(one.Rejected, 8) << "records without a band";
        EXPECT_GT(one.Skipped, 5);
        EXPECT_FALSE(one.Cancelled);
        EXPECT_EQ(many.Imported, one.Imported);
        EXPECT_EQ(many.Duplicates, one.Duplicates);
        EXPECT_EQ(many.Rejected, one.Rejected);
        EXPECT_EQ(many.Skipped, one.Skipped);
        // Compared as a list, so the order of the errors must be that of the file, even if a later
        // chunk was ready first.
        EXPECT_EQ(many.Errors, one.Errors);
        // Each kind of error must occur at least once, or the comparison above would say nothing
        // about it.
        for (const char* mark :
             {"<error_FILE:0>", "<error_BAND_or_FREQ:0>", "<error_CQZ:0>", "<error_CALLSIGN:0>"})
            EXPECT_FALSE(one.Errors.filter(QLatin1String(mark)).isEmpty()) << mark;
        const QList<QsoRecord> expected = Rows(log.Table());
        const QList<QsoRecord> actual = Rows(kSecondLog);
        ASSERT_EQ(actual.size(), expected.size());
        // Stops at the first row that differs; with more than a thousand rows one displaced
        // contact would otherwise report all that follow.
        for (int i = 0; i < expected.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "row " << i << " " << expected[i].CallSign.toStdString();
    }
}
