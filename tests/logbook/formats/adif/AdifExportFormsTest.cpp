// The exported ADIF files: the three record forms and their field order, the
// file headers and names, date ranges, selections, a stop half-way, and the
// logs of outside programs with their backups. Contacts go through a real log
// file and come back through this program's ADIF reader.
#include "AdifLogFixture.h"
#include "TestEnvironment.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "core/adif/AdifReader.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "logbook/formats/adif/AdifWriter.h"
#include "logbook/formats/adif/LogAdifExport.h"
#include "logbook/formats/adif/ProgramAdifExport.h"
#include "platform/DataFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A contact with every exported column filled.
QsoRecord FullContact() {
    // Several values are chosen for what the export does to them: the frequency loses its last
    // zero, the mode splits into mode and submode, the Cyrillic names take more bytes than
    // letters, and the note has two lines.
    QsoRecord qso;
    qso.CallSign = "UA3AAA";
    qso.QSODate = QDate(2024, 5, 12);
    qso.QSOTime = "18:30";
    qso.QSOBand = "14.0740";
    qso.QSOMode = "BPSK31";
    qso.QSOReportSent = "599";
    qso.QSOReportRecived = "579";
    qso.OMName = QString::fromUtf8("Пётр");
    qso.OMQTH = QString::fromUtf8("Москва");
    qso.State = "MO";
    qso.Grid = "KO85";
    qso.IOTA = "EU-001";
    qso.QSLManager = "W1AW";
    // "Q" is the state that writes both QSL_STATUS and QSL_SENT. "T" writes only the second, "P"
    // and "N" only the first, so another value here would drop a tag from the full list.
    qso.QSLSentAdv = "Q";
    qso.QSLSentDate = QDate(2024, 6, 1);
    qso.QSLRec = true;
    qso.QSLRecDate = QDate(2024, 7, 2);
    qso.MainPrefix = "UA3";
    qso.DXCCPrefix = "UA";
    qso.QSOAddInfo = "line one\r\nline two";
    qso.Marker = 1;
    qso.DigiBand = 14;
    qso.Continent = "EU";
    qso.QSLReceQSLcc = true;
    qso.LoTWRec = true;
    qso.LoTWRecDate = QDate(2024, 8, 3);
    qso.LoTWSent = true;
    qso.QSLInfo = "TNX";
    qso.State1 = "S1";
    qso.State2 = "S2";
    qso.State3 = "S3";
    qso.State4 = "S4";
    qso.CQZone = "16";
    qso.ITUZone = "29";
    qso.AwardsEx = "RDA:MO-01\r\nWW:KO85";
    // Written only when false; a contact that counts would leave the ValidDX tag out of the full
    // form.
    qso.ValidDX = false;
    qso.SAT_NAME = "AO-7";
    qso.SAT_MODE = "A";
    qso.PROP_MODE = "SAT";
    qso.DXCC = "54";
    qso.QSL_RCVD_VIA = "B";
    qso.QSL_SENT_VIA = "D";
    qso.NoCalcDXCC = true;
    // Never exported.
    qso.ShortNote = "line one line two";
    qso.WPX = "UA3";
    qso.USERS = "L";
    return qso;
}

// Returns the records without a file header, as the writer's Start is not called. A Record or End
// that returns false fails the test but does not stop it, so the caller still gets the bytes
// written so far.
QByteArray Written(const QList<QsoRecord>& contacts, const AdifRecordStyle& style) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AdifWriter writer(buffer);
    writer.SetStyle(style);
    for (const QsoRecord& qso : contacts)
        EXPECT_TRUE(writer.Record(qso));
    EXPECT_TRUE(writer.End());
    return buffer.data();
}

// Finds the tags by pattern instead of through the reader, so their spelling and order are seen
// just as written. The colon is required, which leaves out <EOR>, a tag without a length. A value
// that itself held text like "<X:" would be counted as a tag.
QStringList TagsOf(const QString& line) {
    QStringList tags;
    static const QRegularExpression tag(QStringLiteral("<([A-Za-z_0-9]+):"));
    for (const QRegularExpressionMatch& match : tag.globalMatch(line))
        tags << match.captured(1);
    return tags;
}

// Reads an open device to its end. The header is taken between Start and the first Next, and only
// if the caller wants it.
QList<AdifRecord> ReadBack(QIODevice& device, AdifHeader* header = nullptr) {
    AdifReader reader;
    reader.Start(device);
    if (header)
        *header = reader.Header();
    QList<AdifRecord> records;
    // One record serves every round; the list takes a copy of it each time.
    AdifRecord record;
    while (reader.Next(record))
        records << record;
    return records;
}

QList<AdifRecord> ReadBackFile(const QString& path, AdifHeader* header = nullptr) {
    QFile file(path);
    // EXPECT and not ASSERT: ASSERT leaves the function by a plain return, which does not compile
    // where a value is returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return ReadBack(file, header);
}

// A missing file reads as empty, so comparing two paths proves something only when one of them is
// known to have content.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the stop flag once the export has reported a given position.
class StoppingProgress : public ProgressSink {
public:
    // The flag is held by reference and must outlive this object.
    StoppingProgress(bool& flag, int at) : flag_(flag), at_(at) {}
    bool Progress(int, int position) override {
        // Also true past the given position, so reports that skip the exact number still set the
        // flag.
        if (position >= at_)
            flag_ = true;
        // Goes on returning true after the flag is set, so it is the flag and not this result that
        // stops the export.
        return true;
    }
    void SetCaption(const QString&) override {}

private:
    bool& flag_;
    int at_;
};

} // namespace

TEST(AdifExportForms, EachFormWritesItsFieldsInTheOrderOfTheLogsColumns) {
    // These eight open every form, in this order.
    const QStringList contactTags = {"OPERATOR", "CALL", "QSO_DATE", "TIME_ON",
                                     "FREQ",     "MODE", "RST_SENT", "RST_RCVD"};
    // BPSK31, PSK31 in ADIF's names, keeps its submode and its own name
    // where forms write one.
    QStringList withSubmode = contactTags;
    // MODE has index 5, so SUBMODE lands at 6 and APP_VORNIK_MODE at 7, both before RST_SENT. The
    // second insert looks for SUBMODE and must come second: without it indexOf gives -1, and the
    // tag would go to the front of the list.
    withSubmode.insert(withSubmode.indexOf("MODE") + 1, "SUBMODE");
    withSubmode.insert(withSubmode.indexOf("SUBMODE") + 1, "APP_VORNIK_MODE");
    const QStringList full =
        withSubmode +
        QStringList{"NAME",          "QTH",           "STATE",     "GRIDSQUARE",    "IOTA",
                    "QSL_VIA",       "QSL_STATUS",    "QSL_SENT",  "QSLSDATE",      "QSL_RCVD",
                    "QSLRDATE",      "PFX",           "DXCC_PREF", "COMMENT",       "NOTES",
                    "MARKER",        "BAND",          "CONT",      "EQSL_QSL_RCVD", "LOTW_QSL_RCVD",
                    "LOTW_QSLRDATE", "LOTW_QSL_SENT", "QSLMSG",    "STATE1",        "STATE2",
                    "STATE3",        "STATE4",        "CQZ",       "ITUZ",          "AwardsEx",
                    "ValidDX",       "SAT_NAME",      "SAT_MODE",  "PROP_MODE",     "DXCC",
                    "QSL_RCVD_VIA",  "QSL_SENT_VIA",  "NoCalcDXCC"};
    const QStringList brief = withSubmode + QStringList{"BAND", "QSLMSG", "PROP_MODE"};
    // Built on the plain list, because an upload puts "PSK31" into MODE itself and has neither a
    // submode nor the program's own mode field.
    const QStringList upload = contactTags + QStringList{"BAND", "QSLMSG", "PROP_MODE"};
    const struct {
        AdifRecordForm form;
        QStringList tags;
        const char* mode;
    } cases[] = {
        // The mode table names BPSK31 "PSK" in ADIF; uploads take "PSK31" without it.
        {AdifRecordForm::Full, full, "PSK"},
        {AdifRecordForm::Short, brief, "PSK"},
        {AdifRecordForm::Upload, upload, "PSK31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.form));
        AdifRecordStyle style;
        style.Form = c.form;
        // The blanks are there to be trimmed; the record must read back as DL1AAA.
        style.Operator = " DL1AAA ";
        // The log's mode on the left, its ADIF name on the right. "PSK" is only the group, so the
        // exact mode has to come from the submode beside it.
        style.AdifModes = {{"BPSK31", "PSK"}, {"SSTV", ""}};
        const QString line = QString::fromUtf8(Written({FullContact()}, style));
        EXPECT_EQ(TagsOf(line), c.tags) << line.toStdString();
        QBuffer buffer;
        // Back to UTF-8, because the lengths in the tags count bytes. QBuffer takes new data only
        // while it is closed, so this comes before open.
        buffer.setData(line.toUtf8());
        buffer.open(QIODevice::ReadOnly);
        const QList<AdifRecord> records = ReadBack(buffer);
        // The first record is used right below, so a wrong count has to end the test here.
        ASSERT_EQ(records.size(), 1);
        const AdifRecord& r = records.first();
        EXPECT_EQ(r.Value(u"OPERATOR"), "DL1AAA");
        EXPECT_EQ(r.Value(u"MODE"), c.mode);
        // The log's text is 14.0740; the last zero is not written.
        EXPECT_EQ(r.Value(u"FREQ"), "14.074");
        EXPECT_EQ(r.Value(u"BAND"), "20m");
        EXPECT_TRUE(line.endsWith("<EOR>\r\n"));
        // One line per record; only a note of several lines keeps its own line break.
        EXPECT_EQ(line.count('\n'), c.form == AdifRecordForm::Full ? 2 : 1) << "one line per record";
        // The names, notes and QSL columns checked below are written by the full form alone.
        if (c.form != AdifRecordForm::Full)
            continue;
        const std::pair<const char16_t*, QString> values[] = {
            {u"NAME", QString::fromUtf8("Пётр")},
            {u"QTH", QString::fromUtf8("Москва")},
            {u"COMMENT", "line one  line two"},
            {u"NOTES", "line one\r\nline two"},
            {u"QSL_STATUS", "Q"},
            {u"QSL_SENT", "Q"},
            {u"QSLSDATE", "20240601"},
            {u"QSL_RCVD", "Y"},
            {u"QSLRDATE", "20240702"},
            {u"PFX", "UA3"},
            {u"MARKER", "Y"},
            {u"EQSL_QSL_RCVD", "Y"},
            {u"LOTW_QSLRDATE", "20240803"},
            {u"AwardsEx", "RDA:MO-01|WW:KO85"},
            {u"ValidDX", "N"},
            {u"NoCalcDXCC", "Y"},
        };
        for (const auto& [name, value] : values)
            EXPECT_EQ(r.Value(name), value) << QString::fromUtf16(name).toStdString();
        // Six letters of two bytes each make the length 12.
        EXPECT_TRUE(line.contains(QString::fromUtf8("<QTH:12>Москва"))) << "lengths count UTF-8 bytes";
    }
}

// Compares the whole text of a record that has only a call, date, time and mode besides the values
// under test. There is no frequency and no report, so a tag written for an empty column would show
// at once.
TEST(AdifExportForms, QslStatesFlagsAndModesAsWritten) {
    const struct {
        const char* sentAdv;
        bool validDx;
        const char* mode;
        const char* expected; // the fields after the mode, up to the end of the record
    } cases[] = {
        {"T", true, "CW", "<QSL_SENT:1>Y"},
        {"Q", true, "CW", "<QSL_STATUS:1>Q<QSL_SENT:1>Q"},
        {"P", true, "CW", "<QSL_STATUS:1>P"},
        {"N", true, "CW", "<QSL_STATUS:1>N"},
        {"F", true, "CW", ""},
        {"", true, "CW", ""},
        // Only a contact that does not count for DXCC says so.
        {"F", false, "CW", "<ValidDX:1>N"},
        // A mode whose ADIF name is blank in the mode table keeps its own name.
        {"F", true, "SSTV", ""},
        {"F", true, " FT8 ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sentAdv) + "/" + c.mode);
        QsoRecord qso;
        // The blank inside the call is dropped, so the length expected below is 4 and not 5.
        qso.CallSign = "K 1AB";
        qso.QSODate = QDate(2024, 1, 2);
        qso.QSOTime = "12:34";
        qso.QSOMode = c.mode;
        qso.QSLSentAdv = c.sentAdv;
        qso.ValidDX = c.validDx;
        AdifRecordStyle style;
        // An empty operator still gets its tag, with length 0.
        style.Operator = "";
        style.AdifModes = {{"SSTV", ""}};
        // The expected length is that of the trimmed name: " FT8 " is written as <MODE:3>FT8.
        const QString mode = QString::fromLatin1(c.mode).trimmed();
        // The first arg puts in the length. The second fills the mode and the remaining fields in
        // one pass, so text put in for one mark is not searched for the next.
        EXPECT_EQ(QString::fromUtf8(Written({qso}, style)),
                  QStringLiteral(
                      "<OPERATOR:0><CALL:4>K1AB<QSO_DATE:8>20240102<TIME_ON:4>1234<MODE:%1>%2%3<EOR>\r\n")
                      .arg(mode.size())
                      .arg(mode, QString::fromLatin1(c.expected)));
    }
    // The operator and a flag alone are no contact.
    QsoRecord empty;
    AdifRecordStyle style;
    style.Operator = "DL1AAA";
    // Written also expects Record to return true here: a contact that is passed over is not an
    // error.
    EXPECT_TRUE(Written({empty}, style).isEmpty());
}

TEST(AdifExportForms, FileNamesAndHeaders) {
    const QDate today(2024, 3, 3);
    // Without an end date the range runs to today, and without either date the name starts with
    // "all" and today's date. A slash in the log's name becomes an underscore, since it would
    // otherwise be taken for a folder.
    const struct {
        QDate from;
        QDate to;
        const char* log;
        const char* name;
    } ranges[] = {
        {QDate(2024, 1, 1), QDate(2024, 2, 1), "Home", "From_20240101_to_20240201_Home.adi"},
        {QDate(2024, 1, 1), QDate(), "Home", "From_20240101_to_20240303_Home.adi"},
        {QDate(), QDate(), "Home", "all_20240303_Home.adi"},
        {QDate(), QDate(), "UA/DL1AAA", "all_20240303_UA_DL1AAA.adi"},
    };
    for (const auto& r : ranges)
        EXPECT_EQ(LogAdifExport::RangeFileName(r.from, r.to, today, r.log), r.name);
    const QDateTime at(today, QTime(14, 5, 9));
    // The time 14:05:09 appears as 1405 here and as 140509 in the name for a selection, so two
    // automatic exports of a log within one minute get the same name.
    EXPECT_EQ(LogAdifExport::AutoFileName(at, "Home"), "all_auto_20240303_1405_Home.adi");
    EXPECT_EQ(LogAdifExport::SelectedFileName(at, "a/b"), "Selected_20240303140509_a_b.adi");

    for (const AdifFileHeader form : {AdifFileHeader::Range, AdifFileHeader::Selected}) {
        SCOPED_TRACE(int(form));
        // The blanks around the version must be gone from the header, where 3.1.7 is written with
        // length 5.
        const LogAdifExport::HeaderText header = LogAdifExport::Header(form, " 3.1.7 ", at);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        AdifWriter writer(buffer);
        ASSERT_TRUE(writer.Start(header.Lines, header.Fields));
        // No record comes between Start and End, so the text is the header alone and its last line
        // can be checked.
        ASSERT_TRUE(writer.End());
        const QString text = QString::fromUtf8(buffer.data());
        EXPECT_TRUE(text.startsWith("# VORNIK log v.3.1.7\r\n")) << text.toStdString();
        // Both forms match here: "VORNIK_log" and "VORNIK log" are ten characters long and differ
        // only in the seventh.
        EXPECT_TRUE(text.contains("<PROGRAMID:10>VORNIK")) << text.toStdString();
        EXPECT_TRUE(text.contains("<PROGRAMVERSION:5>3.1.7\r\n"));
        if (form == AdifFileHeader::Range) {
            EXPECT_TRUE(
                text.contains("#   Created:  03-03-2024  14:05:09\r\n#\r\n<PROGRAMID:10>VORNIK_log\r\n"));
            EXPECT_TRUE(text.endsWith("<ADIF_VER:5>3.1.4\r\n<EOH>\r\n")) << "the records carry SUBMODE, an ADIF 3 field";
        } else {
            // This form has an empty line before the fields and a blank in the program's name,
            // where the range form has a comment line and an underscore.
            EXPECT_TRUE(text.contains("\r\n\r\n<PROGRAMID:10>VORNIK log\r\n"));
            EXPECT_TRUE(text.endsWith("<ADIF_VER:5>3.1.4\r\n<EOH>\r\n"));
        }
    }
}

namespace {

// Puts known contacts into the log of the base fixture and gives the tests a request to start
// from, in which each sets only what it wants to vary.
class AdifFileExportTest : public AdifLogFixture {
protected:
    // Contacts with Cyrillic names, apostrophes, notes on two lines and every QSL state.
    QList<qint64> AddFixture() {
        LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
        // Call, name, place, QSL state, mode and date. The dates are about five weeks apart, so a
        // range can cut between any two rows. The two JT9 rows are the ones the selection for
        // WSJT-X has to find.
        const char* const rows[][6] = {
            {"UA3AAA", "Пётр", "Москва", "T", "BPSK31", "2024-01-05"},
            {"UR5ABC", "Юрій", "Київ", "Q", "JT9-1", "2024-02-10"},
            {"EI2XYZ", "Seán O'Brien", "Dún Laoghaire", "P", "CW", "2024-03-15"},
            {"DL1AB", "Hans", "Köln", "N", "JT9-2", "2024-04-20"},
            {"K1ABC", "Bob", "Boston", "F", "SSB", "2024-05-25"},
        };
        // In the order of the rows: keys[0] is UA3AAA and keys[3] is DL1AB.
        QList<qint64> keys;
        for (const auto& row : rows) {
            QsoRecord qso;
            qso.CallSign = row[0];
            qso.OMName = QString::fromUtf8(row[1]);
            qso.OMQTH = QString::fromUtf8(row[2]);
            qso.QSLSentAdv = row[3];
            qso.QSOMode = row[4];
            qso.QSODate = QDate::fromString(row[5], Qt::ISODate);
            qso.QSOTime = "10:15";
            qso.QSOBand = "14.076";
            qso.QSOReportSent = "599";
            qso.QSOReportRecived = "579";
            qso.QSOAddInfo = QString::fromUtf8("первая строка\r\nsecond line");
            // Only the first contact, with state "T", has a card received, so both the presence
            // and the absence of QSL_RCVD and its date get checked.
            qso.QSLRec = qso.QSLSentAdv == "T";
            qso.QSLRecDate = qso.QSLRec ? QDate(2024, 9, 1) : QDate();
            qso.ValidDX = true;
            keys << writer.Insert(qso);
        }
        return keys;
    }

    AdifExportRequest Request() const {
        AdifExportRequest request;
        request.Table = log_.LogFileName;
        request.Style.Operator = log_.CallSign;
        request.VersionText = "1.0";
        // A fixed time keeps the header the same from run to run, which the comparison of two
        // exported files depends on.
        request.Created = QDateTime(QDate(2024, 3, 3), QTime(14, 5));
        return request;
    }

    // Keeps the order of the file, so comparing the result checks the order of the contacts as
    // well as the choice.
    static QStringList Calls(const QList<AdifRecord>& records) {
        QStringList calls;
        for (const AdifRecord& record : records)
            calls << record.Value(u"CALL");
        return calls;
    }
};

} // namespace

TEST_F(AdifFileExportTest, TheWholeLogComesBackFieldByField) {
    AddFixture();
    const QString path = env_.Home() + "all.adi";
    NullProgress progress;
    QString error;
    // Without a written file the rest has nothing to read, so a failure ends the test here. No
    // stop flag is passed.
    ASSERT_EQ(LogAdifExport::Export(adm_.LogWorkQuery(), Request(), path, progress, nullptr, &error),
              LogAdifExport::Outcome::Written)
        << error.toStdString();
    AdifHeader header;
    const QList<AdifRecord> records = ReadBackFile(path, &header);
    EXPECT_EQ(header.Value(u"PROGRAMID"), "VORNIK_log");
    // The loop reads five records by index, so the count must hold first.
    ASSERT_EQ(records.size(), 5);
    const struct {
        const char* call;
        const char* name;
        const char* qth;
        const char* qslStatus;
        const char* qslSent;
    } expected[] = {
        {"UA3AAA", "Пётр", "Москва", "", "Y"},
        {"UR5ABC", "Юрій", "Київ", "Q", "Q"},
        {"EI2XYZ", "Seán O'Brien", "Dún Laoghaire", "P", ""},
        {"DL1AB", "Hans", "Köln", "N", ""},
        {"K1ABC", "Bob", "Boston", "", ""},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].call);
        // The rows were added in order of date, so this order does not tell whether the export
        // goes by date or by key.
        const AdifRecord& r = records.at(i);
        EXPECT_EQ(r.Value(u"OPERATOR"), "DL1AAA");
        EXPECT_EQ(r.Value(u"CALL"), expected[i].call);
        EXPECT_EQ(r.Value(u"NAME"), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(r.Value(u"QTH"), QString::fromUtf8(expected[i].qth));
        EXPECT_EQ(r.Value(u"QSL_STATUS"), expected[i].qslStatus);
        EXPECT_EQ(r.Value(u"QSL_SENT"), expected[i].qslSent);
        // The comment is the note on one line, with a blank each for CR and LF; NOTES keeps the
        // line break itself.
        EXPECT_EQ(r.Value(u"COMMENT"), QString::fromUtf8("первая строка  second line"));
        EXPECT_EQ(r.Value(u"NOTES"), QString::fromUtf8("первая строка\r\nsecond line"));
        EXPECT_EQ(r.Value(u"TIME_ON"), "1015");
        EXPECT_EQ(r.Value(u"FREQ"), "14.076");
        EXPECT_EQ(r.Value(u"BAND"), "20m");
        EXPECT_EQ(r.Value(u"RST_SENT"), "599");
        EXPECT_EQ(r.Value(u"QSL_RCVD"), i == 0 ? "Y" : "");
        EXPECT_EQ(r.Value(u"QSLRDATE"), i == 0 ? "20240901" : "");
        // These contacts count for DXCC, and the field is written only for those that do not.
        EXPECT_TRUE(r.Value(u"ValidDX").isEmpty());
    }
}

TEST_F(AdifFileExportTest, RangesAndSelectionsChooseTheContacts) {
    const QList<qint64> keys = AddFixture();
    const struct {
        // Both ends of a range are included: 10 February and 20 April bring their contacts along.
        // Without a start the end has no effect either, so the range up to 1 January 2024 gives
        // all five contacts, though each of them is later.
        LogCondition where;
        // No list leaves the choice to the condition, while a list that is there but empty chooses
        // nothing. If the two were mixed up, the last case would export the whole log.
        std::optional<QList<qint64>> keys;
        QStringList calls;
    } cases[] = {
        {LogAdifExport::DateRange(QDate(2024, 2, 10), QDate(2024, 4, 20)), {}, {"UR5ABC", "EI2XYZ", "DL1AB"}},
        {LogAdifExport::DateRange(QDate(2024, 4, 1), QDate()), {}, {"DL1AB", "K1ABC"}},
        {LogAdifExport::DateRange(QDate(), QDate(2024, 1, 1)),
         {},
         {"UA3AAA", "UR5ABC", "EI2XYZ", "DL1AB", "K1ABC"}},
        {ProgramAdifExport::WsjtxContacts(), {}, {"UR5ABC", "DL1AB"}},
        // A selection keeps its own order; a key without a contact is passed over.
        {{}, QList<qint64>{keys[3], keys[0], 99999}, {"DL1AB", "UA3AAA"}},
        {{}, QList<qint64>{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls.join(',').toStdString());
        AdifExportRequest request = Request();
        request.Where = c.where;
        request.Keys = c.keys;
        // All cases write to one path, so each export has to replace the file before it. The last
        // one, without contacts, must still write a file, or the calls of the case before would be
        // read.
        const QString path = env_.Home() + "range.adi";
        NullProgress progress;
        QString error;
        ASSERT_EQ(LogAdifExport::Export(adm_.LogWorkQuery(), request, path, progress, nullptr, &error),
                  LogAdifExport::Outcome::Written)
            << error.toStdString();
        EXPECT_EQ(Calls(ReadBackFile(path)), c.calls);
    }
}

TEST_F(AdifFileExportTest, AStopHalfWayWritesNothingAndClearsTheFlag) {
    LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
    // Enough contacts for the stop at position 2000 to fall well inside the export.
    for (int i = 0; i < 3000; ++i) {
        QsoRecord qso;
        qso.CallSign = QStringLiteral("K%1A").arg(i);
        qso.QSODate = QDate(2020, 1, 1).addDays(i);
        qso.QSOTime = "10:00";
        writer.Insert(qso);
    }
    // On the program's connection, and on threads that format parts of the log.
    const struct {
        int threads;
        // A part of 4096 rows holds all 3000 contacts at once; parts of 10 make 300 of them for
        // the four threads to share.
        int partRows;
    } cases[] = {{1, 4096}, {4, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threads);
        const QString path = env_.Home() + "stopped.adi";
        {
            // A file from before stands at the path, to show that a stopped export leaves it as it
            // was. The inner block closes it, and so writes it out, before the export begins.
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier export");
        }
        AdifExportRequest request = Request();
        request.Threads = c.threads;
        request.PartRows = c.partRows;
        bool abort = true; // left over from an earlier job: cleared at the start
        // The same flag goes to the progress, which sets it, and to the export, which has to
        // notice it.
        StoppingProgress progress(abort, 2000);
        QString error;
        EXPECT_EQ(LogAdifExport::Export(adm_.LogWorkQuery(), request, path, progress, &abort, &error),
                  LogAdifExport::Outcome::Cancelled);
        // Cleared on the way out too, so the next job that uses the flag does not start out
        // stopped.
        EXPECT_FALSE(abort);
        EXPECT_EQ(Bytes(path), "earlier export");
        // The star would also match a partial file named after the target, so this shows that none
        // is left beside it.
        EXPECT_EQ(QDir(env_.Home()).entryList({"stopped.adi*"}, QDir::Files), QStringList{"stopped.adi"});
    }
}

TEST_F(AdifFileExportTest, AnOutsideProgramsLogIsKeptAsABackupBeforeItIsReplaced) {
    AddFixture();
    const QString folder = env_.Home() + "WSJT-X/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString log = folder + ProgramAdifExport::WsjtxLogName();
    // A different header and small letters in the tags: content this program's writer would not
    // produce, so the backup cannot be mistaken for an export.
    const QByteArray own = "WSJT-X ADIF Export<eoh>\n<call:5>W1ABC <mode:3>FT8 <eor>\n";
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(own);
    }
    // Both runs get the same second on purpose, so that their backup names collide.
    const QDateTime now(QDate(2024, 3, 3), QTime(14, 5, 9));
    NullProgress progress;
    QStringList backups;
    for (int run = 0; run < 2; ++run) {
        QString backup;
        QString error;
        AdifExportRequest request = Request();
        request.Where = ProgramAdifExport::WsjtxContacts();
        ASSERT_EQ(ProgramAdifExport::ExportAdifForProgram(adm_.LogWorkQuery(), request, log, now, progress,
                                                          nullptr, &backup, &error),
                  LogAdifExport::Outcome::Written)
            << error.toStdString();
        backups << backup;
    }
    // Two runs in the same second: the first copy is not replaced by the second.
    EXPECT_EQ(backups, QStringList({log + ".20240303_140509.bak", log + ".20240303_140509_2.bak"}));
    EXPECT_EQ(Bytes(backups[0]), own);
    // The second backup is what the first run wrote. It equals the present log only because both
    // runs export the same contacts with the same creation time in the request.
    EXPECT_EQ(Bytes(backups[1]), Bytes(log));
    AdifHeader header;
    // The condition in the request holds here as in a plain export, so only the two JT9 contacts
    // are written.
    EXPECT_EQ(Calls(ReadBackFile(log, &header)), QStringList({"UR5ABC", "DL1AB"}));
    EXPECT_EQ(header.Value(u"ADIF_VER"), "3.1.4");

    // No file yet: nothing to keep, the log is written all the same.
    const QString fresh = env_.Home() + "fresh/" + ProgramAdifExport::WsjtxLogName();
    ASSERT_TRUE(QDir().mkpath(env_.Home() + "fresh"));
    // Filled beforehand, to show that the export empties it when there was no file to keep.
    QString backup = "x";
    QString error;
    EXPECT_EQ(ProgramAdifExport::ExportAdifForProgram(adm_.LogWorkQuery(), Request(), fresh, now, progress,
                                                      nullptr, &backup, &error),
              LogAdifExport::Outcome::Written);
    EXPECT_TRUE(backup.isEmpty());
    // The log alone: no backup and no temporary file beside it.
    EXPECT_EQ(QDir(env_.Home() + "fresh").entryList(QDir::Files), QStringList{"wsjtx_log.adi"});
}

TEST(ProgramAdifExport, WsjtxKeepsItsLogInItsDataFolder) {
    TestEnvironment env;
    // Environment variables belong to the whole process, so the value read here is written back at
    // the end for the tests that run later.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", env.Home().toUtf8() + "data");
    // The folder comes without a slash at its end, unlike Home(), to which names are added
    // directly.
    EXPECT_EQ(ProgramAdifExport::DefaultWsjtxFolder(), env.Home() + "data/WSJT-X");
    qputenv("XDG_DATA_HOME", saved);
}
