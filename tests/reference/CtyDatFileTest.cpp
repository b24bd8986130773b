/*
 * Feeds small hand-written country lists to CtyDatFile::Parse and checks the flat list of records
 * it returns, one per alias. A header line supplies the values for the aliases below it, and marks
 * behind an alias replace single values for that alias alone. The first test reads well-formed
 * text, the second text that breaks off or does not convert.
 */
#include "reference/CtyDatFile.h"

#include <gtest/gtest.h>

namespace {

// Signs are kept as written, so -10.00 is expected as -10.0. The second entity ends its lines with
// CR LF, which must not stick to a prefix or an alias.
const QByteArray kSample = "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
                           "    DA,DB(15),DC[29],\n"
                           "    DD<50.5/-7.25>{AF}~-2.5~,=DL0ABC(33)[44];\n"
                           "\n"
                           "Sri Lanka:                22:  41:  AS:    7.60:   -80.70:    -5.5:  4S:\r\n"
                           "    4P,4Q;\r\n";

const TCtyRecord* FindAlias(const std::vector<TCtyRecord>& records, const QString& alias) {
    for (const TCtyRecord& r : records)
        if (r.AliasPrefix == alias)
            return &r;
    return nullptr;
}

} // namespace

TEST(CtyDatFile, AliasesTakeHeaderValuesAndTheirOwnOverrides) {
    const std::vector<TCtyRecord> records = CtyDatFile::Parse(kSample);
    ASSERT_EQ(records.size(), 7u);

    struct Case {
        const char* alias;
        bool whole;
        const char* cq;
        const char* itu;
        const char* continent;
        double lat, lon, offset;
    };
    // DD carries three marks in a row: <50.5/-7.25> sets the position, {AF} the continent and
    // ~-2.5~ the offset, while its zones stay 14 and 28. The = of DL0ABC becomes WholeCall and is
    // not part of the alias.
    const Case cases[] = {
        {"DA", false, "14", "28", "EU", 51.0, -10.0, -1.0},
        {"DB", false, "15", "28", "EU", 51.0, -10.0, -1.0},
        {"DC", false, "14", "29", "EU", 51.0, -10.0, -1.0},
        {"DD", false, "14", "28", "AF", 50.5, -7.25, -2.5},
        {"DL0ABC", true, "33", "44", "EU", 51.0, -10.0, -1.0},
        {"4P", false, "22", "41", "AS", 7.6, -80.7, -5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias);
        const TCtyRecord* r = FindAlias(records, c.alias);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->WholeCall, c.whole);
        EXPECT_EQ(r->CQZone, c.cq);
        EXPECT_EQ(r->ITUZone, c.itu);
        EXPECT_EQ(r->Continent, c.continent);
        EXPECT_DOUBLE_EQ(r->Latitude, c.lat);
        EXPECT_DOUBLE_EQ(r->Longitude, c.lon);
        EXPECT_DOUBLE_EQ(r->UtcOffset, c.offset);
    }
    EXPECT_EQ(FindAlias(records, "DA")->Country, "Fed. Rep. of Germany");
    EXPECT_EQ(FindAlias(records, "4Q")->PrimaryPrefix, "4S");
}

TEST(CtyDatFile, MalformedInputNeitherLoopsNorLeaksIntoOtherEntities) {
    // An entity without its closing ';', an unterminated override bracket and a
    // header whose numbers do not convert.
    const QByteArray text = "Monaco:  14:  27:  EU:   43.73:    -7.40:    -1.0:  3A:\n"
                            "    3A,=3A/4Z5KJ/LH(15\n"
                            "Broken:   xx:  27:  EU:   north:    -7.40:    -1.0:  ZZ:\n"
                            "    ZZ;\n"
                            "Fiji:     32:  56:  OC:  -17.78:  -177.92:   -12.0:  3D2:\n"
                            "    3D2\n";
    QStringList errors;
    const std::vector<TCtyRecord> records = CtyDatFile::Parse(text, &errors);
    // ZZ is dropped with its header instead of falling to Monaco, whose list was still open.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].AliasPrefix, "3A");
    EXPECT_EQ(records[1].AliasPrefix, "3A/4Z5KJ/LH");
    // The bracket is never closed, so its 15 is not taken and the header's 14 stands.
    EXPECT_EQ(records[1].CQZone, "14");
    EXPECT_EQ(records[2].AliasPrefix, "3D2");
    EXPECT_EQ(records[2].Country, "Fiji");
    // Two values of the same header, xx and north, give one message.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Broken"));
}
