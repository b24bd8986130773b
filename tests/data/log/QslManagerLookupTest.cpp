// The QSL manager of a call from the manager table of a real DB.mdb.
#include "data/log/QslManagerLookup.h"
#include "AdmLogFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(QslManagerLookupTest, FindsTheCallWithoutLetterCaseAndNothingByPattern) {
    AdmLogFixture fixture;
    const SqlExecutor& db = fixture.Module().WorkConnection();
    for (const auto& [call, manager] : {std::pair{"VP8ABC", "G3XYZ"}, std::pair{"D'1AB", "DL9ZZ"},
                                        std::pair{"TOOLONGCALL1234", "K1LONG"}, std::pair{"EA8XX", ""}})
        db.Exec("INSERT INTO Amgr (Call, Manager) VALUES (:c, :m)", {{"c", call}, {"m", manager}});

    struct Case {
        const char* call;
        std::optional<QString> manager;
    };
    const Case cases[] = {
        {"VP8ABC", "G3XYZ"},
        {"vp8abc", "G3XYZ"},    // letter case does not matter
        {"D'1AB", "DL9ZZ"},     // a quote is a value, not SQL
        {"VP8%", std::nullopt}, // nor is a wildcard
        {"VP8_BC", std::nullopt},
        {"' OR ''='", std::nullopt},
        {"TOOLONGCALL1234XYZ", "K1LONG"}, // cut to the column's 15 characters
        {"EA8XX", ""},                    // a row with a blank manager is a row
        {"DL1ABC", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QslManagerLookup::FindManager(db, c.call), c.manager) << c.call;
}

} // namespace
