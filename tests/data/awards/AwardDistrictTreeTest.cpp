/*
 * Checks the tree that shows, for a call's territory and prefix, the matching awards and how each
 * of their items stands in the log. The test writes two awards over State and one over another
 * field, then items, contacts and one auto credit, and compares the finished text lines. The
 * awards and the contacts must be in place before Build is called, since the tree is built from
 * them in one go.
 */
#include "AdmLogFixture.h"
#include "data/awards/AwardDistrictTree.h"

#include <gtest/gtest.h>

namespace {

QStringList Texts(const AwardDistrictTree::Branch& branch) {
    QStringList texts;
    for (const AwardDistrictTree::Item& item : branch.Items)
        texts << item.Text();
    return texts;
}

} // namespace

TEST(AwardDistrictTree, ItemsOfTheCallsPrefixWithTheirStandingAndEveryConfirmationKind) {
    AdmLogFixture fixture;
    const SqlExecutor& awards = fixture.Module().AwardsWorkQuery();
    // In description order "Alpha" comes first; "Zulu" counts the same field but has no items.
    awards.Exec("INSERT INTO Statistic (Id, Description, Field, Type, NewQSO, ValidDXCC, UseLog, UseeQSL, UseeLotW, "
                "UseeQSLcc) VALUES (3, 'Alpha', 'State', 'OTHER', -1, 'UA', 1, 0, 0, 0), "
                "(4, 'Zulu', 'State', 'OTHER', -1, '', 1, -1, -1, -1), "
                "(5, 'Islands', 'IOTA', 'OTHER', -1, '', 1, -1, -1, -1)");
    // MO-03 is inserted last but must be listed before XX-01, so the order comes from the key.
    // SP-01 is tied to UA1 and must be missing for a UA3 call, while XX-01 has no prefix and is
    // kept.
    awards.Exec("INSERT INTO Diplom (Awards, AKey, Description, bKey) VALUES "
                "(3, 'MO-01', 'Arbat district of the city of Moscow, centre', 'UA3'), (3, 'MO-02', 'Tverskoy', 'UA3'), "
                "(3, 'SP-01', 'Admiralteysky', 'UA1'), (3, 'XX-01', 'Everywhere', ''), (3, 'MO-03', 'Never', 'UA3')");
    // The common values are inserted into the caller's map and win where a key is in both, so the
    // extra map can add columns but not change these.
    const auto add = [&fixture](const QString& call, const QString& state, QVariantMap more) {
        more.insert({{"CallSign", call}, {"QSODate", "2010-05-01"}, {"QSOTime", "10:00"}, {"DigiBand", 14.0},
                     {"QSOMode", "CW"}, {"State", state}, {"DXCCPrefix", "UA"}, {"MainPrefix", "UA3"}});
        fixture.Insert(more);
    };
    // Two contacts share MO-01, one with LoTW and the other with card and eQSL. The item's line
    // must join their marks into "QEL".
    add("UA3BBB", "MO-01", {{"LoTWRec", -1}});
    add("UA3BBC", "MO-01", {{"QSLRec", -1}, {"QSLReceQSLcc", -1}});
    add("UA3BBD", "MO-02", {});
    add("UA3BBE", "XX-01", {});
    // Band and mode differ on purpose from the contact's 14 and CW.
    awards.Exec("INSERT INTO Avtozachet (Awards, Callsign, QSODate, QSOTime, DigiBand, QSOMode) "
                "VALUES (3, 'UA3BBE', '2010-05-01', '10:00', 7, 'SSB')");

    const AwardDistrictTree tree =
        AwardDistrictTree::Build(fixture.Logs().Handle(), "state", "UA", "UA3", fixture.Table());
    ASSERT_TRUE(tree.Message.isEmpty());
    ASSERT_EQ(tree.Branches.size(), 1) << "the award without items gives no branch, and the window still opens";
    EXPECT_EQ(tree.Branches[0].Description, "Alpha");
    // Keys fill a column of 25 characters, descriptions one of 30 and the standing one of 10, with
    // a space between them. The keys here have 5 characters, so 20 spaces follow. The Arbat
    // description is longer than its column and is cut after "city of ".
    const QString pad(25 - 5, ' ');
    EXPECT_EQ(Texts(tree.Branches[0]),
              (QStringList{"MO-01" + pad + " Arbat district of the city of  Cfm    QEL",
                           "MO-02" + pad + " Tverskoy                       Wkd       ",
                           "MO-03" + pad + " Never" + QString(25, ' ') + ' ' + QString(10, ' '),
                           "XX-01" + pad + " Everywhere                     Cfm   A   "}))
        << "all kinds count whatever the award accepts; the auto credit matches on call, date and time";

    // A call of another prefix: no item is tied to it, so every item is offered.
    const AwardDistrictTree other =
        AwardDistrictTree::Build(fixture.Logs().Handle(), "State", "UA", "UA9", fixture.Table());
    ASSERT_EQ(other.Branches.size(), 1);
    // All five items of Alpha are offered, including SP-01, which the UA3 call did not get.
    EXPECT_EQ(other.Branches[0].Items.size(), 5);
    // A call outside the award's territory gets nothing; neither does an unopened log.
    EXPECT_TRUE(AwardDistrictTree::Build(fixture.Logs().Handle(), "State", "DL", "DL", fixture.Table())
                    .Branches.isEmpty());
    EXPECT_TRUE(AwardDistrictTree::Build(fixture.Logs().Handle(), "State", "UA", "UA3", "").Branches.isEmpty());
}
