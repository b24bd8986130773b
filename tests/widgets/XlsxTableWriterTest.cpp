#include "widgets/XlsxTableWriter.h"
#include "TestEnvironment.h"
#include "XlsxSheetReader.h"

#include <QDate>
#include <QFile>
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {

class XlsxTableWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setHorizontalHeaderLabels({"CallSign", "Count", "QSODate", "Позывной"});
        AddRow({QString("K1ABC"), 3, QDate(2024, 3, 1), QString("Иван")});
        AddRow({QString("DL1AA"), 2.5, QDate(2023, 12, 31), QVariant()});
        AddRow({QString("R1/AB"), true, QVariant(), QString(40000, QChar('x'))});
    }
    void AddRow(const QVariantList& values) {
        QList<QStandardItem*> items;
        for (const QVariant& value : values) {
            auto* item = new QStandardItem;
            item->setData(value, Qt::DisplayRole);
            items << item;
        }
        model.appendRow(items);
    }
    QString File(const QString& name) const { return env.Home() + name; }

    TestEnvironment env;
    QStandardItemModel model;
};

TEST_F(XlsxTableWriterTest, WritesTitlesAndChosenRowsAndColumnsInTheirOrder) {
    XlsxTableWriter writer(model);
    writer.SetColumns({3, 0, 1, 2});
    ASSERT_TRUE(writer.Write(File("out.xlsx"), {2, 0})) << writer.LastError().toStdString();

    XlsxSheetReader sheet(File("out.xlsx"));
    ASSERT_TRUE(sheet.IsOpen());
    const QList<QStringList> rows = sheet.Rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({"Позывной", "CallSign", "Count", "QSODate"}));
    // Texts longer than a cell holds are cut at the limit; a Boolean is a spreadsheet Boolean.
    EXPECT_EQ(rows[1].value(0).size(), XlsxTableWriter::kMaxCellText);
    EXPECT_EQ(rows[1].value(1), "R1/AB");
    EXPECT_EQ(rows[1].value(2), "1");
    EXPECT_EQ(rows[1].value(3), "");
    EXPECT_EQ(rows[2].value(0), "Иван");
    EXPECT_EQ(rows[2].value(1), "K1ABC");
    EXPECT_EQ(rows[2].value(2), "3");
    // Dates are spreadsheet serial numbers: 2024-03-01 is day 45352.
    EXPECT_EQ(rows[2].value(3), "45352");
}

TEST_F(XlsxTableWriterTest, AllColumnsByDefaultAndNumbersStayNumbers) {
    XlsxTableWriter writer(model);
    ASSERT_TRUE(writer.Write(File("all.xlsx"), {0, 1, 2}));
    const QList<QStringList> rows = XlsxSheetReader(File("all.xlsx")).Rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].size(), 4);
    EXPECT_EQ(rows[2].value(1), "2.5");
    EXPECT_EQ(rows[2].value(2), "45291");
}

TEST_F(XlsxTableWriterTest, TextIsEscapedAndKeepsItsSpacesButNoControlCharacters) {
    QStandardItemModel texts(1, 3);
    texts.setHorizontalHeaderLabels({"A & B", "<Note>", "Info"});
    texts.setData(texts.index(0, 0), "QRP & 5W <test>");
    texts.setData(texts.index(0, 1), "  via bureau ");
    texts.setData(texts.index(0, 2), QString("line1\nline2") + QChar(1) + "end");
    XlsxTableWriter writer(texts);
    ASSERT_TRUE(writer.Write(File("texts.xlsx"), {0}));
    const QList<QStringList> rows = XlsxSheetReader(File("texts.xlsx")).Rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"A & B", "<Note>", "Info"}));
    EXPECT_EQ(rows[1], QStringList({"QRP & 5W <test>", "  via bureau ", "line1\nline2end"}));
}

TEST_F(XlsxTableWriterTest, FailureLeavesTheOldFileAndNoPartialFile) {
    const QString target = File("keep.xlsx");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    XlsxTableWriter writer(model);
    QList<int> tooMany(XlsxTableWriter::kMaxDataRows + 1, 0);
    EXPECT_FALSE(writer.Write(target, tooMany));
    EXPECT_FALSE(writer.LastError().isEmpty());

    EXPECT_FALSE(writer.Write(File("missing/folder/out.xlsx"), {0}));
    EXPECT_FALSE(writer.LastError().isEmpty());

    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_FALSE(QFile::exists(target + ".part"));
}

TEST(XlsxColumnNames, CountLikeASpreadsheet) {
    EXPECT_EQ(XlsxTableWriter::ColumnName(0), "A");
    EXPECT_EQ(XlsxTableWriter::ColumnName(25), "Z");
    EXPECT_EQ(XlsxTableWriter::ColumnName(26), "AA");
    EXPECT_EQ(XlsxTableWriter::ColumnName(701), "ZZ");
    EXPECT_EQ(XlsxTableWriter::ColumnName(16383), "XFD");
}

TEST_F(XlsxTableWriterTest, ReplacesAnExistingFile) {
    const QString target = File("again.xlsx");
    XlsxTableWriter writer(model);
    ASSERT_TRUE(writer.Write(target, {0}));
    ASSERT_TRUE(writer.Write(target, {1, 2}));
    EXPECT_EQ(XlsxSheetReader(target).Rows().size(), 3);
    EXPECT_FALSE(QFile::exists(target + ".part"));
}

} // namespace
