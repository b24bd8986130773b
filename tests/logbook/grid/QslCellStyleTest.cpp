/*
 * Checks which background colour a grid cell gets from the QSL state of its row, under the older
 * scheme and under scheme one. The settings give the states different small numbers as colours, so
 * an expected value names exactly one rule. Row() builds the state, and tables of cases pair it
 * with a column and the colour that must win. Cells to which no rule applies are expected to have
 * the grid colour.
 */
#include "logbook/grid/QslCellStyle.h"
#include "DistinctQslColors.h"

#include <gtest/gtest.h>

namespace {

constexpr int kGrid = 0xC0C0C0; // a grid colour other than white

// HasQslRec is set here for every row, since a row without it gets no background value at all.
QslRowFlags Row(bool card, bool lotw, bool eqsl, const char* sent) {
    QslRowFlags row;
    row.HasQslRec = true;
    row.QslRec = card;
    row.LotwRec = lotw;
    row.EqslRec = eqsl;
    row.QslSentAdv = sent;
    return row;
}

struct Case {
    const char* what;
    QslRowFlags row;
    const char* column;
    int expected;
};

TEST(QslCellStyle, OlderScheme) {
    const QslCellStyle style(DistinctQslColors(false), kGrid);
    // The rows fix the precedence. LoTW with "T" gives 10, but LoTW with "Q" gives 9, because
    // received beats queued. An eQSL colours the call column alone, and there 11 wins even over a
    // confirmed card.
    const Case cases[] = {
        {"LoTW only and sent: whole row", Row(false, true, false, "T"), "QSODate", 10},
        {"LoTW only and sent: call too", Row(false, true, false, "T"), "CallSign", 10},
        {"received wins over queued", Row(false, true, false, "Q"), "QSOBand", 9},
        {"card only, not sent", Row(true, false, false, "F"), "QSOMode", 9},
        {"eQSL only: call column", Row(false, false, true, "F"), "CallSign", 11},
        {"eQSL only: other columns", Row(false, false, true, "F"), "QSODate", kGrid},
        {"eQSL over confirmed in the call column", Row(true, false, true, "T"), "CallSign", 11},
        {"sent", Row(false, false, false, "T"), "QSL", 12},
        {"queued", Row(false, false, false, "Q"), "QSL", 13},
        {"do not send", Row(false, false, false, "N"), "QSL", 14},
        {"printed keeps the grid colour", Row(false, false, false, "P"), "QSL", kGrid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(style.Background(c.row, c.column), c.expected) << c.what;
}

TEST(QslCellStyle, SchemeOneReceivedColumn) {
    const QslCellStyle style(DistinctQslColors(true), kGrid);
    // Three received flags make seven combinations besides none, and each has its own colour from
    // 2 to 8. Received colours show in one column and the sent colour in another.
    const Case cases[] = {
        {"card, LoTW and eQSL", Row(true, true, true, "F"), "QSL", 2},
        {"card and LoTW", Row(true, true, false, "F"), "QSL", 6},
        {"card and eQSL", Row(true, false, true, "F"), "QSL", 7},
        {"card", Row(true, false, false, "F"), "QSL", 3},
        {"LoTW and eQSL", Row(false, true, true, "F"), "QSL", 8},
        {"LoTW", Row(false, true, false, "F"), "QSL", 4},
        {"eQSL", Row(false, false, true, "F"), "QSL", 5},
        {"nothing received", Row(false, false, false, "F"), "QSL", kGrid},
        {"other columns keep the grid colour", Row(true, true, true, "F"), "CallSign", kGrid},
        {"sent state only in its column", Row(false, false, false, "T"), "QSLs", 12},
        {"sent state not elsewhere", Row(false, false, false, "T"), "QSODate", kGrid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(style.Background(c.row, c.column), c.expected) << c.what;
}

TEST(QslCellStyle, SchemeOneSentColourOnEveryColumn) {
    QslColorSettings settings = DistinctQslColors(true);
    // "ALL" spreads the sent colour over the columns, yet the received column keeps its own: the
    // card gives 3 in QSL while the others show 14.
    settings.SentColumn = "ALL";
    const QslCellStyle style(settings, kGrid);
    const QslRowFlags row = Row(true, false, false, "N");
    for (const char* column : {"CallSign", "QSODate", "QSLs", "QSOMode"})
        EXPECT_EQ(style.Background(row, column), 14) << column;
    EXPECT_EQ(style.Background(row, "QSL"), 3);
}

TEST(QslCellStyle, TransparentColourPaintsTheGridColour) {
    QslColorSettings settings = DistinctQslColors(false);
    // A colour equal to TransparentColor is replaced by the grid colour. The sent colour is given
    // that same value here, whereas 255 differs from it and passes through unchanged.
    settings.TransparentColor = 16777215;
    settings.SentColor = 16777215;
    const QslCellStyle style(settings, kGrid);
    EXPECT_EQ(style.Background(Row(false, false, false, "T"), "CallSign"), kGrid);
    EXPECT_EQ(style.QslCellColor(255), 255);
}

TEST(QslCellStyle, RowWithoutQslStateAndStruckOutCalls) {
    for (bool newScheme : {false, true}) {
        const QslCellStyle style(DistinctQslColors(newScheme), kGrid);
        // No value is not the same as the grid colour, which is what a row with QSL state but no
        // matching rule gets.
        EXPECT_FALSE(style.Background(QslRowFlags{}, "CallSign").has_value());

        QslRowFlags invalid = Row(false, false, false, "F");
        // Only the call is struck out, and only when ValidDx is false. The last check shows that
        // it is true by default.
        invalid.ValidDx = false;
        EXPECT_TRUE(style.StrikeOut(invalid, "CallSign"));
        EXPECT_FALSE(style.StrikeOut(invalid, "QSODate"));
        EXPECT_FALSE(style.StrikeOut(Row(false, false, false, "F"), "CallSign"));
    }
}

} // namespace
