#include "core/AdifItems.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

TEST(AdifItems, MakeAdifField) {
    EXPECT_EQ(MakeAdifField("CALL", "DL1AB"), "<CALL:5>DL1AB");
    EXPECT_EQ(MakeAdifField("NAME", "   "), "");
    EXPECT_EQ(MakeAdifField("NAME", ""), "");
    EXPECT_EQ(MakeAdifField("QTH", " Kyiv"), "<QTH:5> Kyiv");
    // Lengths count bytes of UTF-8, as readers of ADIF files count them.
    EXPECT_EQ(MakeAdifField("NAME", QString::fromUtf8("Jürgen")), QString::fromUtf8("<NAME:7>Jürgen"));
    EXPECT_EQ(MakeAdifField("QTH", QString::fromUtf8("Москва")), QString::fromUtf8("<QTH:12>Москва"));
}

TEST(AdifItems, ParseAdifRecord) {
    const std::pair<const char*, QStringList> cases[] = {
        {"<CALL:5>DL1AB<QSO_DATE:8:D>20240512<EOR>", {"CALL=DL1AB", "QSO_DATE=20240512"}},
        {"<COMMENT:6>  ab  <EOR>", {"COMMENT=ab"}},
        // The declared length holds a "<" inside the value.
        {"<COMMENT:9>5<9 a>b c<CALL:4>W1AW<EOR>", {"CALL=W1AW", "COMMENT=5<9 a>b c"}},
        {"<NOTES:3>a<b", {"NOTES=a<b"}},
        // Lengths counted in UTF-8 bytes do not fit: the value ends at the next "<".
        {"<NAME:7>Jürgen<QTH:4>Kyiv", {"NAME=Jürgen", "QTH=Kyiv"}},
        // A length beyond the text, or no number, falls back as well.
        {"<CALL:50>DL1AB<MODE:x>CW", {"CALL=DL1AB", "MODE=CW"}},
        // Header text, EOH and EOR in the middle are skipped; sorted ignoring case.
        {"ADIF export\n<ADIF_VER:5>3.1.4 <EOH>\n<mode:2>CW <Call:4>K1AB <eor>\n",
         {"ADIF_VER=3.1.4", "Call=K1AB", "mode=CW"}},
        {"<CALL:4>K1AB<EOR><BAND:3>20m<EOR>", {"BAND=20m", "CALL=K1AB"}},
        // One line break inside a value is dropped, a second one kept.
        {"<COMMENT:8>one\r\ntwo<EOR>", {"COMMENT=onetwo"}},
        {"<COMMENT:15>one\r\ntwo\r\nthree<EOR>", {"COMMENT=onetwo\r\nthree"}},
        {"<CALL:5>DL1AB", {"CALL=DL1AB"}},
        {"<CALL:5", {}},
        {"   ", {}},
        {"no items here", {}},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(text);
        QStringList expected;
        for (const QString& line : lines)
            expected << line;
        EXPECT_EQ(ParseAdifRecord(QString::fromUtf8(text)), expected);
    }
}

TEST(AdifItems, MadeFieldsParseBack) {
    const std::pair<const char*, const char*> fields[] = {
        {"CALL", "UR5ABC"}, {"COMMENT", "RST <599> & 73"}, {"NAME", "Олег"}, {"QTH", "a<b>c"}};
    QString record;
    QStringList expected;
    for (const auto& [name, value] : fields) {
        record += MakeAdifField(name, QString::fromUtf8(value)) + ' ';
        expected << QString::fromUtf8(name) + '=' + QString::fromUtf8(value);
    }
    record += "<EOR>";
    EXPECT_EQ(ParseAdifRecord(record), expected);
}
