#include "core/CommaText.h"

#include <gtest/gtest.h>

TEST(CommaText, QuotesItemsWithBlanksCommasOrQuotes) {
    EXPECT_EQ(CommaText({"record", "LogName=HOME", "OMName=John Smith", "Note=a,b", "Q=say \"hi\"", ""}),
              "record,LogName=HOME,\"OMName=John Smith\",\"Note=a,b\",\"Q=say \"\"hi\"\"\",");
    EXPECT_EQ(CommaText({}), "");
}

TEST(CommaText, SplitTakesCommasAndBlanksAsSeparatorsAndQuotedItemsWhole) {
    const struct {
        QString text;
        QStringList items;
    } cases[] = {
        {"UA1AAA, UA2BBB", {"UA1AAA", "UA2BBB"}},
        {"  UA1AAA   UA2BBB  ", {"UA1AAA", "UA2BBB"}},
        {"UA1AAA , , UA2BBB", {"UA1AAA", "", "UA2BBB"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"\"John Smith\",x", {"John Smith", "x"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"", {}},
        {"one", {"one"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text.toStdString();
    const QStringList round = {"record", "OMName=John Smith", "Note=a,b", "Q=say \"hi\""};
    EXPECT_EQ(SplitCommaText(CommaText(round)), round);
}
