#include "core/CommaText.h"

#include <gtest/gtest.h>

TEST(CommaText, QuotesItemsWithBlanksCommasOrQuotes) {
    EXPECT_EQ(CommaText({"record", "LogName=HOME", "OMName=John Smith", "Note=a,b", "Q=say \"hi\"", ""}),
              "record,LogName=HOME,\"OMName=John Smith\",\"Note=a,b\",\"Q=say \"\"hi\"\"\",");
    EXPECT_EQ(CommaText({}), "");
}
