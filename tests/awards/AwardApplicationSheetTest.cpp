#include "awards/AwardApplicationSheet.h"
#include "TestEnvironment.h"
#include "XlsxSheetReader.h"

#include <gtest/gtest.h>

namespace {

TEST(AwardApplicationSheet, ListsItemsWithTheLettersOfTheTickedConfirmationsAndATotal) {
    TestEnvironment env;
    const QList<AwardApplicationRow> rows{
        {"007", "Moscow", "UA3AAA", "2024-03-01", "via bureau", true, false, true, true},
        {"12", "Tula", "RA3ZZ", "2023-12-31", "", false, true, false, false},
    };
    // LoTW is not ticked: its column stays empty although the contact has it.
    const QString file = env.Home() + "Zayavka_2403011200.xlsx";
    QString error;
    ASSERT_TRUE(WriteAwardApplicationSheet(file, "R-100-O", rows, {true, false, true}, &error))
        << error.toStdString();

    XlsxSheetReader reader(file);
    const QList<QStringList> sheet = reader.Rows();
    ASSERT_EQ(sheet.size(), 8);
    EXPECT_EQ(sheet[0].value(0), "R-100-O");
    EXPECT_EQ(sheet[3], QStringList({"Key", "Description", "Call-Sign", "Date", "Commentary", "QSL", "Auto", "LotW",
                                     "eQSL"}));
    EXPECT_EQ(sheet[4], QStringList({"007", "Moscow", "UA3AAA", "2024-03-01", "via bureau", "Q", "", "", "E"}));
    EXPECT_EQ(sheet[5].mid(0, 7), QStringList({"12", "Tula", "RA3ZZ", "2023-12-31", "", "", "A"}));
    EXPECT_EQ(sheet[6].value(0), "Всего: 2");
    const QByteArray xml = reader.Part("xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains("<mergeCell ref=\"A1:I1\"/>"));
    EXPECT_TRUE(xml.contains("<mergeCell ref=\"A7:B7\"/>"));
    EXPECT_TRUE(xml.contains("<mergeCell ref=\"A8:I8\"/>"));
    EXPECT_TRUE(xml.contains("<c r=\"A5\" s=\"7\" t=\"inlineStr\"><is><t>007</t>"));
}

TEST(AwardApplicationSheet, AnEmptyApplicationStillHasTitleHeaderAndAZeroTotal) {
    TestEnvironment env;
    const QString file = env.Home() + "empty.xlsx";
    ASSERT_TRUE(WriteAwardApplicationSheet(file, "W-100", {}, {false, false, false}, nullptr));
    const QList<QStringList> sheet = XlsxSheetReader(file).Rows();
    ASSERT_EQ(sheet.size(), 6);
    EXPECT_EQ(sheet[3].value(8), "eQSL");
    EXPECT_EQ(sheet[4].value(0), "Всего: 0");
}

} // namespace
