/*
 * Runs ADIF logs through the reader and compares the records, header, text form and problems that
 * come out with expected values written beside the input. Most tests hand a whole byte array to
 * ReadAdif and inspect the result it returns; the last two drive an AdifReader themselves,
 * connecting to Progress, calling Start on a device and then Next until it returns false. Damaged
 * input is expected to yield the intact records plus a list of problems, so the tests check both
 * sides together. Record counts are mostly asserted before records are indexed, since a failed
 * ASSERT leaves the test at once. The tests share constant data and helpers but no mutable state,
 * so they can run in any order.
 */
#include "AdifTestSupport.h"
#include "core/adif/AdifInputBuffer.h"

#include <gtest/gtest.h>

#include <array>

using Kind = AdifProblem::Kind;

namespace {

// Flattens a result to one string per record, with the fields in file order, so that a whole log
// can be compared with a list literal. Two fields come out as "CALL=W1AW|BAND=20M", a field of
// length zero as "STATE=", and a result without records as an empty list.
QStringList Lines(const AdifReadResult& result) {
    QStringList lines;
    for (const AdifRecord& record : result.records)
        lines << FieldLines(record.fields).join('|');
    return lines;
}

} // namespace

// Files as other programs write them: every record whole, nothing reported.
TEST(AdifReader, ReadsSamplesOfOtherPrograms) {
    // One sample file and what is checked in it. A file with two interesting records has two rows,
    // each naming its own record.
    struct Case {
        const char* file;
        qsizetype records;
        TextCodec::Form form;
        const char* headerText; // the header's free text begins so
        // A header field and its value. Left as {} the name is a null pointer, and the loop then
        // skips this check.
        std::pair<const char*, const char*> headerField;
        // Counts from 0, as an index into the records, while the reader's own record numbers count
        // from 1.
        int record; // a record of the file and some of its values
        std::vector<std::pair<const char*, const char*>> values;
    };
    const Case cases[] = {
        {"wsjtx_log.adi",
         3,
         TextCodec::Form::Utf8,
         "WSJT-X ADIF Export",
         {},
         1,
         // Lengths counted in characters: the name is whole.
         {{"call", "UA9XYZ"},
          {"MODE", "MFSK"},
          {"submode", "FT4"},
          {"NAME", "Сергей"},
          {"operator", "R1ABC"}}},
        {"fldigi_logbook.adi",
         2,
         TextCodec::Form::Utf8,
         "fldigi adif file",
         {"PROGRAMID", "fldigi"},
         0,
         {{"CALL", "DL1AB"},
          {"NOTES", "Nice signal\nsecond line of notes"},
          {"STATE", ""},
          {"TX_PWR", "50"}}},
        {"fldigi_logbook.adi",
         2,
         TextCodec::Form::Utf8,
         "fldigi",
         {"ADIF_VER", "2.2.7"},
         1,
         // Lengths counted in bytes of UTF-8.
         {{"NAME", "Иван"}, {"QTH", "Москва"}, {"SRX", "001"}}},
        {"lotwreport.adi",
         2,
         TextCodec::Form::Utf8,
         "ARRL Logbook of the World Status Report",
         {"APP_LoTW_LASTQSL", "2024-05-30 21:14:07"},
         0,
         // Comments after values are text between fields.
         {{"APP_LoTW_OWNCALL", "R1ABC"},
          {"APP_LoTW_RXQSO", "2024-05-12 19:02:11"},
          {"APP_LOTW_QSO_TIMESTAMP", "2024-05-12T18:30:15Z"},
          {"QSL_RCVD", "Y"},
          {"GRIDSQUARE", "JO31"}}},
        {"eqsl_inbox.adi",
         2,
         TextCodec::Form::Utf8,
         "ADIF 3 Export from eQSL.cc",
         {"ADIF_VER", "1.00"},
         1,
         // A value may hold "<" when its length covers it.
         {{"QSO_DATE", "20240514"}, {"QSLMSG", "73 de Олег <UT2XX>"}, {"APP_EQSL_AG", "N"}}},
        {"cp1251_log.adi",
         2,
         TextCodec::Form::CodePage,
         "",
         {},
         1,
         {{"CALL", "UR5ABC"}, {"NAME", "Юрій"}, {"QTH", "Київ, Ґанська вул."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = AdifSample(QString::fromLatin1(c.file));
        // A sample that cannot be loaded should fail here, under its file name, and not later as a
        // wrong record count. The ASSERT ends the whole test, so the remaining rows do not run
        // either.
        ASSERT_FALSE(bytes.isEmpty());
        const AdifReadResult result = ReadAdif(bytes);
        EXPECT_TRUE(result.problems.isEmpty()) << qPrintable(result.problems.value(0).Text());
        // Has to be an ASSERT: the row's record is fetched with at() further down, which must not
        // go past the end of the list.
        ASSERT_EQ(result.records.size(), c.records);
        EXPECT_EQ(result.form, c.form);
        // An empty headerText is an expectation of its own: the file must have no free text at
        // all. It does not mean that the text is left unchecked.
        if (*c.headerText) {
            EXPECT_TRUE(result.header.text.startsWith(QString::fromUtf8(c.headerText)));
        } else {
            EXPECT_TRUE(result.header.text.isEmpty());
        }
        if (c.headerField.first) {
            EXPECT_EQ(result.header.Value(QString::fromLatin1(c.headerField.first)),
                      QString::fromUtf8(c.headerField.second));
        }
        const AdifRecord& record = result.records.at(c.record);
        // Index and number differ by exactly one because no record of these samples is dropped.
        // Where a record is lost its number stays used, as ARecordWithoutEorEndsWhereTheNextBegins
        // shows.
        EXPECT_EQ(record.number, c.record + 1);
        for (const auto& [name, value] : c.values)
            EXPECT_EQ(record.Value(QString::fromLatin1(name)), QString::fromUtf8(value)) << name;
    }
}

// The third part of a tag is kept as written, so the lower-case "d" of QSO_DATE stays lower case,
// and a tag without it gets an empty type. Fields the standard does not know, such as EPC here,
// pass through in their place among the others and raise no problem.
TEST(AdifReader, KeepsTypeIndicatorsAndUnknownFields) {
    const AdifReadResult result = ReadAdif("Contest log\n<USERDEF1:3:N>EPC<EOH>\n"
                                           "<CALL:4>W1AW<QSO_DATE:8:d>20240512<EPC:5>12345"
                                           "<APP_N1MM_EXCHANGE1:3>599<EOR>");
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(FieldLines(result.header.fields), QStringList{"USERDEF1=EPC"});
    EXPECT_EQ(result.header.fields.at(0).type, "N");
    const AdifRecord& record = result.records.at(0);
    EXPECT_EQ(FieldLines(record.fields),
              (QStringList{"CALL=W1AW", "QSO_DATE=20240512", "EPC=12345", "APP_N1MM_EXCHANGE1=599"}));
    EXPECT_EQ(record.fields.at(1).type, "d");
    EXPECT_TRUE(record.fields.at(0).type.isEmpty());
}

// Each row: the file's bytes, the records as NAME=value lines joined by "|",
// and the problems reported, in order.
TEST(AdifReader, EdgeCases) {
    // One row of the table: input, mode and the complete expected outcome. A row that expects no
    // problems still checks this, as the empty list is compared too.
    struct Case {
        const char* name;
        // Lengths in these bytes may count bytes or characters. "Москва" has 6 characters in 12
        // bytes, and both <QTH:6> and <QTH:12> give the whole word. With <NAME:3> before "Юрій"
        // three bytes would end inside the second letter, so three characters are taken, and the
        // remaining "й" is reported as text after the value. The row with binary garbage uses
        // QByteArrayLiteral because a QByteArray made from a plain char pointer would end at the
        // first zero byte.
        QByteArray bytes;
        // A record that never reached its <EOR> is missing here even if its fields were readable:
        // "<CALL:4>W1AW<EOR><CALL:5>DL" gives W1AW alone. An <EOR> with no fields before it adds
        // no entry.
        QStringList records;
        // One damaged spot can give two problems. "<CALL:4>W1AW<EO" reports the broken tag and
        // then the missing <EOR>, because a record with a CALL is still open. "<CALL:" right after
        // a finished record reports just the broken tag, as no field of a new record has been
        // read.
        QList<Kind> problems;
        // The same bytes can give different records in the two modes. With "<CALL:4>W1AW<eor>
        // <APP_LoTW_EOF> <CALL:5>DL1AB<EOR>" a plain file yields both contacts and a LoTW report
        // yields W1AW alone. A record still open at the mark is dropped and reported in both
        // modes.
        bool lotwReport = false; // read as a LoTW report: its end mark ends the data
    };
    // The cut rows rest on one distinction. A repeated field alone cuts nothing: COMMENT and
    // QSO_DATE may occur twice before an <EOR>. Once a second CALL follows, the cut goes back to
    // where the next record's fields began. In "date 12, time, W1AW, date 13, time, DL1AB" it
    // falls before date 13, so DL1AB keeps its own date. The length rows work likewise from the
    // text: <NAME:10>John stops at the next tag, while <COMMENT:9> covers all nine bytes of "5<9
    // a>b c", and its "<" is no tag.
    const Case cases[] = {
        {"no header", "<CALL:4>W1AW<EOR>", {"CALL=W1AW"}, {}},
        {"records on one line",
         "<CALL:4>W1AW<EOR><CALL:5>DL1AB<eor> <call:6>UA9XYZ<Eor>",
         {"CALL=W1AW", "CALL=DL1AB", "call=UA9XYZ"},
         {}},
        {"header marks in any case, first record on the header's line",
         "log<eOh><CALL:4>W1AW<eoR>",
         {"CALL=W1AW"},
         {}},
        {"empty records are skipped", "<EOR><CALL:4>W1AW<EOR>\n<EOR>", {"CALL=W1AW"}, {}},
        {"zero length", "<STATE:0><CALL:4>W1AW<EOR>", {"STATE=|CALL=W1AW"}, {}},
        {"line breaks inside a value", "<NOTES:8>one\r\ntwo<EOR>", {"NOTES=one\r\ntwo"}, {}},
        {"blanks inside a value are kept", "<NAME:6> John <EOR>", {"NAME= John "}, {}},
        {"leading zeros", "<CALL:0004>W1AW<EOR>", {"CALL=W1AW"}, {}},
        {"blanks around the name", "< CALL :4>W1AW<EOR>", {"CALL=W1AW"}, {}},
        {"UTF-8 counted in bytes", "<QTH:12>Москва<CALL:4>W1AW<EOR>", {"QTH=Москва|CALL=W1AW"}, {}},
        {"UTF-8 counted in characters", "<QTH:6>Москва<CALL:4>W1AW<EOR>", {"QTH=Москва|CALL=W1AW"}, {}},
        {"characters before a blank and free text", "<QTH:6>Москва // city\n<EOR>", {"QTH=Москва"}, {}},
        {"a byte count that splits a character", "<NAME:3>Юрій<EOR>", {"NAME=Юрі"}, {Kind::TextAfterValue}},
        {"a value holding \"<\"",
         "<COMMENT:9>5<9 a>b c<CALL:4>W1AW<EOR>",
         {"COMMENT=5<9 a>b c|CALL=W1AW"},
         {}},
        {"a value holding a whole record",
         "<NOTES:18><CALL:4>W1AW<EOR>!<CALL:5>DL1AB<EOR>",
         {"NOTES=<CALL:4>W1AW<EOR>!|CALL=DL1AB"},
         {}},
        {"free text after a value", "<TIME_ON:4>1830 // UTC\n<EOR>", {"TIME_ON=1830"}, {}},
        {"a length too long",
         "<NAME:10>John<BAND:3>20M<EOR>",
         {"NAME=John|BAND=20M"},
         {Kind::LengthRunsIntoTag}},
        {"a length too long before a line end",
         "<NAME:10>John \r\n<EOR>",
         {"NAME=John"},
         {Kind::LengthRunsIntoTag}},
        {"a length too short", "<NAME:3>John<BAND:3>20M<EOR>", {"NAME=Joh|BAND=20M"}, {Kind::TextAfterValue}},
        {"an absurd length",
         "<CALL:99999999999>W1AW<BAND:3>20M<EOR>",
         {"CALL=W1AW|BAND=20M"},
         {Kind::LengthRunsIntoTag}},
        {"no length", "<CALL>W1AW<BAND:3>20M<EOR>", {"BAND=20M"}, {Kind::NoLength}},
        {"an empty length", "<CALL:>W1AW<BAND:3>20M<EOR>", {"BAND=20M"}, {Kind::NoLength}},
        {"a length that is no number", "<CALL:x4>W1AW<BAND:3>20M<EOR>", {"BAND=20M"}, {Kind::BadLength}},
        {"no name", "<:4>W1AW<BAND:3>20M<EOR>", {"BAND=20M"}, {Kind::NoName}},
        {"an unclosed tag", "<CALL:4 W1AW <BAND:3>20M<EOR>", {"BAND=20M"}, {Kind::BrokenTag}},
        {"no <EOR> at the end", "<CALL:4>W1AW<EOR><CALL:5>DL1AB\r\n", {"CALL=W1AW"}, {Kind::NoEndOfRecord}},
        {"cut inside a value", "<CALL:4>W1AW<EOR><CALL:5>DL", {"CALL=W1AW"}, {Kind::NoEndOfRecord}},
        {"cut inside <EOR>", "<CALL:4>W1AW<EO", {}, {Kind::BrokenTag, Kind::NoEndOfRecord}},
        {"cut inside a tag", "<CALL:4>W1AW<EOR><CALL:", {"CALL=W1AW"}, {Kind::BrokenTag}},
        {"a header without <EOH>",
         "Exported log\n<CALL:4>W1AW<EOR><CALL:5>DL1AB<EOR>",
         {"CALL=W1AW", "CALL=DL1AB"},
         {Kind::NoEndOfHeader}},
        {"<EOH> in a file without header text", "<ADIF_VER:5>3.1.4<EOH><CALL:4>W1AW<EOR>", {"CALL=W1AW"}, {}},
        {"<EOH> after the first record",
         "<CALL:4>W1AW<EOR><EOH><CALL:5>DL1AB<EOR>",
         {"CALL=W1AW", "CALL=DL1AB"},
         {Kind::StrayEndOfHeader}},
        {"another file's header after a record",
         "<CALL:4>W1AW<EOR>\nlog 2\n<ADIF_VER:5>3.1.4<PROGRAMID:6>WSJT-X<EOH>\n<CALL:5>DL1AB<EOR>",
         {"CALL=W1AW", "CALL=DL1AB"},
         {Kind::StrayEndOfHeader}},
        {"a header and no records", "ADIF export\n<ADIF_VER:5>3.1.4\n<EOH>\n", {}, {}},
        // Every contact has one CALL: a second one, or another file's
        // header, ends a record that lost its <EOR>. What follows the cut is
        // a record only with its date and time.
        {"a second CALL begins the next record",
         "<CALL:4>W1AW<BAND:3>20M<EOR><CALL:5>DL1AB<BAND:3>40M\n"
         "<call:6>UA9XYZ<qso_date:8>20240512<time_on:4>1200<BAND:3>80M<EOR>",
         {"CALL=W1AW|BAND=20M", "call=UA9XYZ|qso_date=20240512|time_on=1200|BAND=80M"},
         {Kind::CutByNextRecord}},
        {"a second CALL in the first record",
         "<CALL:4>W1AW<BAND:3>20M<Call:5>DL1AB<QSO_DATE:8>20240512<TIME_ON:4>1200<BAND:3>40M<EOR>",
         {"Call=DL1AB|QSO_DATE=20240512|TIME_ON=1200|BAND=40M"},
         {Kind::CutByNextRecord}},
        {"a second CALL in the first record of a header without <EOH>",
         "Exported log\n<CALL:4>W1AW<CALL:5>DL1AB<QSO_DATE:8>20240512<TIME_ON:4>1200<EOR>",
         {"CALL=DL1AB|QSO_DATE=20240512|TIME_ON=1200"},
         {Kind::NoEndOfHeader, Kind::CutByNextRecord}},
        {"a second CALL without a length",
         "<CALL:4>W1AW<CALL>DL1AB<QSO_DATE:8>20240512<TIME_ON:4>1200<BAND:3>40M<EOR>",
         {"QSO_DATE=20240512|TIME_ON=1200|BAND=40M"},
         {Kind::CutByNextRecord, Kind::NoLength}},
        {"the part after a cut without a date or time",
         "<CALL:4>W1AW<BAND:3>20M<EOR><CALL:5>DL1AB<BAND:3>40M\n<CALL:6>UA9XYZ<TIME_ON:4>1200<EOR>"
         "<CALL:4>K1AB<QSO_DATE:8>20240512<TIME_ON:4>1300<EOR>",
         {"CALL=W1AW|BAND=20M", "CALL=K1AB|QSO_DATE=20240512|TIME_ON=1300"},
         {Kind::CutByNextRecord, Kind::RestNoDateOrTime}},
        {"the part after a cut without a date or time, cut again",
         "<CALL:4>W1AW<TIME_ON:4>1000<CALL:4>W1AW<BAND:3>20M<CALL:4>K1AB<QSO_DATE:8>20240512"
         "<TIME_ON:4>1300<EOR>",
         {"CALL=K1AB|QSO_DATE=20240512|TIME_ON=1300"},
         {Kind::CutByNextRecord, Kind::RestNoDateOrTime}},
        {"the part after a cut without a date or time at the data's end",
         "<CALL:4>W1AW<EOR><CALL:5>DL1AB<BAND:3>40M<CALL:6>UA9XYZ<BAND:3>80M",
         {"CALL=W1AW"},
         {Kind::CutByNextRecord, Kind::RestNoDateOrTime}},
        {"the next record's date in another letter case",
         "<qso_date:8>20240512<time_on:4>1200<call:4>W1AW<QSO_DATE:8>20240513<Time_On:4>1300<CALL:5>DL1AB<"
         "EOR>",
         {"QSO_DATE=20240513|Time_On=1300|CALL=DL1AB"},
         {Kind::CutByNextRecord}},
        // Fields repeated in a record that has its <EOR> cut nothing.
        {"a field repeated after the CALL",
         "<QSO_DATE:8>20240512<CALL:4>W1AW<COMMENT:1>a<comment:1>b<QSO_DATE:8>20240513<EOR>"
         "<CALL:5>DL1AB<EOR>",
         {"QSO_DATE=20240512|CALL=W1AW|COMMENT=a|comment=b|QSO_DATE=20240513", "CALL=DL1AB"},
         {}},
        {"a field repeated before another file's header",
         "<CALL:4>W1AW<EOR><QSO_DATE:8>20240512<CALL:5>DL1AB<QSO_DATE:8>20240513\n"
         "<ADIF_VER:5>3.1.4<EOH>\n<CALL:6>UA9XYZ<EOR>",
         {"CALL=W1AW", "CALL=UA9XYZ"},
         {Kind::CutByNextRecord}},
        {"fields named like CALL are other fields",
         "<CALL:4>W1AW<CONTACTED_OP:5>DL1AB<CALL_X:1>x<APP_N1MM_CALL:1>y<EOR>",
         {"CALL=W1AW|CONTACTED_OP=DL1AB|CALL_X=x|APP_N1MM_CALL=y"},
         {}},
        {"a CALL inside a value",
         "<NOTES:12><CALL:4>W1AW<CALL:5>DL1AB<EOR>",
         {"NOTES=<CALL:4>W1AW|CALL=DL1AB"},
         {}},
        {"another file's header inside a record",
         "<CALL:4>W1AW<EOR><CALL:5>DL1AB<QSO_DATE:8>20240512\nlog 2\n<ADIF_VER:5>3.1.4<EOH>\n"
         "<CALL:6>UA9XYZ<EOR>",
         {"CALL=W1AW", "CALL=UA9XYZ"},
         {Kind::CutByNextRecord}},
        // LoTW closes a report with a mark of no length; a file may go on
        // after it with more records or another report and its header.
        {"LoTW's end mark",
         "<eoh>\n<CALL:4>W1AW<eor>\n\n<APP_LoTW_EOF>\n<CALL:5>DL1AB<EOR>",
         {"CALL=W1AW", "CALL=DL1AB"},
         {}},
        {"two LoTW reports joined",
         "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<eoh>\n<CALL:4>W1AW<eor>\n"
         "<APP_LoTW_EOF>\nARRL Logbook of the World Status Report\nfor r1abc\n<PROGRAMID:4>LoTW\n"
         "<APP_LoTW_NUMREC:1>1\n<eoh>\n<CALL:5>DL1AB<eor>\n<APP_LoTW_EOF>\n",
         {"CALL=W1AW", "CALL=DL1AB"},
         {}},
        {"LoTW's end mark inside a record",
         "<CALL:4>W1AW<EOR><CALL:5>DL1AB<APP_LoTW_EOF><CALL:6>UA9XYZ<EOR>",
         {"CALL=W1AW", "CALL=UA9XYZ"},
         {Kind::ReportEndInRecord}},
        {"LoTW's end mark ending a LoTW report",
         "<eoh>\n<CALL:4>W1AW<eor>\n\n<APP_LoTW_EOF>\n<CALL:5>DL1AB<EOR>",
         {"CALL=W1AW"},
         {},
         true},
        {"LoTW's end mark inside a record of a LoTW report",
         "<CALL:4>W1AW<EOR><CALL:5>DL1AB<APP_LoTW_EOF><CALL:6>UA9XYZ<EOR>",
         {"CALL=W1AW"},
         {Kind::ReportEndInRecord},
         true},
        {"LoTW's end mark inside the first record",
         "<CALL:5>DL1AB<APP_LoTW_EOF><CALL:4>W1AW<EOR>",
         {"CALL=W1AW"},
         {Kind::ReportEndInRecord}},
        {"LoTW's end mark inside the first record of a LoTW report",
         "<CALL:5>DL1AB<APP_LoTW_EOF><CALL:4>W1AW<EOR>",
         {},
         {Kind::ReportEndInRecord},
         true},
        // Among fields without a CALL before <EOH> the mark ends a header, and no contact.
        {"LoTW's end mark inside the header",
         "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<APP_LoTW_EOF>\n<APP_LoTW_NUMREC:1>2\n"
         "<eoh>\n<CALL:4>W1AW<eor>\n<CALL:5>DL1AB<eor>\n<APP_LoTW_EOF>\n",
         {"CALL=W1AW", "CALL=DL1AB"},
         {}},
        {"LoTW's end mark inside the header of a LoTW report",
         "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<APP_LoTW_EOF>\n<APP_LoTW_NUMREC:1>1\n"
         "<eoh>\n<CALL:4>W1AW<eor>\n<APP_LoTW_EOF>\n",
         {},
         {},
         true},
        {"LoTW's end mark inside the header of a second report",
         "<eoh>\n<CALL:4>W1AW<eor>\n<APP_LoTW_EOF>\nARRL Logbook of the World Status Report\n"
         "<PROGRAMID:4>LoTW\n<APP_LoTW_EOF>\n<APP_LoTW_NUMREC:1>1\n<eoh>\n<CALL:5>DL1AB<eor>\n"
         "<APP_LoTW_EOF>\n",
         {"CALL=W1AW", "CALL=DL1AB"},
         {}},
        {"no tags at all", "just some text\n", {}, {}},
        {"nothing", "", {}, {}},
        {"a byte-order mark", "\xEF\xBB\xBF<CALL:4>W1AW<EOR>", {"CALL=W1AW"}, {}},
        {"the Windows code page", "<NAME:4>\xC8\xE2\xE0\xED<EOR>", {"NAME=Иван"}, {}},
        {"binary garbage between records",
         QByteArrayLiteral("<CALL:4>W1AW<EOR>\x00\x01\xFF<\xFE>\x80<EOR") + "<CALL:5>DL1AB<EOR>",
         {"CALL=W1AW", "CALL=DL1AB"},
         {Kind::BrokenTag, Kind::BrokenTag}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to each failure below, since the loop gives all rows the same source
        // lines.
        SCOPED_TRACE(c.name);
        const AdifReadResult result = ReadAdif(c.bytes, c.lotwReport);
        EXPECT_EQ(Lines(result), c.records);
        // Compared even when the records differ, because both are EXPECTs: a broken row then shows
        // what was read and what was reported.
        EXPECT_EQ(result.Kinds(), c.problems);
    }
}

// The expected offsets can be counted in the input. "log\n" and "<EOH>\n" take 4 and 6 bytes, so
// record 1 begins at 10. It is 18 bytes long with its line end, which puts record 2 at 28. Seven
// bytes of "<CALL>X" and nine of "<NAME:10>" lead to 44, and "Ann<EOR>\n" to 53. Any change to the
// text moves these numbers.
TEST(AdifReader, ReportsWhereProblemsAre) {
    const AdifReadResult result =
        ReadAdif("log\n<EOH>\n<CALL:4>W1AW<EOR>\n<CALL>X<NAME:10>Ann<EOR>\n<CALL:5>DL1");
    ASSERT_EQ(result.records.size(), 2);
    EXPECT_EQ(result.records.at(0).number, 1);
    EXPECT_EQ(result.records.at(0).offset, 10);
    EXPECT_EQ(result.records.at(1).number, 2);
    // The record begins at its first tag, even though that tag is the CALL without a length, which
    // is skipped and leaves NAME as the first field kept.
    EXPECT_EQ(result.records.at(1).offset, 28);
    ASSERT_EQ(result.Kinds(), (QList<Kind>{Kind::NoLength, Kind::LengthRunsIntoTag, Kind::NoEndOfRecord}));
    const AdifProblem& noLength = result.problems.at(0);
    EXPECT_EQ(noLength.record, 2);
    EXPECT_EQ(noLength.offset, 28);
    EXPECT_EQ(noLength.field, "CALL");
    EXPECT_EQ(noLength.Text(), "Record 2, byte 28: Field CALL has no length; skipped");
    // A length that runs too far is placed at the first byte of the value, 44, and not at its tag,
    // which begins at 35.
    EXPECT_EQ(result.problems.at(1).offset, 44);
    // The unfinished contact is not among the records but has used up number 3. Its problem points
    // to the start of that record, not to the end of the data where the lack was noticed.
    EXPECT_EQ(result.problems.at(2).record, 3);
    EXPECT_EQ(result.problems.at(2).offset, 53);
    EXPECT_EQ(result.problems.at(2).Text(),
              "Record 3, byte 53: The file ends before the record's <EOR>; the record is not read");

    const AdifReadResult header = ReadAdif("log\n<ADIF_VER>3<EOH><CALL:4>W1AW<EOR>");
    ASSERT_EQ(header.problems.size(), 1);
    // Record number 0 marks a problem in the header, and Text() then begins with "Header" in place
    // of a record number. The offset still counts from the start of the file: "log\n" is 4 bytes.
    EXPECT_EQ(header.problems.at(0).record, 0);
    EXPECT_EQ(header.problems.at(0).Text(), "Header, byte 4: Field ADIF_VER has no length; skipped");
}

// Lookup ignores case, but nothing is merged: Name and NAME are both read, and Value gives the
// earlier one. An absent field compares equal to an empty string, so Value alone cannot tell it
// from a field of length zero.
TEST(AdifReader, FieldNamesIgnoreCase) {
    const AdifReadResult result = ReadAdif("<Call:4>W1AW<Name:3>Ann<NAME:3>Bob<EOR>");
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(result.records.at(0).Value(u"CALL"), "W1AW");
    EXPECT_EQ(result.records.at(0).Value(u"cAlL"), "W1AW");
    EXPECT_EQ(result.records.at(0).Value(u"name"), "Ann") << "the first of that name";
    EXPECT_EQ(result.records.at(0).Value(u"QTH"), "");
}

namespace {

// A LoTW status report as the service writes it: its header, one
// confirmation, and the end mark.
const QByteArray kLotwReport =
    "ARRL Logbook of the World Status Report\nGenerated at 2026-11-04 06:12:40\nfor r1abc\nQuery:\n"
    "    QSL ONLY: YES\nQSL RX SINCE: 2026-11-01 00:00:00 (user supplied value)\n\n<PROGRAMID:4>LoTW\n\n"
    "<APP_LoTW_LASTQSL:19>2026-11-03 22:05:31\n\n<APP_LoTW_NUMREC:1>1\n\n<eoh>\n\n"
    "<APP_LoTW_OWNCALL:5>R1ABC\n<STATION_CALLSIGN:5>R1ABC\n<CALL:5>K1ABC\n<BAND:3>40M\n<FREQ:7>7.07400\n"
    "<MODE:3>FT8\n<APP_LoTW_MODEGROUP:4>DATA\n<QSO_DATE:8>20261103\n<TIME_ON:6>201500\n<QSL_RCVD:1>Y\n"
    "<QSLRDATE:8>20261103\n<eor>\n\n<APP_LoTW_EOF>\n";

} // namespace

// A record that lost its <EOR> ends where the next record's own fields
// begin, whatever their order, or where the next report's header begins: it
// is named with its fields and left out, and the next record comes whole.
// Nothing of one contact goes into another.
TEST(AdifReader, ARecordWithoutEorEndsWhereTheNextBegins) {
    // A problem expected for a record that was cut, with the fields that were left out, so that
    // the user can find the contact by them.
    struct Problem {
        Kind kind;
        // Searched for in the joined log, where the first match counts, so it must be long enough
        // to be unique. Both CALLs of the last row read EK2K; the tag that follows, QSO_DATE or
        // BAND, tells the two parts apart.
        const char* at; // where the part named begins
        const char* fields;
    };
    struct Case {
        const char* name;
        // Four records; the second lost its <EOR>, or holds two CALLs.
        std::array<QByteArray, 4> records;
        // More than one entry when the part after the cut is refused as well; that part does not
        // get a number of its own.
        std::vector<Problem> problems; // all named as record 2
    };
    // The rows vary which field a program writes first, as the cut must not depend on it. With
    // OPERATOR first, the second CALL appears one field too late: cutting there would give R1ABD,
    // the next contact's operator, to EO2O. In the last row the cut leaves
    // "CALL=EK2K|BAND=40M|MODE=SSB" without date or time, so this part is refused too, and EK3K
    // remains number 3.
    const Case cases[] = {
        {"CALL first",
         {"<CALL:4>DR1R<QSO_DATE:8>20261103<TIME_ON:4>1000<BAND:3>20M<MODE:2>CW<EOR>",
          "<CALL:4>DR2R<QSO_DATE:8>20261103<TIME_ON:4>1000",
          "<CALL:4>DR3R<QSO_DATE:8>20261103<TIME_ON:4>1100<BAND:3>20M<MODE:2>CW<EOR>",
          "<CALL:4>DR4R<QSO_DATE:8>20261103<TIME_ON:4>1200<BAND:3>20M<MODE:2>CW<EOR>"},
         {{Kind::CutByNextRecord, "<CALL:4>DR2R", "CALL=DR2R|QSO_DATE=20261103|TIME_ON=1000"}}},
        {"the date first",
         {"<QSO_DATE:8>20261103<TIME_ON:4>1000<CALL:4>EL1L<BAND:3>20M<MODE:2>CW<EOR>",
          "<QSO_DATE:8>20261103<TIME_ON:4>1001<CALL:4>EL2L<BAND:3>20M<MODE:2>CW",
          "<QSO_DATE:8>20261103<TIME_ON:4>1002<CALL:4>EL3L<BAND:3>40M<MODE:3>SSB<EOR>",
          "<QSO_DATE:8>20261103<TIME_ON:4>1003<CALL:4>EL4L<BAND:3>20M<MODE:2>CW<EOR>"},
         {{Kind::CutByNextRecord, "<QSO_DATE:8>20261103<TIME_ON:4>1001",
           "QSO_DATE=20261103|TIME_ON=1001|CALL=EL2L|BAND=20M|MODE=CW"}}},
        {"CALL last",
         {"<QSO_DATE:8>20261103<TIME_ON:4>1000<BAND:3>20M<MODE:2>CW<CALL:4>EJ1J<EOR>",
          "<QSO_DATE:8>20261103<TIME_ON:4>1001<BAND:3>20M<MODE:2>CW<CALL:4>EJ2J",
          "<QSO_DATE:8>20261103<TIME_ON:4>1002<BAND:3>40M<MODE:3>SSB<CALL:4>EJ3J<EOR>",
          "<QSO_DATE:8>20261103<TIME_ON:4>1003<BAND:3>20M<MODE:2>CW<CALL:4>EJ4J<EOR>"},
         {{Kind::CutByNextRecord, "<QSO_DATE:8>20261103<TIME_ON:4>1001",
           "QSO_DATE=20261103|TIME_ON=1001|BAND=20M|MODE=CW|CALL=EJ2J"}}},
        {"OPERATOR first",
         {"<OPERATOR:5>R1ABC<CALL:4>EO1O<QSO_DATE:8>20261103<TIME_ON:4>1000<FREQ:6>14.025<MODE:2>CW<EOR>",
          "<OPERATOR:5>R1ABC<CALL:4>EO2O<QSO_DATE:8>20261103<TIME_ON:4>1001<FREQ:6>14.025<MODE:2>CW",
          "<OPERATOR:5>R1ABD<CALL:4>EO3O<QSO_DATE:8>20261103<TIME_ON:4>1002<FREQ:5>7.025<MODE:2>CW<EOR>",
          "<OPERATOR:5>R1ABC<CALL:4>EO4O<QSO_DATE:8>20261103<TIME_ON:4>1003<FREQ:6>14.025<MODE:2>CW<EOR>"},
         {{Kind::CutByNextRecord, "<OPERATOR:5>R1ABC<CALL:4>EO2O",
           "OPERATOR=R1ABC|CALL=EO2O|QSO_DATE=20261103|TIME_ON=1001|FREQ=14.025|MODE=CW"}}},
        {"two CALLs in one record",
         {"<CALL:4>EK1K<QSO_DATE:8>20261103<TIME_ON:4>1000<BAND:3>20M<MODE:2>CW<EOR>",
          "<CALL:4>EK2K<QSO_DATE:8>20261103<TIME_ON:4>1001<CALL:4>EK2K<BAND:3>40M<MODE:3>SSB<EOR>",
          "<CALL:4>EK3K<QSO_DATE:8>20261103<TIME_ON:4>1002<BAND:3>40M<MODE:3>SSB<EOR>",
          "<CALL:4>EK4K<QSO_DATE:8>20261103<TIME_ON:4>1003<BAND:3>20M<MODE:2>CW<EOR>"},
         {{Kind::CutByNextRecord, "<CALL:4>EK2K<QSO_DATE", "CALL=EK2K|QSO_DATE=20261103|TIME_ON=1001"},
          {Kind::RestNoDateOrTime, "<CALL:4>EK2K<BAND", "CALL=EK2K|BAND=40M|MODE=SSB"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The header ends in a proper <EOH>, so none of the expected problems can come from the
        // header itself.
        const QByteArray log = "<ADIF_VER:5>3.1.4<EOH>\n" + c.records[0] + '\n' + c.records[1] + '\n' +
                               c.records[2] + '\n' + c.records[3] + '\n';
        const AdifReadResult result = ReadAdif(log);
        ASSERT_EQ(result.records.size(), 3);
        // The intact records of the log by their place in it. Places 0, 2 and 3 are found at 0, 1
        // and 2 in the result, as the second record is left out.
        for (const int whole : {0, 2, 3}) {
            const AdifRecord& record = result.records.at(whole == 0 ? 0 : whole - 1);
            // The expected fields come from reading the same record alone, which shows that the
            // damaged neighbour neither took nor added a field. value(0) gives an empty record if
            // that reading fails, so the comparison fails without an index out of range.
            EXPECT_EQ(FieldLines(record.fields),
                      FieldLines(ReadAdif(c.records[whole]).records.value(0).fields));
            EXPECT_EQ(record.number, whole + 1) << "the cut record keeps its number";
            EXPECT_EQ(record.offset, log.indexOf(c.records[whole]));
        }
        // Guards the indexing below, which runs over the expected problems and not over those
        // reported.
        ASSERT_EQ(result.problems.size(), qsizetype(c.problems.size()));
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            const AdifProblem& problem = result.problems.at(qsizetype(i));
            EXPECT_EQ(problem.kind, c.problems[i].kind);
            EXPECT_EQ(problem.record, 2);
            // Offsets refer to the joined log, header included, so the position is looked up there
            // and not in the single record.
            EXPECT_EQ(problem.offset, log.indexOf(c.problems[i].at));
            EXPECT_TRUE(problem.Text().startsWith(QStringLiteral("Record 2, byte %1: ").arg(problem.offset)));
            EXPECT_EQ(FieldLines(problem.fields).join('|'), QLatin1String(c.problems[i].fields));
        }
    }

    // A LoTW report cut inside a value, without its end mark, and a whole
    // report after it: read as a file and as a LoTW report alike.
    const QByteArray first = AdifSample("lotwreport.adi");
    // The tag "<QSO_DATE:8>" has 12 characters, and 4 more keep just "2024" of the date. The
    // declared length of 8 then also covers "ARRL", the first word of the report that follows, so
    // the cut has to be recognised although the value seems complete.
    const qsizetype inValue = first.indexOf("<QSO_DATE:8>20240513") + 16;
    // If the text is not in the sample, indexOf gives -1 and the sum is 15. The check stops the
    // test before the sample is cut at a meaningless place.
    ASSERT_GT(inValue, 16);
    const QByteArray joined = first.left(inValue) + kLotwReport;
    const AdifReadResult whole = ReadAdif(first);
    // In LoTW mode an end mark would stop the reading, but the first report lost its mark with the
    // cut. The second report must therefore be reached in both modes.
    for (const bool lotwReport : {false, true}) {
        SCOPED_TRACE(lotwReport ? "a LoTW report" : "a file");
        const AdifReadResult report = ReadAdif(joined, lotwReport);
        // The header stays that of the first report. The second one declares 2026-11-03 22:05:31
        // for the same field, which must not replace it.
        EXPECT_EQ(report.header.Value(u"APP_LoTW_LASTQSL"), "2024-05-30 21:14:07");
        ASSERT_EQ(report.records.size(), 2);
        EXPECT_EQ(FieldLines(report.records.at(0).fields), FieldLines(whole.records.at(0).fields));
        EXPECT_EQ(FieldLines(report.records.at(1).fields),
                  (QStringList{"APP_LoTW_OWNCALL=R1ABC", "STATION_CALLSIGN=R1ABC", "CALL=K1ABC", "BAND=40M",
                               "FREQ=7.07400", "MODE=FT8", "APP_LoTW_MODEGROUP=DATA", "QSO_DATE=20261103",
                               "TIME_ON=201500", "QSL_RCVD=Y", "QSLRDATE=20261103"}));
        EXPECT_EQ(report.records.at(1).number, 3);
        ASSERT_EQ(report.Kinds(), QList<Kind>{Kind::CutByNextRecord});
        EXPECT_EQ(report.problems.at(0).record, 2);
        // The bytes before the cut are the same in both inputs, so the uncut sample tells where
        // the damaged record begins.
        EXPECT_EQ(report.problems.at(0).offset, whole.records.at(1).offset);
    }
}

// The form is decided by the file: the code page as soon as the file holds
// a byte sequence that UTF-8 does not allow.
TEST(AdifReader, DecidesTheTextForm) {
    // Four letters, but 8 bytes in UTF-8 and 4 in the code page, hence <NAME:8> and <NAME:4>
    // below. The code-page bytes are not valid UTF-8, which is what the decision depends on.
    const QByteArray utf8Name = QString::fromUtf8("Иван").toUtf8();
    const QByteArray cp1251Name("\xC8\xE2\xE0\xED");
    // Valid UTF-8 in one record, the code page in the next: the code page.
    const AdifReadResult mixed = ReadAdif("<NAME:8>" + utf8Name + "<EOR><NAME:4>" + cp1251Name + "<EOR>");
    // What becomes of the UTF-8 name in such a file is checked in ReadsEachValueByWhatItHolds.
    EXPECT_EQ(mixed.form, TextCodec::Form::CodePage);
    ASSERT_EQ(mixed.records.size(), 2);
    EXPECT_EQ(mixed.records.at(1).Value(u"NAME"), QString::fromUtf8("Иван"));

    // A header that declares UTF-8 wins over stray code-page bytes, which are
    // still read in the code page and reported.
    const AdifReadResult declared =
        ReadAdif("log <ENCODING:5>UTF-8 <EOH><NAME:8>" + utf8Name + "<EOR><NAME:4>" + cp1251Name + "<EOR>");
    EXPECT_EQ(declared.form, TextCodec::Form::Utf8);
    ASSERT_EQ(declared.records.size(), 2);
    EXPECT_EQ(declared.records.at(0).Value(u"NAME"), QString::fromUtf8("Иван"));
    // The declared form settles what the file is, not how each value is read: these bytes still
    // give the right name, and the NotUtf8 problem is the trace of it.
    EXPECT_EQ(declared.records.at(1).Value(u"NAME"), QString::fromUtf8("Иван"));
    EXPECT_EQ(declared.Kinds(), QList<Kind>{Kind::NotUtf8});

    // Code-page bytes far behind the first UTF-8 text: that value alone falls back.
    QByteArray late = "<NAME:8>" + utf8Name + "<EOR>";
    // The filler is plain ASCII, which reads the same in both forms, so it adds distance without
    // any evidence for either. With the two names side by side, as in the first case, the form
    // would be the code page.
    while (late.size() < 100000)
        late += "<CALL:4>W1AW<BAND:3>20M<MODE:2>CW<EOR>\n";
    late += "<NAME:4>" + cp1251Name + "<EOR>";
    const AdifReadResult fallback = ReadAdif(late);
    EXPECT_EQ(fallback.form, TextCodec::Form::Utf8);
    EXPECT_EQ(fallback.records.first().Value(u"NAME"), QString::fromUtf8("Иван"));
    // Both names come out alike although the first was read as UTF-8 and the last in the code
    // page.
    EXPECT_EQ(fallback.records.last().Value(u"NAME"), QString::fromUtf8("Иван"));
    EXPECT_EQ(fallback.Kinds(), QList<Kind>{Kind::NotUtf8});
}

// A log merged from two programs mixes UTF-8 and the code page: each value
// is read by what it holds, and every value read against the file's form is
// listed.
TEST(AdifReader, ReadsEachValueByWhatItHolds) {
    const QByteArray latin1("J\xFC"
                            "rgen");
    // The same name in 7 bytes, as "ü" takes two in UTF-8 and one in the other array. That is why
    // the lengths below are 6 and 7.
    const QByteArray utf8 = QString::fromUtf8("Jürgen").toUtf8();
    const AdifReadResult mixed = ReadAdif("<NAME:6>" + latin1 + "<EOR><CALL:4>W1AW<NAME:7>" + utf8 + "<EOR>");
    EXPECT_EQ(mixed.form, TextCodec::Form::CodePage) << "the first text decides";
    ASSERT_EQ(mixed.records.size(), 2);
    // Compared with the result of DecodeCodePage and not with "Jürgen", because the byte 0xFC is a
    // different letter in other code pages, such as a Cyrillic one.
    EXPECT_EQ(mixed.records.at(0).Value(u"NAME"), TextCodec::DecodeCodePage(latin1));
    EXPECT_EQ(mixed.records.at(1).Value(u"NAME"), QString::fromUtf8("Jürgen"));
    // Just the value that goes against the file's form is listed. The first name agrees with the
    // code page and is no problem.
    ASSERT_EQ(mixed.Kinds(), QList<Kind>{Kind::Utf8InCodePage});
    EXPECT_EQ(mixed.problems.at(0).record, 2);
    EXPECT_EQ(mixed.problems.at(0).field, "NAME");
    EXPECT_TRUE(mixed.problems.at(0).Text().endsWith("read as UTF-8"))
        << mixed.problems.at(0).Text().toStdString();

    // The other way round each value reads the same; the UTF-8 one is still the guess.
    const AdifReadResult other = ReadAdif("<NAME:7>" + utf8 + "<EOR><NAME:6>" + latin1 + "<EOR>");
    // Here UTF-8 comes first, yet the invalid byte after it still makes the file a code-page one.
    // The reported value is again the UTF-8 name, now in record 1.
    EXPECT_EQ(other.form, TextCodec::Form::CodePage);
    ASSERT_EQ(other.records.size(), 2);
    EXPECT_EQ(other.records.at(0).Value(u"NAME"), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(other.records.at(1).Value(u"NAME"), TextCodec::DecodeCodePage(latin1));
    ASSERT_EQ(other.Kinds(), QList<Kind>{Kind::Utf8InCodePage});
    EXPECT_EQ(other.problems.at(0).record, 1);
}

TEST(AdifReader, RefusesFieldsAndRecordsBeyondTheCaps) {
    // Ten bytes over the cap, with a correct length in the tag. The field alone is refused: the
    // reader has to pass over the whole value to find BAND behind it and keep the record.
    const QByteArray huge(AdifReader::FieldCap + 10, 'x');
    const AdifReadResult longField = ReadAdif("<CALL:4>W1AW<NOTES:" + QByteArray::number(huge.size()) + ">" +
                                              huge + "<BAND:3>20M<EOR><CALL:5>DL1AB<EOR>");
    EXPECT_EQ(Lines(longField), (QStringList{"CALL=W1AW|BAND=20M", "CALL=DL1AB"}));
    ASSERT_EQ(longField.Kinds(), QList<Kind>{Kind::FieldTooLong});
    EXPECT_EQ(longField.problems.at(0).field, "NOTES");

    QByteArray many;
    // The "<=" makes one field more than the cap, the smallest record that is too large. Unlike a
    // long value, this costs the whole record.
    for (int i = 0; i <= AdifReader::RecordFieldCap; ++i)
        many += "<F:1>x";
    const AdifReadResult manyFields = ReadAdif(many + "<EOR><CALL:5>DL1AB<EOR>");
    EXPECT_EQ(Lines(manyFields), QStringList{"CALL=DL1AB"});
    EXPECT_EQ(manyFields.Kinds(), QList<Kind>{Kind::RecordTooLarge});
    // The refused record keeps number 1, so later numbers still match the places in the file.
    EXPECT_EQ(manyFields.records.at(0).number, 2);
}

// The reader takes the device block by block: a record near the start is
// handed on long before the end of a large file has been read.
TEST(AdifReader, ReadsAsItGoes) {
    const QByteArray line = "<CALL:4>W1AW<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240512<EOR>\n";
    const qint64 lines = 300000;
    // The second part is given by its total size in bytes, not by a number of repeats. One line
    // has 59 bytes, so 300000 of them make 17700000 bytes, which the device produces on demand.
    GeneratedAdifDevice device({GeneratedAdifDevice::Text("big log<EOH>\n"), {line, lines * line.size()}});
    AdifReader reader;
    QList<qint64> progress;
    // Connected before Start, so that no report can be missed. A lambda without a context object
    // is called directly during the emit, and no event loop is needed.
    QObject::connect(&reader, &AdifReader::Progress, [&progress](qint64 read, qint64) { progress << read; });
    reader.Start(device);
    AdifRecord record;
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(record.Value(u"CALL"), "W1AW");
    // Must stand before the loop that reads the rest. The bound of four blocks allows some reading
    // ahead but fails if the reader takes in the whole device first.
    EXPECT_LE(device.Produced(), 4 * AdifInputBuffer::BlockSize);
    // Starts at 1 because the record read above is already taken from the reader.
    qint64 count = 1;
    while (reader.Next(record))
        ++count;
    EXPECT_EQ(count, lines);
    EXPECT_EQ(device.Produced(), device.Size());
    // last() must not be called on an empty list, hence the ASSERT.
    ASSERT_FALSE(progress.isEmpty());
    // Equal neighbours are allowed; the number of bytes read may just not go backwards.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.last(), device.Size());
}

TEST(AdifReader, ReportsProgressOfAFile) {
    QByteArray bytes = "log<EOH>";
    // The header has 8 bytes and each record 18, a sum that is never divisible by 3. The log
    // therefore cannot end exactly on the third block; it runs a few bytes into a fourth, and the
    // count of four reports below relies on this.
    while (bytes.size() < 3 * AdifInputBuffer::BlockSize)
        bytes += "<CALL:4>W1AW<EOR>\n";
    // QBuffer works on the array it is given and does not copy it, so bytes must stay alive and
    // unchanged while the reader uses it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    AdifReader reader;
    QList<std::pair<qint64, qint64>> progress;
    QObject::connect(&reader, &AdifReader::Progress, [&progress](qint64 read, qint64 total) {
        progress.append({read, total});
    });
    reader.Start(buffer);
    // The total is known right after Start, before the first record is asked for.
    EXPECT_EQ(reader.TotalBytes(), bytes.size());
    AdifRecord record;
    // The records do not matter here; the loop just takes the reader to the end of the data.
    while (reader.Next(record)) {
    }
    EXPECT_EQ(reader.BytesRead(), bytes.size());
    // Three full blocks and the short rest give one report each. The first carries exactly one
    // block, the last the full size, and both name the same total.
    ASSERT_EQ(progress.size(), 4);
    EXPECT_EQ(progress.first(), std::make_pair(qint64(AdifInputBuffer::BlockSize), qint64(bytes.size())));
    EXPECT_EQ(progress.last(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
}
