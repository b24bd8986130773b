#include "core/CallsignRules.h"
#include "TestEnvironment.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// A country table that knows a few prefixes.
class FakeCountries : public CountryCallsignFinder {
public:
    explicit FakeCountries(QSet<QString> known) : known_(std::move(known)) {}
    bool IsCountryCallsign(const QString& callsign) const override { return known_.contains(callsign); }

private:
    QSet<QString> known_;
};

const FakeCountries Countries({"F", "K", "R", "U", "B0", "VP2E", "KH6", "KH6/P"});

struct CleaningCase {
    const char* call;
    const char* lookup; // nullptr: fails and leaves the text
    const char* base;   // nullptr: fails and leaves the text
};

} // namespace

TEST(CallsignRules, CleaningForLookupAndHomeCall) {
    const CleaningCase cases[] = {
        {"dl1abc/p", "DL1ABC", "DL1ABC"},
        {"DL1ABC/QRP/P", "DL1ABC", "DL1ABC"},
        {"W1AW/M", "W1AW", "W1AW"},
        {"W1AW/MM", "W1AW", "W1AW"},
        {"W1AW/QRP", "W1AW", "W1AW"},
        {" DL1ABC/ ", "DL1ABC", "DL1ABC"},
        // Portable call areas.
        {"DL1ABC/3", "DL3", "DL1ABC"},
        {"W1ABC/4", "W4", "W1ABC"},
        {"UA9ABC/1", "UA1", "UA9ABC"},
        {"RA3AAA/1", "RA1", "RA3AAA"},
        {"DL1ABC/3/P", "DL3", "DL1ABC"},
        {"DL1ABC/3/5", nullptr, nullptr},
        {"ABCD/3", nullptr, "ABCD"},
        // One-letter blocks of France and the UK take call areas like the rest.
        {"F6GPT/3", "F3", "F6GPT"},
        {"M0ALA/7", "M7", "M0ALA"},
        // A prefix ending in a digit with no call area of its own stays whole.
        {"S5OG/3", "S53", "S5OG"},
        {"A2AA/5", "A25", "A2AA"},
        // A station of a US possession signing a call area is on the mainland.
        {"KH6ABC/4", "K4", "KH6ABC"},
        {"KH2TJ/4", "K4", "KH2TJ"},
        {"AL7CE/0", "K0", "AL7CE"},
        {"NP2D/7", "N7", "NP2D"},
        {"WH6ABC/6", "W6", "WH6ABC"},
        {"AP2ABC/3", "AP3", "AP2ABC"}, // Pakistan, no possession
        // Digits-only suffixes are not call areas.
        {"DL1ABC/33", "DL1ABC", "DL1ABC"},
        {"DL1ABC/123", "DL1ABC", "DL1ABC"},
        // Portable prefixes before and after the home call.
        // A lone letter names its whole country, not call area 0.
        {"K/DL1ABC", "K", "DL1ABC"},
        {"R/DL1ABC", "R", "DL1ABC"},
        {"DL1ABC/F", "F", "DL1ABC"},
        {"9A5J/U", "U", "9A5J"},
        {"K/DL1ABC/X", "K/X", "DL1ABC/X"},
        {"B/DL1ABC", "B0", "DL1ABC"}, // a letter the table knows only with its zero
        {"KH6/W1AW", "KH6", "W1AW"},
        {"W1AW/KH6", "KH6", "W1AW"},
        {"VP2E/K1ABC", "VP2E", "K1ABC"},
        {"VP2E/DL1ABC", "VP2E", "DL1ABC"},
        {"DL1ABC/VP2E", "VP2E", "DL1ABC"},
        {"DL1ABC/X", "DL1ABC/X", "DL1ABC/X"},
        {"HK0ABC/0M", "HK0ABC/0M", "HK0ABC/0M"},
        {"FR5ABC/G", "FR5ABC/G", "FR5ABC/G"},
        // Not a call at all.
        {"/DL1ABC", nullptr, nullptr},
        {"DL1ABC//P", nullptr, nullptr},
        {"D", nullptr, nullptr},
        {"DL1-ABC", nullptr, nullptr},
        {"DL1 ABC", nullptr, nullptr},
        {"DL1ABC/AB/CD/EF", nullptr, nullptr},
        {"РА3ААА", nullptr, nullptr}, // Cyrillic letters are not call letters
    };
    for (const CleaningCase& c : cases) {
        SCOPED_TRACE(c.call);
        const QString original = QString::fromUtf8(c.call);
        QString lookup = original;
        EXPECT_EQ(NormalizeCallsignForLookup(lookup, &Countries), c.lookup != nullptr);
        EXPECT_EQ(lookup, c.lookup ? QString::fromUtf8(c.lookup) : original);
        QString base = original;
        EXPECT_EQ(ExtractBaseCallsign(base), c.base != nullptr);
        EXPECT_EQ(base, c.base ? QString::fromUtf8(c.base) : original);
    }
}

TEST(CallsignRules, PortablePrefixAfterTheCallNeedsTheCountryTable) {
    const CleaningCase cases[] = {
        {"DL1ABC/F", "DL1ABC", "DL1ABC"},
        {"DL1ABC/VP2E", "DL1ABC", "DL1ABC"},
        {"W1AW/KH6", "W1AW", "W1AW"},
        {"VP2E/DL1ABC", "VP2E", "DL1ABC"}, // the shorter first part wins anyway
    };
    const FakeCountries none({});
    QString lone = "K/DL1ABC"; // a lone letter is known as a country only from the table
    EXPECT_TRUE(NormalizeCallsignForLookup(lone, &none));
    EXPECT_EQ(lone, "K0");
    for (const CleaningCase& c : cases) {
        SCOPED_TRACE(c.call);
        QString lookup = c.call;
        EXPECT_TRUE(NormalizeCallsignForLookup(lookup, &none));
        EXPECT_EQ(lookup, c.lookup);
        QString withoutTable = c.call;
        EXPECT_TRUE(NormalizeCallsignForLookup(withoutTable, nullptr));
        EXPECT_EQ(withoutTable, c.lookup);
    }
}

TEST(CallsignRules, InstalledFinderIsTheDefault) {
    SetCountryCallsignFinder(&Countries);
    QString call = "DL1ABC/VP2E";
    EXPECT_TRUE(NormalizeCallsignForLookup(call));
    EXPECT_EQ(call, "VP2E");
    EXPECT_EQ(GetWpxPrefix("W1AW/KH6"), "KH6");
    SetCountryCallsignFinder(nullptr);
    call = "DL1ABC/VP2E";
    EXPECT_TRUE(NormalizeCallsignForLookup(call));
    EXPECT_EQ(call, "DL1ABC");
}

TEST(CallsignRules, WpxPrefix) {
    const std::pair<const char*, const char*> cases[] = {
        {"DL1ABC", "DL1"},      {"DL1ABC/P", "DL1"}, {"DL1ABC/3", "DL3"}, {"DL10ABC", "DL10"},
        {"3DA0RU", "3DA0"},     {"4X4ABC", "4X4"},   {"2E0ABC", "2E0"},   {"W1ABC", "W1"},
        {"W10ABC", "W10"},      {"RAEM", "RA0"},     {"K/DL1ABC", "K0"},  {"VP2E/K1ABC", "VP2"},
        {"DL1ABC/VP2E", "VP2"}, {"AB", ""},          {"DL1ABC//P", ""},   {"RA3AAA/1", "RA1"},
        {"DL1ABC/F", "F0"},     {"F6GPT/3", "F3"},   {"KH6ABC/4", "KH4"}, // a possession keeps its letters
    };
    for (const auto& [call, prefix] : cases) {
        SCOPED_TRACE(call);
        EXPECT_EQ(GetWpxPrefix(call, &Countries), prefix);
    }
}

TEST(CallsignRules, OperatingSuffixesDropped) {
    const std::pair<const char*, const char*> cases[] = {
        {"K4AB/M", "K4AB"},           {"to2z/p", "TO2Z"},
        {"DL1ABC/QRP/P", "DL1ABC"},   {"W1AW/A", "W1AW"},
        {"KH2TJ/6/P", "KH2TJ/6"},     {"VP2E/K1ABC/P", "VP2E/K1ABC"},
        {"DL1ABC", "DL1ABC"},         {" dl1abc ", "DL1ABC"},
        {"P/DL1ABC", "P/DL1ABC"}, // the first part stays
        {"DL1ABC/VP9", "DL1ABC/VP9"},
    };
    for (const auto& [call, listed] : cases) {
        SCOPED_TRACE(call);
        EXPECT_EQ(WithoutOperatingSuffixes(call), listed);
    }
}

TEST(CallsignRules, AtSeaOrInTheAirCountsForNoCountry) {
    const std::pair<const char*, bool> cases[] = {
        {"DL1ABC/MM", true},  {"DL1ABC/AM", true},  {"I/DL6SP/MM", true},  {"DL1ABC MM", true},
        {"MM/DL1ABC", false}, {"AM/DL1ABC", false}, // the first part never counts
        {"DL1ABC/mm", false}, {"DL1ABC/M", false},  {"DL1ABC/AMM", false}, {"DL1ABC", false},
    };
    for (const auto& [call, outside] : cases) {
        SCOPED_TRACE(call);
        EXPECT_EQ(IsMobileOutsideAnyCountry(call), outside);
    }
    EXPECT_TRUE(HasPartAfterFirst("W1AW/QRP/P", u"QRP"));
    EXPECT_FALSE(HasPartAfterFirst("QRP/W1AW", u"QRP"));
}

TEST(CallsignRules, ValidCallsign) {
    const std::pair<const char*, bool> cases[] = {
        {"DL1ABC", true},  {"4X4ABC", true},   {"2E0ABC", true}, {"DL1ABC/P", true},
        {"dl1abc", true},  {"KH6/W1AW", true}, {"JN58", true}, // a square passes as letter, letter, digit
        {"KO85TR", false}, {"ABCDEF", false},  {"123", false},   {"DL1-ABC", false},
        {"", false},       {"CQ", false},      {"1ABC", false},  {"РА3ААА", false},
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsValidCallsign(QString::fromUtf8(text)), valid);
    }
}

TEST(CallsignRules, Locators) {
    const std::tuple<const char*, bool, bool> cases[] = {
        // text, square, subsquare
        {"KO85", true, false},    {"XKO85", true, false},   {"ko85", false, false}, {"KO85TR", false, true},
        {"JN58TD", false, true},  {"KO85tr", false, false}, {"SO85", false, false}, {"KO8", false, false},
        {"KO85\n", false, false}, {"", false, false},
    };
    for (const auto& [text, square, subsquare] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsSquareLocator(text), square);
        EXPECT_EQ(IsSubsquareLocator(text), subsquare);
    }
}
