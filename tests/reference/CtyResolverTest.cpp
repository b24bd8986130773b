#include "reference/CtyResolver.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kRealCtyDat = QStringLiteral("/usr/share/hamradio-files/cty.dat");

class CtyResolverReal : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        resolver_ = new CtyResolver;
        ASSERT_TRUE(resolver_->LoadFile(kRealCtyDat));
    }
    static void TearDownTestSuite() {
        delete resolver_;
        resolver_ = nullptr;
    }
    static CtyResolver* resolver_;
};
CtyResolver* CtyResolverReal::resolver_ = nullptr;

// Aliases of the file counted independently of the reader: every comma or
// semicolon separated item of the lines that are not headers.
int CountAliases(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    int count = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        if (line.contains(':'))
            continue;
        for (const QString& item : line.split(QRegularExpression("[,;]"), Qt::SkipEmptyParts))
            if (!item.trimmed().isEmpty())
                ++count;
    }
    return count;
}

} // namespace

TEST_F(CtyResolverReal, ResolvesRealCalls) {
    struct Case {
        const char* call;
        const char* country;
        const char* cq;
        const char* itu;
        const char* continent;
        double lat, lon, timeDiff;
        const char* prefix;
    };
    const Case cases[] = {
        // whole calls listed with zone overrides
        {"7O2A", "Yemen", "37", "48", "AS", 15.65, 48.12, 3.0, "7O"},
        {"W1CAM", "United States of America", "4", "7", "NA", 37.6, -91.87, -5.0, "K"},
        {"BD6KF/0", "China", "23", "42", "AS", 36.0, 102.0, 8.0, "BY"},
        // a whole call with its suffix is another entity than the bare call
        {"3D2AG/P", "Rotuma Island", "32", "56", "OC", -12.48, 177.08, 12.0, "3D2/r"},
        {"3D2AG", "Fiji", "32", "56", "OC", -17.78, 177.92, 12.0, "3D2"},
        // prefix overrides, the longest listed prefix (RA0A, not RA0) deciding
        {"VK6ABC", "Australia", "29", "58", "OC", -23.7, 132.33, 10.0, "VK"},
        {"RA0ABC", "Asiatic Russia", "18", "32", "AS", 55.88, 84.08, 7.0, "UA9"},
        // portable forms
        {"DL1ABC", "Fed. Rep. of Germany", "14", "28", "EU", 51.0, 10.0, 1.0, "DL"},
        {"dl1abc/p", "Fed. Rep. of Germany", "14", "28", "EU", 51.0, 10.0, 1.0, "DL"},
        {"DL1ABC/M", "Fed. Rep. of Germany", "14", "28", "EU", 51.0, 10.0, 1.0, "DL"},
        {"F/DL1ABC", "France", "14", "27", "EU", 46.0, 2.0, 1.0, "F"},
        {"DL1ABC/F", "France", "14", "27", "EU", 46.0, 2.0, 1.0, "F"},
        {"KH6/W1AW", "Hawaii", "31", "61", "OC", 21.12, -157.48, -10.0, "KH6"},
        {"UA9ABC/1", "European Russia", "16", "29", "EU", 53.65, 41.37, 4.0, "UA"},
        {"R/DL1ABC", "European Russia", "16", "29", "EU", 53.65, 41.37, 4.0, "UA"}, // not R0
        {"KH6ABC/4", "United States of America", "05", "08", "NA", 37.6, -91.87, -5.0, "K"},
        {"M0ALA/7", "England", "14", "27", "EU", 52.77, -1.47, 0.0, "G"},
        {"TO2Z/P", "Reunion Island", "39", "53", "AF", -21.12, 55.48, 4.0, "FR"},
        // across the continents
        {"JA1ABC", "Japan", "25", "45", "AS", 36.4, 138.38, 9.0, "JA"},
        {"LU1ABC", "Argentina", "13", "14", "SA", -32.5, -62.13, -3.0, "LU"},
        {"ZS6ABC", "South Africa", "38", "57", "AF", -29.07, 22.63, 2.0, "ZS"},
        {"4S7ABC", "Sri Lanka", "22", "41", "AS", 7.6, 80.7, 5.5, "4S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        TFindTerritory t;
        ASSERT_TRUE(resolver_->FindTerritoryInCty(c.call, t));
        EXPECT_EQ(t.Callsign, c.call);
        EXPECT_EQ(t.Country, c.country);
        EXPECT_EQ(t.CQZone, c.cq);
        EXPECT_EQ(t.ITUZone, c.itu);
        EXPECT_EQ(t.Continent, c.continent);
        EXPECT_DOUBLE_EQ(t.Latitude, c.lat);
        EXPECT_DOUBLE_EQ(t.Longitude, c.lon);
        EXPECT_DOUBLE_EQ(t.TimeDiff, c.timeDiff);
        EXPECT_EQ(t.Prefix, c.prefix);
        EXPECT_EQ(t.ARRLPrefix, c.prefix);
        EXPECT_EQ(t.Status, "Active");
    }
}

TEST_F(CtyResolverReal, LeavesTheRecordAloneWhereTheFileHasNoSay) {
    TFindTerritory t;
    t.Id = 7;
    t.QSL = "via bureau";
    t.DXCC = 230;
    ASSERT_TRUE(resolver_->FindTerritoryInCty("DL1ABC", t));
    EXPECT_EQ(t.Id, 7);
    EXPECT_EQ(t.QSL, "via bureau");
    EXPECT_EQ(t.DXCC, 230);

    // Texts that are no call, a call no alias starts with, and stations at
    // sea or in the air that are not listed whole, change nothing.
    for (const char* call :
         {"", "D", "/DL1ABC", "DL1ABC//P", "DL1-ABC", "DL1ABC/3/5", "QQ1ABC", "DL1ABC/MM", "DL1ABC/AM"}) {
        SCOPED_TRACE(call);
        const TFindTerritory before = t;
        EXPECT_FALSE(resolver_->FindTerritoryInCty(call, t));
        EXPECT_EQ(t, before);
    }
}

TEST_F(CtyResolverReal, ReadsEveryAliasOfTheRealFile) {
    const int expected = CountAliases(kRealCtyDat);
    ASSERT_GT(expected, 10000); // the real file is far beyond any small fixed limit
    EXPECT_EQ(resolver_->CtyRecordCount(), expected);
}

TEST(CtyResolver, LoadingAgainReplacesAndAMissingFileKeepsTheTable) {
    CtyResolver resolver;
    ASSERT_TRUE(resolver.LoadFile(kRealCtyDat));
    const int once = resolver.CtyRecordCount();
    ASSERT_TRUE(resolver.LoadFile(kRealCtyDat));
    EXPECT_EQ(resolver.CtyRecordCount(), once);

    EXPECT_FALSE(resolver.LoadFile("/nonexistent/cty.dat"));
    EXPECT_EQ(resolver.CtyRecordCount(), once);
    TFindTerritory t;
    EXPECT_TRUE(resolver.FindTerritoryInCty("DL1ABC", t));
}

TEST(CtyResolver, GlobalTableReadsCtyDatFromTheDataFolder) {
    TestEnvironment env;
    CtyRecords().Clear();
    TFindTerritory t;
    EXPECT_FALSE(LoadCtyFile()); // no file yet: every look-up fails
    EXPECT_FALSE(FindTerritoryInCty("DL1ABC", t));

    // The download writes "Cty.dat"; the name is found whatever its case.
    ASSERT_TRUE(QFile::copy(kRealCtyDat, env.Home() + "Cty.dat"));
    EXPECT_TRUE(LoadCtyFile());
    EXPECT_TRUE(FindTerritoryInCty("DL1ABC", t));
    EXPECT_EQ(t.Country, "Fed. Rep. of Germany");
    CtyRecords().Clear();
}

TEST(CtyResolver, ExactWholeCallThenLongestPrefix) {
    const QByteArray text = "Shorter:  14:  28:  EU:   1.00:   -1.00:    -1.0:  D:\n"
                            "    D,=DL1ABC/3;\n"
                            "Longer:   15:  29:  EU:   2.00:   -2.00:    -2.0:  DL:\n"
                            "    DL;\n";
    QTemporaryDir dir;
    QFile file(dir.path() + "/cty.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    CtyResolver resolver;
    ASSERT_TRUE(resolver.LoadFile(file.fileName()));
    struct Case {
        const char* call;
        const char* country;
    };
    const Case cases[] = {
        {"DL1ABC", "Longer"},    // a listed whole call is no prefix of other calls
        {"DA1ABC", "Shorter"},   // falls back to the shorter prefix
        {"DL1ABC/3", "Shorter"}, // the whole call as given
        {"DL2ABC/3", "Longer"},  // looked up as DL3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        TFindTerritory t;
        ASSERT_TRUE(resolver.FindTerritoryInCty(c.call, t));
        EXPECT_EQ(t.Country, c.country);
    }
}
