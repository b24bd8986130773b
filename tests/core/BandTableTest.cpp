#include "core/BandTable.h"
#include "TestEnvironment.h"
#include "core/BandTableFile.h"
#include "core/FrequencyConversion.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString FixturePath = QStringLiteral(VORNIK_TEST_DATA "/BandsMapN.dat");

} // namespace

struct FrequencyCase {
    const char* text;
    const char* digiBand;
    const char* bandName;
    const char* khzText;
    const char* normalized;
};

TEST(BandTable, FrequencyTextsGiveTheirBand) {
    const FrequencyCase cases[] = {
        // MHz and kHz readings; a text is kHz only when no band holds it as MHz.
        {"14.025", "14", "20M", "14000", "14.025"},
        {"14025", "14", "20M", "14000", "14.025"},
        {"14025.0", "14", "20M", "14000", "14.025"},
        {"14025,5", "14", "20M", "14000", "14.0255"},
        {"14,025", "14", "20M", "14000", "14.025"},
        {"14.025.0", "14", "20M", "14000", "14.025"},
        {"14.122.89", "14", "20M", "14000", "14.12289"},
        {" 14.44 ", "14", "20M", "14000", "14.44"},
        {"3525.55", "3.5", "80M", "3500", "3.52555"},
        {"3.5", "3.5", "80M", "3500", "3.5"},
        {"7", "7", "40M", "7000", "7"},
        {"10100", "10", "30M", "10000", "10.1"},
        {"50.1", "50", "6M", "50000", "50.1"},
        {"144.30", "144", "2M", "144000", "144.3"},
        {"144300", "144", "2M", "144000", "144.3"},
        {"432.1", "432", "70CM", "432000", "432.1"},
        {"1296.2", "1200", "23CM", "1200000", "1296.2"},
        {"1296200", "1200", "23CM", "1200000", "1296.2"},
        {"136", "0.136", "2190M", "136", "0.136"},
        {"1840", "1.8", "160M", "1800", "1.84"},
        {"14.", "14", "20M", "14000", "14"},
        // Band names.
        {"20M", "14", "20M", "14000", "14"},
        {"10m", "28", "10M", "28000", "28"},
        {"2190M", "0.136", "2190M", "136", "0.136"},
        {"14MHZ", "0", "0M", "0", "0"},
        // Outside every band: whole MHz, 300/f metres, no kHz text.
        {"7.5", "7", "40M", "0", "7.5"},
        {"11", "11", "27M", "0", "11"},
        {"0.5", "0", "600M", "0", "0.5"},
        // Zero and nothing.
        {"0", "0", "0M", "0", "0"},
        {"", "0", "0", "0", "0"},
        {"   ", "0", "0", "0", "0"},
    };
    const TBandTable table;
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        EXPECT_EQ(table.FrequencyToDigiBand(c.text, &ok), c.digiBand);
        EXPECT_TRUE(ok);
        EXPECT_EQ(table.FrequencyToBandName(c.text), c.bandName);
        EXPECT_EQ(table.FrequencyToKhzText(c.text), c.khzText);
        EXPECT_EQ(table.NormalizeFrequencyText(c.text), c.normalized);
    }
}

TEST(BandTable, TextThatIsNoNumberIsReportedAsError) {
    const TBandTable table;
    for (const char* text : {"abc", "1.2x", ".", "inf"}) {
        SCOPED_TRACE(text);
        bool ok = true;
        EXPECT_EQ(table.FrequencyToDigiBand(text, &ok), "0");
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_EQ(table.FrequencyToBandName(text, &ok), "0");
        EXPECT_FALSE(ok);
        EXPECT_EQ(table.FrequencyToKhzText(text), "0");
        EXPECT_EQ(table.NormalizeFrequencyText(text), "0");
    }
}

TEST(BandTable, BandNameToMhzText) {
    const TBandTable table;
    EXPECT_EQ(table.BandNameToMhzText("20m"), "14");
    EXPECT_EQ(table.BandNameToMhzText(" 2M "), "144");
    EXPECT_EQ(table.BandNameToMhzText("70cm"), "432");
    EXPECT_EQ(table.BandNameToMhzText("11M"), "0");
    EXPECT_EQ(table.BandNameToMhzText(""), "0");
}

TEST(BandTable, FindBandRecordNeedsTelnetFlag) {
    const TBandTable table;
    TBandRecord band;
    band.Statistic = 7;
    band.Telnet = 7;
    band.BandName = "kept";
    EXPECT_FALSE(table.FindBandRecord("2400", band)); // that row has Telnet 0
    EXPECT_EQ(band.Telnet, 0);
    EXPECT_EQ(band.Statistic, 0);
    EXPECT_EQ(band.BandName, "kept");

    EXPECT_TRUE(table.FindBandRecord("14", band));
    EXPECT_EQ(band, table.Row(6));
    EXPECT_FALSE(table.FindBandRecord("14.0", band));
}

TEST(BandTable, EditedRowsChangeTheConversions) {
    TBandTable table;
    table.Row(18) = {5.3515, 5.3665, "5", "60M", "5000", 1, 1, 0, 0};
    EXPECT_EQ(table.FrequencyToDigiBand("5357"), "5");
    EXPECT_EQ(table.FrequencyToBandName("5.36"), "60M");
    // The program-wide table is a separate instance at its defaults.
    EXPECT_EQ(FrequencyToDigiBand("5.36"), "5");
    EXPECT_EQ(FrequencyToBandName("5.36"), "55M");
}

TEST(BandTableFile, DefaultsMatchTheByteFixture) {
    const QByteArray fixture = ReadAll(FixturePath);
    ASSERT_EQ(fixture.size(), 1512);
    EXPECT_EQ(BandTableFile::Encode(TBandTable()), fixture);

    // Spot-check the layout by hand: row 6 (20 m) starts at 5 * 72.
    const char* row6 = fixture.constData() + 5 * 72;
    EXPECT_EQ(std::bit_cast<double>(qFromLittleEndian<quint64>(row6)), 14.0);
    EXPECT_EQ(std::bit_cast<double>(qFromLittleEndian<quint64>(row6 + 8)), 14.35);
    EXPECT_EQ(QByteArray(row6 + 16, 3), QByteArray("\x02"
                                                   "14",
                                                   3));
    EXPECT_EQ(QByteArray(row6 + 27, 4), QByteArray("\x03"
                                                   "20M",
                                                   4));
    EXPECT_EQ(QByteArray(row6 + 38, 6), QByteArray("\x05"
                                                   "14000",
                                                   6));
    EXPECT_EQ(qFromLittleEndian<qint32>(row6 + 52), 1);
    EXPECT_EQ(qFromLittleEndian<qint32>(row6 + 56), 1);

    // The shipped default file is the same table.
    EXPECT_EQ(ReadAll(QStringLiteral(VORNIK_SHARE_DIR "/BandsMapN.dat")), fixture);
}

TEST(BandTableFile, ReadsAndWritesEveryField) {
    TestEnvironment env;
    TBandTable table;
    table.Row(3) = {3.5, 3.8, "3.5", "80M", "3500", 2, 0, 0x00FF8000, 3};
    table.Row(19) = {0.472, 0.479, QString::fromUtf8("0.4я"), QString::fromUtf8("630М"), "0123456789AB", 1, 1,
                     255,   5};
    const QString path = env.Home() + "BandsMapN.dat";
    ASSERT_TRUE(BandTableFile::Write(path, table));

    TBandTable read;
    for (int row = 1; row <= TBandTable::RowCount; ++row)
        read.Row(row) = TBandRecord{};
    ASSERT_TRUE(BandTableFile::Read(path, read));
    EXPECT_EQ(read.Row(3), table.Row(3));
    EXPECT_EQ(read.Row(19).BandName, QString::fromUtf8("630М")); // Cyrillic letter through code page 1251
    EXPECT_EQ(read.Row(19).MhzText, QString::fromUtf8("0.4я"));
    EXPECT_EQ(read.Row(19).KhzText, "0123456789"); // cut to ten characters
    EXPECT_EQ(read.Row(19).Antenna, 5);
    EXPECT_EQ(read.Row(6), TBandTable().Row(6));
}

TEST(BandTableFile, ShortFileLeavesLaterRowsAndMissingFileIsCreated) {
    TestEnvironment env;
    TBandTable edited;
    for (int row = 1; row <= TBandTable::RowCount; ++row)
        edited.Row(row).Color = 100 + row;
    const QString path = env.Home() + "BandsMapN.dat";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BandTableFile::Encode(edited).left(10 * 72 + 30)); // ten records and a stray part
    file.close();

    TBandTable table;
    ASSERT_TRUE(BandTableFile::Load(path, table));
    EXPECT_EQ(table.Row(10).Color, 110);
    EXPECT_EQ(table.Row(11), TBandTable().Row(11));

    const QString missing = env.Home() + "BandsMapN2.dat";
    ASSERT_TRUE(BandTableFile::Load(missing, table));
    EXPECT_EQ(ReadAll(missing), BandTableFile::Encode(table));

    QString error;
    EXPECT_FALSE(BandTableFile::Read(env.Home() + "absent.dat", table, &error));
    EXPECT_FALSE(error.isEmpty());
}
