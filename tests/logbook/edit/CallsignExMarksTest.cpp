#include "logbook/edit/CallsignExMarks.h"

#include "core/QsoRecord.h"
#include "platform/IniDocument.h"

#include <gtest/gtest.h>

namespace {

// Awards of the file: any territory, Germany only, and one of another kind.
const QByteArray Awards = "[Friends]\r\nAType=CALLSIGNEX\r\nprefix=0\r\ndxccPrefix=0\r\n"
                          "DL1ABC=met at Ham Radio<<12,3>>\r\n"
                          "[German clubs]\r\nAType=callsignex\r\ndxccPrefix=DL,DA\r\n"
                          "DL1ABC=old note\r\n"
                          "[Far]\r\nAType=CALLSIGNEX\r\ndxccPrefix=JA,VK\r\n"
                          "[States]\r\nAType=STATEEX\r\n";

QsoRecord Contact(qint64 key) {
    QsoRecord qso;
    qso.UnUsedIndex = key;
    qso.CallSign = "DL1ABC";
    qso.DXCCPrefix = "DL";
    qso.MainPrefix = "DL";
    return qso;
}

TEST(CallsignExMarksTest, AnAwardIsOfferedOnlyToTheContactItMarks) {
    struct Case {
        qint64 key;
        qint64 log;
        QStringList awards;
        QList<bool> ticked;
    };
    const Case cases[] = {
        // The marked contact sees its credit ticked; an unmarked value is shown unticked.
        {12, 3, {"Friends", "German clubs"}, {true, false}},
        // Another contact of the call (or the same key in another log) is not offered the credited award.
        {13, 3, {"German clubs"}, {false}},
        {12, 4, {"German clubs"}, {false}},
    };
    const IniDocument ini = IniDocument::FromBytes(Awards);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key * 10 + c.log);
        QStringList awards;
        QList<bool> ticked;
        for (const CallsignExMarks::Item& item : CallsignExMarks::Offered(ini, Contact(c.key), c.log)) {
            awards << item.Award;
            ticked << item.Ticked;
        }
        EXPECT_EQ(awards, c.awards);
        EXPECT_EQ(ticked, c.ticked);
    }
    const QList<CallsignExMarks::Item> items = CallsignExMarks::Offered(ini, Contact(12), 3);
    EXPECT_EQ(items.at(0).Comment, "met at Ham Radio");
    EXPECT_EQ(items.at(1).Comment, "old note");
}

TEST(CallsignExMarksTest, StoringTicksMarksTheContactAndUntickedAwardsLoseTheCall) {
    IniDocument ini = IniDocument::FromBytes(Awards);
    QList<CallsignExMarks::Item> items = CallsignExMarks::Offered(ini, Contact(12), 3);
    items[0].Ticked = false;                                                   // Friends
    items[1] = {"German clubs", CallsignExMarks::CleanComment("a,b|c"), true}; // ticked with a comment
    items.append({"Far", QString(), true});                                    // ticked without one
    CallsignExMarks::Store(ini, items, Contact(12), 3);

    EXPECT_FALSE(ini.Value("Friends", "DL1ABC").has_value());
    EXPECT_EQ(ini.Value("German clubs", "DL1ABC"), "abc<<12,3>>");
    EXPECT_EQ(ini.Value("Far", "DL1ABC"), "DL1ABC<<12,3>>");
    EXPECT_EQ(ini.Value("Friends", "AType"), "CALLSIGNEX") << "the award's own keys stay";
    // Read back, the contact holds what was stored.
    const QList<CallsignExMarks::Item> again = CallsignExMarks::Offered(ini, Contact(12), 3);
    ASSERT_EQ(again.size(), 2); // "Far" is for other countries
    EXPECT_FALSE(again.at(0).Ticked);
    EXPECT_TRUE(again.at(1).Ticked);
    EXPECT_EQ(again.at(1).Comment, "abc");
}

} // namespace
