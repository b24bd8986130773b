/*
 * Compares constant tables and small text and number helpers with fixed results, mostly at their
 * edges: empty text, a separator at the end, an odd digit count and exact halves. The tests share
 * no state and can run in any order.
 */
#include "core/TextHelpers.h"
#include "core/ConstantTables.h"

#include <gtest/gtest.h>

TEST(ConstantTables, Rows) {
    EXPECT_EQ(PhoneticAlphabet.front(), QLatin1String("Alpha"));
    EXPECT_EQ(PhoneticAlphabet['I' - 'A'], QLatin1String("Item"));
    EXPECT_EQ(PhoneticAlphabet['R' - 'A'], QLatin1String("Radio"));
    EXPECT_EQ(PhoneticAlphabet.back(), QLatin1String("Zulu"));
    EXPECT_EQ(AdifNameTable[3].LogColumn, QLatin1String("QSOBand"));
    EXPECT_EQ(AdifNameTable[3].AdifTag, QLatin1String("FREQ"));
    EXPECT_EQ(QslNameTable[2].Placeholder, QLatin1String("<DATE> and <TIME> "));
    EXPECT_TRUE(QslNameTable[3].Field.isEmpty());
    EXPECT_EQ(QslNameTable[22].Field, QLatin1String("QSLinfo"));
}

TEST(TextHelpers, SplitAndChoose) {
    EXPECT_EQ(SplitText("a;b", ';'), QStringList({"a", "b"}));
    // A separator at the end opens one more, empty part, and an empty text is one empty part, not
    // none.
    EXPECT_EQ(SplitText("a;b;", ';'), QStringList({"a", "b", ""}));
    EXPECT_EQ(SplitText("", ';'), QStringList({""}));
    EXPECT_EQ(ChooseText(true, "yes", "no"), "yes");
    EXPECT_EQ(ChooseText(false, "yes", "no"), "no");
}

TEST(TextHelpers, NamesAndAddresses) {
    EXPECT_EQ(RemoveIllegalFileNameChars("a/b:c*?"), "abc");
    EXPECT_EQ(RemoveIllegalFileNameChars("Log \"1\" <A|B>\\2024"), "Log 1 AB2024");
    EXPECT_EQ(ExtractAfterLastSlash("http://example.org/files/list.zip"), "list.zip");
    EXPECT_EQ(ExtractAfterLastSlash("list.zip"), "list.zip");
    EXPECT_EQ(ExtractUrlHost("http://example.org/a/b.php?x=1"), "example.org");
    EXPECT_EQ(ExtractUrlHost("example.org"), "example.org");
    EXPECT_EQ(ExtractUrlHost("https://example.org/a"), "https:");
}

TEST(TextHelpers, HexToText) {
    EXPECT_EQ(HexToText("414243"), QByteArray("ABC"));
    // The fifth digit has no partner and is dropped.
    EXPECT_EQ(HexToText("41424"), QByteArray("AB"));
    // The length of 4 is needed because the bytes include a zero, where a plain C string would
    // end.
    EXPECT_EQ(HexToText("FEFE00E0"), QByteArray("\xFE\xFE\x00\xE0", 4));
    EXPECT_EQ(HexToText("G1"), QByteArray("\xF1")); // -1 * 16 + 1, modulo 256
    EXPECT_EQ(HexToText(""), QByteArray());
}

TEST(TextHelpers, RoundToPowerOfTenHalvesToEven) {
    // The first argument is the power of ten: 1250 / 100 = 12.5 goes to the even 12, while 13.5
    // below goes to 14.
    EXPECT_DOUBLE_EQ(RoundToPowerOfTen(2, 1250), 1200);
    EXPECT_DOUBLE_EQ(RoundToPowerOfTen(2, 1350), 1400);
    EXPECT_DOUBLE_EQ(RoundToPowerOfTen(-2, 3.14159), 3.14);
    EXPECT_DOUBLE_EQ(RoundToPowerOfTen(0, 2.5), 2);
    EXPECT_DOUBLE_EQ(RoundToPowerOfTen(0, -3.5), -4);
}
