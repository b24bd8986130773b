/*
 * Checks the contest report export at two levels. Plain text helpers are fed literal values: the
 * exchange split, the record line, the file name, the band label and the reason a record is
 * refused. The report window is then driven through hooks that record its dialogs, with contacts
 * added to the fixture's log and the written files read back as bytes. Header items pass between
 * window, store and tests through EDI/EDI.xml in the data folder, so a test that needs a special
 * header writes it before it builds the window.
 */
#include "../ContestLogFixture.h"
#include "logbook/formats/edi/EdiReport.h"
#include "logbook/formats/edi/EdiReportValues.h"
#include "logbook/formats/edi/TfmEDIformat.h"
#include "platform/DataFolder.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An exchange is split at blanks into report, serial and rest, and a run of blanks counts as one
// separator. The serial is padded to three digits: "59 1" gives 001, while 1234 stays as it is. A
// missing serial becomes 000, even for an empty exchange. "59-5" holds no blank, so all of it
// stays in the report part.
TEST(EdiReportValues, SerialNumbersAreZeroFilled) {
    const struct {
        const char* Sent;
        const char* Received;
        EdiReportValues Expected;
    } cases[] = {
        {"59 1", "59 12 KO85WS", {"59", "001", "", "59", "012", "KO85WS"}},
        {"59", "", {"59", "000", "", "", "000", ""}},
        {"599  1234 X", "59-5", {"599", "1234", "X", "59-5", "000", ""}},
    };
    for (const auto& c : cases) {
        const EdiReportValues v = EdiReportValues::From(QString::fromLatin1(c.Sent), QString::fromLatin1(c.Received));
        // Comparing both sides as lists prints all six parts when one of them differs.
        EXPECT_EQ(QStringList({v.S1, v.S2, v.S3, v.R1, v.R2, v.R3}),
                  QStringList({c.Expected.S1, c.Expected.S2, c.Expected.S3, c.Expected.R1, c.Expected.R2,
                               c.Expected.R3}))
            << c.Sent << " / " << c.Received;
    }
}

// The date becomes yymmdd, the time loses its colon, and the mode code "1" is supplied by the
// caller. Unused fields stay as empty places, because a reader finds each value by its position.
TEST(EdiReport, QsoRecordHasTheFifteenPublishedFields) {
    QsoRecord qso;
    qso.QSODate = QDate(2011, 3, 5);
    qso.QSOTime = "09:05";
    qso.CallSign = "OK1KHL";
    qso.QSOReportSent = "59 1";
    qso.QSOReportRecived = "59 27 JO70FD";
    const QString line = EdiReport::QsoLine(qso, "1");
    // "JO70FD", the third part of the received exchange, lands in the tenth field; the ninth stays
    // empty between two separators. Five empty fields close the record.
    EXPECT_EQ(line, "110305;0905;OK1KHL;1;59;001;59;027;;JO70FD;;;;;");
    EXPECT_EQ(line.split(';').size(), 15);
    // The slash of a portable call would split the file name into folders, so it becomes a hyphen.
    // The band is written as a plain number, without padding zeros.
    EXPECT_EQ(EdiReport::FileName("UA3AAA/P", 144), "UA3AAA-P 144MHz.edi");
    EXPECT_EQ(EdiReport::FileName("UA3AAA", 0.136), "UA3AAA 0.136MHz.edi");
}

// Several logged values share one label: 1200 and 1296 both give "1,3 GHz", with a decimal comma.
// The label can differ from the number in the file name, as 144 gives "145 MHz". A band outside
// the list, here 28, falls back to its own number with "MHz".
TEST(EdiReport, PBandTakesTheBandNamesOfTheRegionOneList) {
    const struct {
        double Band;
        const char* Label;
    } cases[] = {{50, "50 MHz"},      {70, "70 MHz"},      {144, "145 MHz"},  {432, "435 MHz"},
                 {1200, "1,3 GHz"},   {1296, "1,3 GHz"},   {2320, "2,3 GHz"}, {2400, "2,3 GHz"},
                 {3400, "3,4 GHz"},   {5650, "5,7 GHz"},   {5760, "5,7 GHz"}, {10368, "10 GHz"},
                 {24048, "24 GHz"},   {47088, "47 GHz"},   {76032, "76 GHz"}, {122250, "122 GHz"},
                 {134928, "134 GHz"}, {241920, "248 GHz"}, {28, "28 MHz"}};
    for (const auto& c : cases)
        EXPECT_EQ(EdiReport::BandLabel(c.Band), c.Label) << c.Band;
}

// Fields are judged by position, since each place has its own width. The list may stop early: six
// fields are enough for a verdict. An empty result means the record can be written.
TEST(EdiReport, AValueThatWouldBreakARecordIsNamed) {
    const struct {
        QStringList Fields;
        const char* Reason; // empty: the fields make a record
    } cases[] = {
        {{"240504", "1405", "OK1KHL", "1", "59", "001"}, ""},
        {{"240504", "1405", "OK1;X", "1", "59", "001"}, "\";\" in \"OK1;X\""},
        {{"240504", "1405", "OK1KHL", "1", "59", "001;2"}, "\";\" in"},
        {{"240504", "1405", QString::fromUtf8("ОК1КХЛ"), "1", "59", "001"}, "a character outside ASCII in"},
        {{"240504", "1405", "OK1KHL\r\n", "1", "59", "001"}, "a line break in"},
        {{"240504", "1405", "OK1KHL", "1", "59\t", "001"}, "a tab in"},
        // REG1TEST's widths: call 14, RST 3, numbers 4, locator 6.
        {{"240504", "1405", "DL1ABCDEFGHIJK", "1", "599", "9999", "599", "0001", "", "JO70FD"}, ""},
        {{"240504", "1405", "DL1ABCDEFGHIJKL", "1", "59", "001"},
         "the call \"DL1ABCDEFGHIJKL\" (15 characters) is wider than its field of 14"},
        {{"240504", "1405", "OK1KHL", "1", "59", "001", "59", QString(40, QLatin1Char('7'))},
         "the received number \"7777777777777777777777777777777777777777\" (40 characters) is wider than its "
         "field of 4"},
        {{"240504", "1405", "OK1KHL", "1", "5999", "001"}, "the sent RST \"5999\""},
        {{"240504", "1405", "OK1KHL", "1", "59", "001", "59", "001", "", "JO70FD12"}, "the received locator"},
    };
    for (const auto& c : cases) {
        const QString fault = EdiReport::RecordFault(c.Fields);
        // An empty reason needs its own branch, because startsWith("") is true for every string
        // and would let any fault pass. The other cases give only the opening of the message,
        // which may go on with the quoted value.
        if (QLatin1StringView(c.Reason).isEmpty())
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.startsWith(QString::fromUtf8(c.Reason))) << fault.toStdString();
    }
}

TEST(EdiHeaderStore, ShippedHeaderIsTheDefaultAndKeepsItsOrder) {
    TestEnvironment env;
    ASSERT_TRUE(DataFolder::EnsureSeeded());
    EdiHeaderStore shipped;
    ASSERT_TRUE(shipped.Load(DataFolder::Resolve("EDI/EDI.xml")));
    EXPECT_EQ(shipped.Items(), EdiHeaderStore::Defaults().Items());
    // The value ends in 21 blanks, so loading must not trim it.
    EXPECT_EQ(shipped.Value("CQSOs"), "0;0" + QString(21, ' '));

    EdiHeaderStore edited = shipped;
    // These characters have a meaning in XML, so the round trip succeeds only if saving escapes
    // them and loading restores them.
    edited.SetValue("PCall", "UA3AAA <&> \"x\"");
    const QString path = env.Home() + "again.xml";
    ASSERT_TRUE(edited.Save(path));
    EdiHeaderStore read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read.Items(), edited.Items());
    // The store already holds items here, which makes it visible whether a failed load would clear
    // them.
    EXPECT_FALSE(read.Load(env.Home() + "missing.xml"));
    EXPECT_EQ(read.Items(), edited.Items()) << "a failed read leaves the items";
}

class EdiWindowTest : public ContestLogFixture {
protected:
    // The lambdas capture the fixture, so a window must not outlive it; the tests keep their
    // windows as locals. CurrentLog copies log_ at each call, so a test can set the call sign up
    // to the moment the window asks.
    TfmEDIformat::Hooks Hooks() {
        TfmEDIformat::Hooks hooks;
        hooks.CurrentLog = [this] { return std::optional<LogConfig>(log_); };
        hooks.OpenFile = [this](const QString& path) { opened_ << path; };
        // Always answers yes, so a confirmed action runs straight on, and the question is kept for
        // checking.
        hooks.Ask = [this](const QString& question) {
            questions_ << question;
            return true;
        };
        hooks.ShowWarning = [this](const QString& text) { warnings_ << text; };
        hooks.ShowMessage = [this](const QString& text) { messages_ << text; };
        hooks.ShowError = [this](const QString& text) { errors_ << text; };
        // The fixed day makes the folder name predictable: 8 May 2024 gives Report20240508, which
        // ReportFile relies on.
        hooks.Today = [] { return QDate(2024, 5, 8); };
        return hooks;
    }
    // With an empty name the result is the report folder itself, with its trailing slash.
    QString ReportFile(const QString& name) const {
        return DataFolder::Path() + "EDI/Report20240508/" + name;
    }

    FormStorage storage_;
    // GoogleTest builds a new fixture for each test, so these lists start empty. Within a test
    // they keep growing over repeated clicks, so a check on their size belongs right after the run
    // it judges.
    QStringList opened_, questions_, warnings_, errors_, messages_;
};

TEST_F(EdiWindowTest, OneFilePerBandWithTheHeaderAndCountedRecords) {
    // The 14:05 contact is added before the 14:01 one, so the record order checked below can come
    // only from sorting by time.
    Add(Contact("OK1KHL", QDate(2024, 5, 4), "14:05", "144.300", 144, "SSB", "59 2", "59 27 JO70FD"));
    Add(Contact("DL0GTH", QDate(2024, 5, 4), "14:01", "144.050", 144, "CW", "599 1", "599 113 JO50WC"));
    Add(Contact("OM3KII", QDate(2024, 5, 4), "15:30", "432.200", 432, "FM", "59 3", "59 8 JN88NC"));
    // Band 0 belongs to no file. The contact must turn up in the warning without stopping the
    // other bands.
    Add(Contact("NOBAND", QDate(2024, 5, 4), "15:31", "", 0, "FM", "59 4", "59 9"));
    log_.CallSign = "DL1AAA/P";
    TfmEDIformat window(storage_, 0, Hooks());
    // Asserted, not just expected: topLevelItem() returns null for a missing index, and the next
    // lines dereference it.
    ASSERT_EQ(window.SrcList.topLevelItemCount(), EdiHeaderStore::Defaults().Items().size());
    window.SrcList.setCurrentItem(window.SrcList.topLevelItem(2));
    EXPECT_EQ(window.windowTitle(), "PCall");
    EXPECT_TRUE(window.sMemo1.toPlainText().startsWith("PCall=Call sign")) << "the item's help";
    // Real key events go through the edit field, which proves that typing reaches the value column
    // of the selected item.
    window.sEdit1.setFocus();
    QTest::keyClicks(&window.sEdit1, "DL1AAA/P");
    EXPECT_EQ(window.SrcList.topLevelItem(2)->text(1), "DL1AAA/P");

    window.GenerateReportBt.click();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    const QString on2m = ReportFile("DL1AAA-P 144MHz.edi");
    const QString on70cm = ReportFile("DL1AAA-P 432MHz.edi");
    EXPECT_EQ(window.LastResult().Files, QStringList({on2m, on70cm}));
    EXPECT_EQ(QDir(ReportFile(QString())).entryList(QDir::Files).size(), 2);
    ASSERT_EQ(warnings_.size(), 1) << "the row without a band is reported";
    EXPECT_TRUE(warnings_.first().contains("NOBAND"));
    ASSERT_EQ(messages_.size(), 1) << "where the files went";
    EXPECT_TRUE(messages_.first().contains(QDir::toNativeSeparators(ReportFile(QString()))))
        << messages_.first().toStdString();
    EXPECT_TRUE(messages_.first().contains("DL1AAA-P 432MHz.edi"));

    const QStringList lines = QString::fromUtf8(Bytes(on2m)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.first(), "[REG1TEST;1]");
    EXPECT_TRUE(lines.contains("PCall=DL1AAA/P"));
    EXPECT_TRUE(lines.contains("PBand=145 MHz"));
    const qsizetype records = lines.indexOf("[QSORecords;2]");
    // A missing count line gives -1 and ends the test here, before records - 1 is used as an
    // index.
    ASSERT_GT(records, 0);
    EXPECT_EQ(lines.at(records - 1), "[Remarks]");
    // The mode codes show here: 2 for CW, 1 for SSB. Serials 1 and 2 are padded to 001 and 002,
    // while 113 already has three digits.
    EXPECT_EQ(lines.mid(records + 1), QStringList({"240504;1401;DL0GTH;2;599;001;599;113;;JO50WC;;;;;",
                                                   "240504;1405;OK1KHL;1;59;002;59;027;;JO70FD;;;;;"}));
    for (const QString& file : {on2m, on70cm}) {
        const QStringList all = QString::fromUtf8(Bytes(file)).split("\r\n", Qt::SkipEmptyParts);
        // A pattern is needed because the count differs between the files: two records on 144, one
        // on 432.
        const qsizetype start = all.indexOf(QRegularExpression("\\[QSORecords;\\d+\\]"));
        for (const QString& record : all.mid(start + 1))
            EXPECT_EQ(record.count(';'), 14) << record.toStdString();
    }
    EXPECT_TRUE(QString::fromUtf8(Bytes(on70cm)).contains("PBand=435 MHz\r\n"));

    // A second run the same day writes the same files again.
    const QByteArray first = Bytes(on2m);
    // Spoiling the file first shows that the second run really rewrites it; otherwise an untouched
    // file would pass the comparison too.
    Write(on2m, "old");
    window.GenerateReportBt.click();
    EXPECT_EQ(Bytes(on2m), first);
    EXPECT_EQ(QDir(ReportFile(QString())).entryList(QDir::Files).size(), 2);
}

// A fresh header names the log's call unless the operator sets PCall, and
// each band's file counts the records it holds.
TEST_F(EdiWindowTest, OwnCallAndQsoCountOfEachBand) {
    Add(Contact("OK1KHL", QDate(2024, 5, 4), "14:05", "144.300", 144, "SSB", "59 2", "59 27 JO70FD"));
    Add(Contact("DL0GTH", QDate(2024, 5, 4), "14:01", "144.050", 144, "CW", "599 1", "599 113 JO50WC"));
    Add(Contact("OK1;X", QDate(2024, 5, 4), "14:06", "144.300", 144, "SSB", "59 3", "59 28 JO70FD"));
    Add(Contact("OM3KII", QDate(2024, 5, 4), "15:30", "432.200", 432, "FM", "59 3", "59 8 JN88NC"));
    log_.CallSign = "UA3AAA";
    struct Case {
        const char* PCall;
        const char* Written;
    };
    // An empty PCall and one of blanks alone both fall back to the log's call. Each round builds a
    // new window on the header saved by the round before, so PCall is set afresh every time.
    for (const Case& c : {Case{"", "UA3AAA"}, Case{"   ", "UA3AAA"}, Case{"R3A/P", "R3A/P"}}) {
        SCOPED_TRACE(c.PCall);
        TfmEDIformat window(storage_, 0, Hooks());
        window.SrcList.setCurrentItem(window.SrcList.topLevelItem(2));
        ASSERT_EQ(window.SrcList.currentItem()->text(0), "PCall");
        window.sEdit1Change(c.PCall);
        window.GenerateReportBt.click();
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
        // The file name follows the log's call even in the round where PCall is "R3A/P".
        const QStringList on2m = QString::fromLatin1(Bytes(ReportFile("UA3AAA 144MHz.edi"))).split("\r\n");
        const QStringList on70cm = QString::fromLatin1(Bytes(ReportFile("UA3AAA 432MHz.edi"))).split("\r\n");
        EXPECT_TRUE(on2m.contains(QString("PCall=") + c.Written)) << on2m.join('\n').toStdString();
        EXPECT_TRUE(on70cm.contains(QString("PCall=") + c.Written));
        // The refused "OK1;X" is neither written nor counted; the band multiplier is kept.
        EXPECT_TRUE(on2m.contains("[QSORecords;2]"));
        // Only the first number of the stored "0;0" is replaced: two accepted contacts on 144 give
        // "2;0", and the 21 blanks stay.
        EXPECT_TRUE(on2m.contains("CQSOs=2;0" + QString(21, ' '))) << on2m.join('\n').toStdString();
        EXPECT_TRUE(on70cm.contains("CQSOs=1;0" + QString(21, ' ')));
        EdiHeaderStore stored;
        ASSERT_TRUE(stored.Load(DataFolder::Resolve("EDI/EDI.xml")));
        // The fallback call goes into the report only. Saving it would fix this log's call in the
        // header for later logs.
        EXPECT_EQ(stored.Value("PCall"), c.PCall) << "the header keeps what the operator set";
    }
}

TEST_F(EdiWindowTest, HostileValuesAreListedNotWritten) {
    Add(Contact("OK1KHL", QDate(2024, 5, 4), "14:05", "144.300", 144, "SSB", "59 2", "59 27 JO70FD"));
    Add(Contact("OK1;X", QDate(2024, 5, 4), "14:06", "144.300", 144, "SSB", "59 3", "59 28 JO70FD"));
    // The call is in Cyrillic letters that resemble Latin ones, so only a check of the characters
    // themselves can refuse it.
    Add(Contact(QString::fromUtf8("ОК1АБ"), QDate(2024, 5, 4), "14:07", "144.300", 144, "SSB", "59 4",
                "59 29"));
    Add(Contact("OK2ABC", QDate(2024, 5, 4), "14:08", "144.300", 144, "SSB", "59 5", "59 30;JO70"));
    // Carries two faults, a call of 20 characters and a number of five, to show that both are
    // listed for one row.
    Add(Contact("DL9ABCDEFGHIJKLMNOPQ", QDate(2024, 5, 4), "14:09", "144.300", 144, "SSB", "59 6",
                "59 31777"));
    Add(Contact("OK2ABD", QDate(2024, 5, 4), "14:10", "144.300", 144, "SSB", "59 7", "59 777777777777"));
    log_.CallSign = "DL1AAA";
    TfmEDIformat window(storage_, 0, Hooks());
    window.SrcList.setCurrentItem(window.SrcList.topLevelItem(0));
    // Header text is converted to ASCII, unlike contact values, which are refused: the Cyrillic
    // words are transliterated and "Č" loses its accent.
    window.sEdit1Change(QString::fromUtf8("Полевой день Čechy"));
    window.GenerateReportBt.click();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    // Five rows are refused, yet they share a single warning.
    ASSERT_EQ(warnings_.size(), 1);
    for (const char* call : {"OK1;X", "OK2ABC"})
        EXPECT_TRUE(warnings_.first().contains(call)) << warnings_.first().toStdString();
    for (const char* row : {"2024-05-04 14:09 DL9ABCDEFGHIJKLMNOPQ: the call \"DL9ABCDEFGHIJKLMNOPQ\" (20 "
                            "characters) is wider than "
                            "its field of 14; the received number \"31777\" (5 characters)",
                            "2024-05-04 14:10 OK2ABD: the received number"})
        EXPECT_TRUE(warnings_.first().contains(QLatin1StringView(row))) << warnings_.first().toStdString();
    EXPECT_TRUE(warnings_.first().contains(QString::fromUtf8("ОК1АБ")));
    const QByteArray bytes = Bytes(ReportFile("DL1AAA 144MHz.edi"));
    // Both bounds matter: a byte above 0x7F is negative where char is signed and fails the lower
    // one, and fails the upper one where char is unsigned.
    for (const char c : bytes)
        EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c <= 0x7E)) << int(c);
    const QStringList lines = QString::fromLatin1(bytes).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains("[QSORecords;1]"));
    EXPECT_TRUE(lines.contains("TName=Polevoy den' Cechy")) << lines.join('\n').toStdString();
}

TEST_F(EdiWindowTest, RestoreDefaultRewritesTheHeader) {
    const QString path = DataFolder::Resolve("EDI/EDI.xml");
    // Written before the window is built, because the window reads its header at construction. The
    // two items seen next prove that the file, not the defaults, was loaded.
    Write(path, "<ediformat><REG1TEST><TName>Test</TName><PBand>old</PBand></REG1TEST></ediformat>");
    TfmEDIformat window(storage_, 0, Hooks());
    EXPECT_EQ(window.SrcList.topLevelItemCount(), 2);
    window.Button1.click();
    EXPECT_EQ(questions_, QStringList{"Restote default?"});
    EXPECT_EQ(window.SrcList.topLevelItemCount(), EdiHeaderStore::Defaults().Items().size());
    // Reading the file again shows that the defaults were also saved at once, not just displayed.
    EdiHeaderStore saved;
    ASSERT_TRUE(saved.Load(path));
    EXPECT_EQ(saved.Items(), EdiHeaderStore::Defaults().Items());
}

} // namespace
