#include "core/LikeMask.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char* pattern;
    const char* text;
    bool matches;
};

class LikeMaskMatching : public ::testing::TestWithParam<MaskCase> {};

TEST_P(LikeMaskMatching, MatchesLikeTheFilterMasks) {
    const MaskCase& c = GetParam();
    const QString pattern = QString::fromUtf8(c.pattern);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(LikeMask(pattern).Matches(text), c.matches) << c.pattern << " ~ " << c.text;
    // SQLite hands both over as UTF-8.
    const QByteArray p = pattern.toUtf8();
    const QByteArray t = text.toUtf8();
    EXPECT_EQ(LikeMask::FromUtf8(p.constData(), int(p.size())).MatchesUtf8(t.constData(), int(t.size())),
              c.matches)
        << c.pattern << " ~ " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LikeMaskMatching,
    ::testing::Values(MaskCase{"UA%", "UA1ABC", true}, MaskCase{"UA%", "ua1abc", true},
                      MaskCase{"UA%", "RA1ABC", false}, MaskCase{"%ABC", "UA1ABC", true},
                      MaskCase{"%1%", "UA1ABC", true}, MaskCase{"%1%", "UAABC", false},
                      MaskCase{"UA_ABC", "UA1ABC", true}, MaskCase{"UA_ABC", "UA12ABC", false},
                      MaskCase{"UA1ABC", "UA1ABC/P", false}, MaskCase{"%", "", true}, MaskCase{"", "", true},
                      MaskCase{"", "A", false}, MaskCase{"%%A%%", "BAB", true},
                      MaskCase{"%A%B%C", "XAYBZC", true}, MaskCase{"%A%B%C", "XAYBZCD", false},
                      // Sets, ranges and their negation.
                      MaskCase{"[UR]A%", "RA3AA", true}, MaskCase{"[UR]A%", "DA3AA", false},
                      MaskCase{"UA[0-9]%", "UA9XX", true}, MaskCase{"UA[!0-9]%", "UA9XX", false},
                      MaskCase{"UA[!0-9]%", "UAXX", true}, MaskCase{"[a-c]%", "B1", true},
                      // A wildcard character in brackets is literal; an unclosed bracket too.
                      MaskCase{"100[%]%", "100% copy", true}, MaskCase{"100[%]%", "1000 copy", false},
                      MaskCase{"[_]%", "_x", true}, MaskCase{"[_]%", "x_", false},
                      MaskCase{"A[B", "A[B", true}, MaskCase{"A[B", "AB", false},
                      // Apostrophes are plain characters.
                      MaskCase{"O'%", "O'Brien", true}, MaskCase{"%'s", "St. John's", true},
                      // Cyrillic compares ignoring case, like Latin.
                      MaskCase{"иван", "ИВАН", true}, MaskCase{"ИВ%", "иван", true},
                      MaskCase{"Москва", "МОСКВА", true}, MaskCase{"[а-я]%", "Ёлкино", false},
                      MaskCase{"Ё%", "ёлкино", true}, MaskCase{"_ван", "Иван", true},
                      // A non-ASCII letter never stands for an ASCII one.
                      MaskCase{"K%", "\u212A1ABC", false}));

TEST(LikeMask, AsciiPrefixNarrowsOnlyLiteralAsciiStarts) {
    struct Case {
        const char* pattern;
        std::optional<QString> prefix;
    };
    const Case cases[] = {{"UA%", QString("ua")},  {"UA1ABC", QString("ua1abc")}, {"%UA", std::nullopt},
                          {"_A%", std::nullopt},   {"[UR]A", std::nullopt},       {"", std::nullopt},
                          {"Иван%", std::nullopt}, {"UAЖ%", QString("ua")},       {"O'B%", QString("o'b")}};
    for (const Case& c : cases)
        EXPECT_EQ(LikeMask(QString::fromUtf8(c.pattern)).AsciiPrefix(), c.prefix) << c.pattern;
    EXPECT_EQ(LikeMask::PrefixUpperBound("ua"), "ub");
    EXPECT_EQ(LikeMask::PrefixUpperBound("uz"), "u{");
}

} // namespace
