/*
 * Exercises how a report list and default report follow from a mode, and how a band text and a
 * change of band follow from a frequency. The mode tests fill a small table, then call SetMode
 * followed by ModeChange, since the row that SetMode leaves behind answers for a mode the table
 * does not hold. Report files put into the fresh home folder take the place of the built-in lists.
 * The band tests hand the selector a stub conversion, and the selector compares each converted
 * band with the last one it kept.
 */
#include "TestEnvironment.h"
#include "logbook/entry/BandSelector.h"
#include "logbook/entry/ModeSelector.h"
#include "logbook/entry/ReportLists.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include <stdexcept>

namespace {

// ASSERT_TRUE returns from this helper only, so a test goes on after a failed open, though it is
// marked as failed. The file is closed and flushed when the QFile goes out of scope, so the
// content is on disk before the caller reads it.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class ModeSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default report picks the list by its pattern: 59, 599 and 595 have one. The blanks
        // around the FM report check trimming, while the empty text, "-10" and "5999" match no
        // pattern and must leave the list empty.
        selector_.FillModeList({{"SSB", "59"},
                                {"CW", "599"},
                                {"PSK31", "595"},
                                {"FM", " 59 "},
                                {"SSTV", ""},
                                {"JT65", "-10"},
                                {"ODD", "5999"}});
    }
    // Declared before the selector so that the test folder exists before the selector is built and
    // outlives it.
    TestEnvironment env_;
    ModeSelector selector_;
};

struct ModeCase {
    const char* mode;
    QStringList list;
    const char* report;
};

TEST_F(ModeSelectorTest, DefaultReportsFollowTheModePattern) {
    const QStringList twoFigures{"59", "58", "57", "56", "55", "54", "53"};
    const ModeCase cases[] = {
        {"SSB", twoFigures, "59"},
        {"CW", {"599", "589", "579", "569", "559", "549", "539"}, "599"},
        {"PSK31", {"595", "585", "575", "565", "555", "545", "535"}, "595"},
        {"FM", twoFigures, "59"},
        {"SSTV", {}, ""},
        {"JT65", {}, "-10"},
        {"ODD", {}, "5999"},
    };
    // Each mode differs from the one before it, so SetMode has to report a change every time.
    for (const ModeCase& c : cases) {
        ASSERT_TRUE(selector_.SetMode(c.mode)) << c.mode;
        const ReportChoice choice = selector_.ModeChange(c.mode);
        EXPECT_EQ(choice.List, c.list) << c.mode;
        EXPECT_EQ(choice.Report, QString(c.report)) << c.mode;
        EXPECT_TRUE(choice.Error.isEmpty()) << c.mode;
        EXPECT_EQ(selector_.CurrentMode(), QString(c.mode));
    }
    // The initial list is not the CW list: its last two entries are 449 and 339 instead of 549 and
    // 539.
    EXPECT_EQ(ReportLists::Initial(), QStringList({"599", "589", "579", "569", "559", "449", "339"}));
}

TEST_F(ModeSelectorTest, SetModeKeepsTheRowOfAnUnknownMode) {
    // An empty mode is no change, even before any mode was set.
    EXPECT_FALSE(selector_.SetMode(""));
    ASSERT_TRUE(selector_.SetMode("CW"));
    selector_.ModeChange("CW");
    EXPECT_FALSE(selector_.SetMode("CW"));
    EXPECT_TRUE(selector_.SetMode("cw")); // letter case counts: not found, still shown
    // No row is called "cw", so the row found for "CW" stays current and gives 599, while the mode
    // shown is the text as typed.
    EXPECT_EQ(selector_.ModeChange("cw").Report, "599");
    EXPECT_EQ(selector_.CurrentMode(), "cw");
    EXPECT_TRUE(selector_.SetMode("SSB"));
    EXPECT_EQ(selector_.ModeChange("SSB").Report, "59");
    // Clearing the entry restores the mode's default, or the row's when unknown.
    EXPECT_EQ(selector_.ReportForClearing("CW"), "599");
    // The row was SSB with 59 until the CW lookup above. Getting 599 for "XX" shows that this
    // lookup moved the row to CW.
    EXPECT_EQ(selector_.ReportForClearing("XX"), "599");
}

TEST_F(ModeSelectorTest, ReportFilesReplaceTheBuiltInLists) {
    // The two files differ in the case of their names and in their line ends. Both must be found,
    // and neither a carriage return nor the final line break may show up in the list.
    WriteFile(env_.Home() + "rst599.dat", "599\r\n579\r\n");
    WriteFile(env_.Home() + "RST59.DAT", "59\n57\n\n55");
    selector_.SetMode("CW");
    EXPECT_EQ(selector_.ModeChange("CW").List, QStringList({"599", "579"}));
    selector_.SetMode("SSB");
    // The blank line in the middle is kept as an entry of its own.
    EXPECT_EQ(selector_.ModeChange("SSB").List, QStringList({"59", "57", "", "55"}));
    // No rst595.dat: the built-in list, and no file is created.
    selector_.SetMode("PSK31");
    EXPECT_EQ(selector_.ModeChange("PSK31").List.size(), 7);
    EXPECT_FALSE(QFile::exists(env_.Home() + "rst595.dat"));
    WriteFile(env_.Home() + "rst595.dat", "");
    // An empty file counts as a list without entries, unlike a missing one, which gives the
    // built-in seven. No SetMode comes between, so ModeChange looks for the file at each call.
    EXPECT_TRUE(selector_.ModeChange("PSK31").List.isEmpty());
}

TEST_F(ModeSelectorTest, UnreadableReportFileFallsBackWithAMessage) {
    const QString path = env_.Home() + "rst599.dat";
    WriteFile(path, "579\n");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    // A user such as root can read the file whatever its permissions say, and then the failure
    // cannot be produced, so the test is skipped.
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions are not enforced for this user";
    selector_.SetMode("CW");
    const ReportChoice choice = selector_.ModeChange("CW");
    EXPECT_EQ(choice.List.size(), 7);
    EXPECT_EQ(choice.Report, "599");
    EXPECT_FALSE(choice.Error.isEmpty());
}

// A band table of three bands; "M" texts are band names and large numbers kHz.
// Texts that are no number throw like the real conversion.
QString StubDigiBand(const QString& text) {
    // Of the band names only 20M is in the table, in either letter case; the others give "0".
    if (text.endsWith('M', Qt::CaseInsensitive))
        return text.compare("20M", Qt::CaseInsensitive) == 0 ? "14" : "0";
    QString number = text;
    number.replace(',', '.');
    const qsizetype dot = number.indexOf('.');
    // Keeps the first dot and drops the later ones, so "14.074.00" becomes "14.07400" and can be
    // read as one number.
    if (dot >= 0)
        number = number.left(dot + 1) + number.mid(dot + 1).remove('.');
    bool ok = false;
    double mhz = number.toDouble(&ok);
    // 14074.0 becomes 14.074. This may run before the check of ok because a failed conversion
    // yields 0, which is never scaled.
    if (mhz > 1000)
        mhz /= 1000; // kHz
    if (!ok)
        throw std::invalid_argument("not a number");
    if (mhz >= 3.4 && mhz <= 4.1)
        return "3.5";
    if (mhz >= 6.9 && mhz <= 7.4)
        return "7";
    if (mhz >= 13.9 && mhz <= 14.45)
        return "14";
    // Outside the three bands the whole MHz stand for the band, so 21.2 gives "21".
    return QString::number(static_cast<int>(mhz));
}

class BandSelectorTest : public ::testing::Test {
protected:
    BandSelector selector_{&StubDigiBand};
};

struct FormatCase {
    FrequencyFormat format;
    int hz;
    // No value means that the frequency must not produce a band text at all.
    std::optional<QString> text;
};

TEST_F(BandSelectorTest, RigFrequencyInEveryFormat) {
    // The third format rounds to whole kHz: 3525550 Hz is 3525.55 kHz and shows as 3.526. Below 1
    // MHz a leading zero stays, as in 0.136.00 and 0136.0. A frequency of 0 or the format None
    // gives no text.
    const FormatCase cases[] = {
        {FrequencyFormat::Freqformat1, 14074000, "14.074.00"},
        {FrequencyFormat::Freqformat2, 14074000, "14.07400"},
        {FrequencyFormat::Freqformat3, 14074000, "14.074"},
        {FrequencyFormat::Freqformat4, 14074000, "14"},
        {FrequencyFormat::Freqformat5, 14074000, "14074.0"},
        {FrequencyFormat::Freqformat1, 14122890, "14.122.89"},
        {FrequencyFormat::Freqformat1, 136000, "0.136.00"},
        {FrequencyFormat::Freqformat1, 432100000, "432.100.00"},
        {FrequencyFormat::Freqformat3, 3525550, "3.526"},
        {FrequencyFormat::Freqformat5, 136000, "0136.0"},
        {FrequencyFormat::Freqformat4, 7074000, "7"},
        {FrequencyFormat::None, 14074000, std::nullopt},
        {FrequencyFormat::Freqformat1, 0, std::nullopt},
    };
    for (const FormatCase& c : cases) {
        selector_.SetFormat(c.format);
        EXPECT_EQ(selector_.BandTextForFrequency(c.hz), c.text) << c.hz << " " << static_cast<int>(c.format);
    }
}

// Frequencies an outside file states: far beyond any integer type, or no number.
TEST_F(BandSelectorTest, FrequenciesOfAnySizeKeepTheirDigits) {
    // A power of two is held exactly by a double, so every digit can be compared. The value is far
    // above the 64-bit range, and the last three digits, 424, must still land behind the dot.
    const double huge = std::ldexp(1.0, 70); // kHz, exactly 1180591620717411303424
    const std::tuple<FrequencyFormat, double, std::optional<QString>> cases[] = {
        {FrequencyFormat::Freqformat3, huge, "1180591620717411303.424"},
        {FrequencyFormat::Freqformat3, -huge, "-1180591620717411303.424"},
        {FrequencyFormat::Freqformat1, huge, "1180591620717411303.424.00"},
        // FREQ 99999999999999999999 (MHz) of an ADIF file, as the nearest double.
        {FrequencyFormat::Freqformat3, 99999999999999999999.0 * 1000.0, "99999999999999991611.392"},
        {FrequencyFormat::Freqformat3, std::numeric_limits<double>::infinity(), std::nullopt},
        {FrequencyFormat::Freqformat3, -std::numeric_limits<double>::infinity(), std::nullopt},
        {FrequencyFormat::Freqformat1, std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& [format, khz, text] : cases) {
        selector_.SetFormat(format);
        EXPECT_EQ(selector_.BandTextForKhz(khz), text) << khz;
    }
}

TEST_F(BandSelectorTest, RigDecidesTheBandOnlyWhileCatRuns) {
    EXPECT_FALSE(selector_.RigBandText(false, 7074000).has_value());
    // No format was set here, so the selector's initial one applies, which writes the text like
    // Freqformat1.
    EXPECT_EQ(selector_.RigBandText(true, 7074000), QString("7.074.00"));
    EXPECT_FALSE(selector_.RigBandText(true, 0).has_value());
}

TEST_F(BandSelectorTest, BandChangesOnlyWhenTheBandDiffers) {
    // The steps build on each other. The first text always changes the band, as none is kept yet;
    // 14.074 is still band 14. "abc" makes the conversion throw, which counts as no change and
    // leaves 7 in place, so 20M then changes to 14, and "14,2" stays there.
    const std::pair<const char*, bool> steps[] = {
        {"14.025", true}, {"14.074", false}, {" 14074.0 ", false}, {"7.074", true},
        {"abc", false},   {"20M", true},     {"14,2", false},
    };
    for (const auto& [text, changed] : steps)
        EXPECT_EQ(selector_.BandChange(text), changed) << text;
    EXPECT_EQ(selector_.LastBandText(), "14");
}

} // namespace
