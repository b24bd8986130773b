/*
 * Runs a table of ADIF records through AdifColumnMap and checks the log contact that comes out.
 * Each case carries its own record, settings and check and, where the map has to stop, the name of
 * the failing field. Small helpers build the inputs and the contact as it stands before the map.
 * The loop at the end makes a new map and a new contact for each case, so no case sees what
 * another left behind. It asks for the failing field after Apply, since the answer belongs to that
 * call.
 */
#include "logbook/formats/adif/AdifColumnMap.h"
#include "core/QsoRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Keeps the fields in the order given, which the case with NAME twice relies on. The third member
// of a field stays empty.
AdifRecord Record(std::initializer_list<std::pair<const char*, const char*>> fields) {
    AdifRecord record;
    for (const auto& [name, value] : fields)
        record.fields.append({QString::fromUtf8(name), QString::fromUtf8(value), {}});
    return record;
}

AdifColumnMapSettings Settings(FrequencyFormat format = FrequencyFormat::Freqformat1, bool timeOff = true) {
    AdifColumnMapSettings settings;
    settings.Format = format;
    settings.TimeOffWins = timeOff;
    // A row holds the log's mode, the name looked up and the report. USB therefore finds the SSB
    // row and brings 59 with it.
    settings.Modes = {{"SSB", "USB", "59"}, {"PSK31", "PSK31", "599"}, {"FT4", "FT4", "-10"}};
    settings.DefaultQslInfo = "via bureau";
    return settings;
}

// The map changes a contact in place, so these values show what a record leaves alone: QSL_SENT
// "N" must keep the "F", and VALIDDX "N" must turn true into false.
QsoRecord Defaults() {
    QsoRecord qso;
    qso.QSLSentAdv = "F";
    qso.ValidDX = true;
    return qso;
}

} // namespace

TEST(AdifColumnMap, FieldsBecomeLogColumns) {
    struct Case {
        const char* what;
        AdifRecord record;
        AdifColumnMapSettings settings;
        // The cases look at different columns, so each brings its own expectations as a function.
        std::function<void(const QsoRecord&)> check;
        // Left out where Apply must succeed; otherwise the field at which it must stop and return
        // false.
        const char* failed = "";
    };
    const Case cases[] = {
        {"a call is cleaned", Record({{"call", "ua9_abc\\p"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.CallSign, "UA9ABC/P"); }},
        {"TIME_OFF wins by default", Record({{"TIME_ON", "1200"}, {"TIME_OFF", "121530"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSOTime, "12:15"); }},
        {"TIME_ON when chosen", Record({{"TIME_OFF", "1215"}, {"TIME_ON", "1200"}}),
         Settings(FrequencyFormat::Freqformat1, false),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSOTime, "12:00"); }},
        {"a frequency in the chosen format", Record({{"FREQ", "14.074"}}), Settings(),
         [](const QsoRecord& q) {
             // The text depends on the chosen format, while the band number is a column of its own
             // and is 14.0 for 14.074.
             EXPECT_EQ(q.QSOBand, "14.074.00");
             EXPECT_EQ(q.DigiBand, 14.0);
         }},
        {"the band format", Record({{"FREQ", "14.074"}}), Settings(FrequencyFormat::Freqformat4),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSOBand, "14"); }},
        {"a band without frequency", Record({{"BAND", "40m"}}), Settings(),
         [](const QsoRecord& q) {
             // With the band alone, the frequency becomes the lower end of 40 m, 7 MHz, written in
             // the chosen format.
             EXPECT_EQ(q.DigiBand, 7.0);
             EXPECT_EQ(q.QSOBand, "7.000.00");
         }},
        {"a frequency with a comma is none", Record({{"FREQ", "14,074"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.DigiBand, 0.0); }},
        // Numbers no integer type holds, or no finite number at all.
        {"a frequency beyond any integer keeps its digits", Record({{"FREQ", "99999999999999999999"}}),
         Settings(), [](const QsoRecord& q) { EXPECT_EQ(q.QSOBand, "99999999999999987584.860.16"); }},
        {"an infinite frequency is none", Record({{"FREQ", "inf"}, {"BAND", "40m"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.DigiBand, 7.0); }},
        {"NaN is no frequency", Record({{"FREQ", "nan"}}), Settings(),
         [](const QsoRecord& q) {
             // NaN compares false with every number, so a test for "zero or less" alone would let
             // it through.
             EXPECT_EQ(q.DigiBand, 0.0);
             EXPECT_EQ(q.QSOBand, "");
         }},
        {"the lowest double is no frequency", Record({{"FREQ", "-1.7976931348623157e308"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSOBand, ""); }},
        {"the mode table gives both reports", Record({{"MODE", "USB"}, {"RST_SENT", "57"}}), Settings(),
         [](const QsoRecord& q) {
             // The record's own 57 gives way to the 59 of the table row, and the received report,
             // absent from the record, gets the same 59.
             EXPECT_EQ(q.QSOMode, "SSB");
             EXPECT_EQ(q.QSOReportSent, "59");
             EXPECT_EQ(q.QSOReportRecived, "59");
         }},
        {"PSK takes its submode", Record({{"MODE", "PSK"}, {"SUBMODE", "PSK31"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSOMode, "PSK31"); }},
        {"MFSK takes its submode", Record({{"MODE", "MFSK"}, {"SUBMODE", "FT4"}, {"RST_RCVD", "-05"}}),
         Settings(),
         [](const QsoRecord& q) {
             // MODE names only the group here, so the row is found by the submode. Its -10
             // replaces the -05 received.
             EXPECT_EQ(q.QSOMode, "FT4");
             EXPECT_EQ(q.QSOReportRecived, "-10");
         }},
        {"a submode without a row of its own keeps the log's mode",
         Record({{"MODE", "SSB"}, {"SUBMODE", "LSB"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSOMode, "SSB"); }},
        {"a submode of a group the table does not name is the mode", Record({{"MODE", "MFSK"}, {"SUBMODE", "JS8"}}),
         Settings(), [](const QsoRecord& q) { EXPECT_EQ(q.QSOMode, "JS8"); }},
        {"our own field gives back a mode ADIF has no name for",
         Record({{"MODE", "PSK"}, {"APP_VORNIK_MODE", "GMSK31"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSOMode, "GMSK31"); }},
        {"an unknown mode stays", Record({{"MODE", "JT9"}}), Settings(),
         [](const QsoRecord& q) {
             // No row matches, so there is no report to fill in either.
             EXPECT_EQ(q.QSOMode, "JT9");
             EXPECT_EQ(q.QSOReportSent, "");
         }},
        {"contest exchanges",
         Record({{"RST_RCVD", "599"}, {"SRX", "001"}, {"RST_SENT", "599"}, {"STX_STRING", "MO"}}), Settings(),
         [](const QsoRecord& q) {
             // The exchange follows the report after one blank, whether it is a number or a text.
             // The zeros of 001 must survive.
             EXPECT_EQ(q.QSOReportRecived, "599 001");
             EXPECT_EQ(q.QSOReportSent, "599 MO");
         }},
        {"a comment alone has no trailing blank", Record({{"COMMENT", "tnx"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSOAddInfo, "tnx"); }},
        {"a comment goes before the notes", Record({{"NOTES", "line1\r\nline2"}, {"COMMENT", "tnx"}}),
         Settings(),
         [](const QsoRecord& q) {
             // NOTES stands first in the record, yet the comment leads: the order of the fields
             // does not decide.
             EXPECT_EQ(q.QSOAddInfo, "tnx line1\r\nline2");
             // The short note is a single line. CR and LF each become a blank, hence two blanks
             // between line1 and line2.
             EXPECT_EQ(q.ShortNote, "tnx line1  line2");
         }},
        {"a comment that is the notes on one line keeps the notes' lines",
         Record({{"COMMENT", "line1  line2"}, {"NOTES", "line1\r\nline2"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSOAddInfo, "line1\r\nline2"); }},
        {"zones are padded", Record({{"CQZ", "5"}, {"ITUZ", "28"}}), Settings(),
         [](const QsoRecord& q) {
             EXPECT_EQ(q.CQZone, "05");
             EXPECT_EQ(q.ITUZone, "28");
         }},
        {"QSL sent states", Record({{"QSL_SENT", "N"}}), Settings(),
         [](const QsoRecord& q) {
             EXPECT_FALSE(q.QSLSent);
             EXPECT_EQ(q.QSLSentAdv, "F");
         }},
        {"QSL queued", Record({{"QSL_SENT", "Q"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSLSentAdv, "Q"); }},
        {"QSL not to be sent", Record({{"QSL_SENT", "I"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSLSentAdv, "N"); }},
        {"confirmations",
         Record({{"QSL_RCVD", "Y"},
                 {"LOTW_QSL_RCVD", "Y"},
                 {"LOTW_QSLRDATE", "20240530"},
                 {"EQSL_QSL_RCVD", "y"}}),
         Settings(),
         [](const QsoRecord& q) {
             // EQSL_QSL_RCVD comes as a small "y" in this record and so must not count as a
             // confirmation.
             EXPECT_TRUE(q.QSLRec);
             EXPECT_TRUE(q.LoTWRec);
             EXPECT_EQ(q.LoTWRecDate, QDate(2024, 5, 30));
             EXPECT_FALSE(q.QSLReceQSLcc) << "only Y counts";
         }},
        {"states and islands take dashes", Record({{"STATE", " MO 12 "}, {"IOTA", "EU 038"}}), Settings(),
         [](const QsoRecord& q) {
             // The outer blanks go before the inner ones become dashes; the other way round, " MO
             // 12 " would end as "-MO-12-".
             EXPECT_EQ(q.State, "MO-12");
             EXPECT_EQ(q.IOTA, "EU-038");
         }},
        {"own fields read back",
         Record({{"AWARDSEX", "RDA:MO-12|WAB:X"}, {"VALIDDX", "N"}, {"NOCALCDXCC", "Y"}, {"MARKER", "Y"}}),
         Settings(),
         [](const QsoRecord& q) {
             // The bar between two awards in the file is a line break in the log.
             EXPECT_EQ(q.AwardsEx, "RDA:MO-12\r\nWAB:X");
             EXPECT_FALSE(q.ValidDX);
             EXPECT_TRUE(q.NoCalcDXCC);
             EXPECT_EQ(q.Marker, 1);
         }},
        {"the log's QSL text fills in", Record({{"CALL", "K1AB"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.QSLInfo, "via bureau"); }},
        {"the first field of a name counts", Record({{"NAME", "Ann"}, {"name", "Bob"}}), Settings(),
         [](const QsoRecord& q) { EXPECT_EQ(q.OMName, "Ann"); }},
        {"unknown fields are left out", Record({{"OPERATOR", "R1ABC"}, {"APP_X", "1"}}), Settings(),
         [](const QsoRecord& q) {
             // The QSL text comes from the settings, not from a field, so it is the one expected
             // difference from the defaults. Comparing whole contacts shows a change in a column
             // nobody thought to check.
             QsoRecord expected = Defaults();
             expected.QSLInfo = "via bureau";
             EXPECT_EQ(q, expected);
         }},
        {"a date with dashes ends the map",
         Record({{"CALL", "K1AB"}, {"QSO_DATE", "2024-03-01"}, {"TIME_ON", "1200"}}), Settings(),
         [](const QsoRecord& q) {
             // What was set before the failure stays, so a caller that gets false holds a partly
             // filled contact: here the call without a time.
             EXPECT_EQ(q.CallSign, "K1AB");
             EXPECT_EQ(q.QSOTime, "") << "nothing after the failing field";
         },
         "QSO_DATE"},
        {"a time that is none", Record({{"TIME_ON", "12:00"}}), Settings(), [](const QsoRecord&) {},
         "TIME_ON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdifColumnMap map(c.settings);
        QsoRecord qso = Defaults();
        // An empty name expects true from Apply, any other name expects false.
        EXPECT_EQ(map.Apply(c.record, qso), QString::fromLatin1(c.failed).isEmpty());
        EXPECT_EQ(map.FailedField(), QString::fromLatin1(c.failed));
        // Runs after a failed Apply too, which is how the partly filled contact gets checked.
        c.check(qso);
    }
}
