/*
 * Writes small item models to .xlsx files under the test environment's home path and reads them
 * back through XlsxSheetReader, so the checks see what landed in the file. A writer is built on a
 * model, optionally given columns or a form, and then told to write a list of model row numbers.
 * The tests cover the choice and order of rows and columns, cell types, escaping, replacing a
 * file, failures that must leave the old file alone, and the form layout with title, header and
 * total.
 */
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
    // The rows mix value types on purpose: the second has a fraction and an empty text, the third
    // a Boolean, an empty date and a text of 40000 characters that is longer than a cell may hold.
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
            // The value is stored as a QVariant and keeps its type, so the writer can tell
            // numbers, dates and Booleans from text.
            item->setData(value, Qt::DisplayRole);
            items << item;
        }
        // The model takes ownership of the items, so nothing here deletes them.
        model.appendRow(items);
    }
    QString File(const QString& name) const { return env.Home() + name; }

    TestEnvironment env;
    QStandardItemModel model;
};

TEST_F(XlsxTableWriterTest, WritesTitlesAndChosenRowsAndColumnsInTheirOrder) {
    XlsxTableWriter writer(model);
    // The list sets both choice and order: model column 3 comes first in the sheet. The row list
    // works the same way, so {2, 0} writes model row 2, then row 0, and leaves out row 1.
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
    // 2023-12-31 lies 61 days before 2024-03-01 (31 in January, 29 in February and 1), and 45352 -
    // 61 = 45291.
    EXPECT_EQ(rows[2].value(2), "45291");
}

TEST_F(XlsxTableWriterTest, TextIsEscapedAndKeepsItsSpacesButNoControlCharacters) {
    QStandardItemModel texts(1, 3);
    texts.setHorizontalHeaderLabels({"A & B", "<Note>", "Info"});
    texts.setData(texts.index(0, 0), "QRP & 5W <test>");
    texts.setData(texts.index(0, 1), "  via bureau ");
    // XML 1.0 does not allow the character with code 1, so it has to vanish, while the line break
    // stays.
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
        // The inner scope closes the file, which puts its content on disk before the writer is
        // given the same path.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    XlsxTableWriter writer(model);
    // One row more than the limit, made by repeating row 0: the length of the list counts, not the
    // size of the model.
    QList<int> tooMany(XlsxTableWriter::kMaxDataRows + 1, 0);
    EXPECT_FALSE(writer.Write(target, tooMany));
    EXPECT_FALSE(writer.LastError().isEmpty());

    // The folder does not exist, so this failure comes from creating the file and not from the row
    // count.
    EXPECT_FALSE(writer.Write(File("missing/folder/out.xlsx"), {0}));
    EXPECT_FALSE(writer.LastError().isEmpty());

    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // A partial file would carry the target's name plus ".part"; none may remain after a failure.
    EXPECT_FALSE(QFile::exists(target + ".part"));
}

// Names count in base 26 without a zero digit: A to Z are 0 to 25, then the 676 two-letter names
// run from 26 to 701. The last value, 16383, is the last of a sheet's 16384 columns.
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
    // The header and the two rows of the second call; content kept from the first call would
    // change the count.
    EXPECT_EQ(XlsxSheetReader(target).Rows().size(), 3);
    EXPECT_FALSE(QFile::exists(target + ".part"));
}

} // namespace

namespace {

// A cell's attribute value from the sheet's XML, empty when the cell or attribute is missing.
QString CellAttribute(const QByteArray& sheet, const QString& cell, const QString& attribute) {
    const QString xml = QString::fromUtf8(sheet);
    // A plain text search that relies on r being the first attribute of the cell. The closing
    // quote keeps A1 from finding A10.
    const qsizetype start = xml.indexOf(QStringLiteral("<c r=\"%1\"").arg(cell));
    if (start < 0)
        return {};
    const qsizetype end = xml.indexOf(u'>', start);
    const QString tag = xml.mid(start, end - start);
    // The leading space keeps a short name such as "t" from matching the end of a longer attribute
    // name.
    const qsizetype at = tag.indexOf(QStringLiteral(" %1=\"").arg(attribute));
    if (at < 0)
        return {};
    // Skips the name and the three characters around it: the space, the equals sign and the
    // opening quote.
    const qsizetype from = at + attribute.size() + 3;
    return tag.mid(from, tag.indexOf(u'"', from) - from);
}

} // namespace

TEST_F(XlsxTableWriterTest, FormPutsAMergedTitleABoxedHeaderTextColumnsAndATotalLine) {
    QStandardItemModel items(2, 3);
    items.setHorizontalHeaderLabels({"Key", "Description", "Count"});
    items.setData(items.index(0, 0), "007");
    items.setData(items.index(0, 2), 5);
    items.setData(items.index(1, 0), 12);
    items.setData(items.index(1, 2), 7);
    XlsxTableWriter writer(items);
    XlsxTableWriter::Form form;
    form.title = "R-100-O";
    form.blankRowsAfterTitle = 2;
    form.boxedHeader = true;
    // Column 0 holds a string in one row and the number 12 in the other, and both must come out as
    // text.
    form.textColumns = {0};
    form.total = "Всего: 2";
    writer.SetForm(form);
    ASSERT_TRUE(writer.Write(File("form.xlsx"), {0, 1})) << writer.LastError().toStdString();

    XlsxSheetReader reader(File("form.xlsx"));
    const QList<QStringList> rows = reader.Rows();
    // Title in row 1, two blank rows, header in row 4, data in rows 5 and 6, total in row 7 and
    // one merged row after it.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0].value(0), "R-100-O");
    EXPECT_EQ(rows[3], QStringList({"Key", "Description", "Count"}));
    EXPECT_EQ(rows[4].value(0), "007");
    EXPECT_EQ(rows[5].value(0), "12");
    EXPECT_EQ(rows[4].value(2), "5");
    EXPECT_EQ(rows[6].value(0), "Всего: 2");

    const QByteArray sheet = reader.Part("xl/worksheets/sheet1.xml");
    for (const char* merge : {"A1:C1", "A2:C2", "A3:C3", "A7:B7", "A8:C8"})
        EXPECT_TRUE(sheet.contains(QByteArray("<mergeCell ref=\"") + merge + "\"/>")) << merge;
    EXPECT_TRUE(sheet.contains("<mergeCells count=\"5\">"));
    // Keys stay text even when they look like numbers; other columns keep numbers.
    EXPECT_EQ(CellAttribute(sheet, "A5", "t"), "inlineStr");
    EXPECT_EQ(CellAttribute(sheet, "A6", "t"), "inlineStr");
    // A cell without a type attribute is numeric by default. CellAttribute also returns an empty
    // text for a missing cell, but the "5" read from C5 above rules that out.
    EXPECT_EQ(CellAttribute(sheet, "C5", "t"), "");

    // The styles the cells point at: bold centred title, boxed bold header, text format keys, bold total.
    const QString styles = QString::fromUtf8(reader.Part("xl/styles.xml"));
    const qsizetype xfsAt = styles.indexOf("<cellXfs");
    QStringList xfs = styles.mid(xfsAt, styles.indexOf("</cellXfs>") - xfsAt).split("<xf ");
    // The first piece is the text before the first "<xf ". Without it the list index equals the
    // style number in a cell's s attribute.
    xfs.removeFirst();
    const auto style = [&](const char* cell) { return xfs.value(CellAttribute(sheet, cell, "s").toInt()); };
    EXPECT_TRUE(style("A1").contains("fontId=\"1\"") && style("A1").contains("horizontal=\"center\""));
    for (const char* cell : {"A4", "B4", "C4"}) {
        EXPECT_TRUE(style(cell).contains("fontId=\"1\"")) << cell;
        EXPECT_TRUE(style(cell).contains("horizontal=\"center\"")) << cell;
        // The header must use a border entry other than the first; the thin box itself is looked
        // for in the whole style sheet below.
        EXPECT_FALSE(style(cell).contains("borderId=\"0\"")) << cell;
    }
    EXPECT_TRUE(styles.contains(R"(<left style="thin"/><right style="thin"/><top style="thin"/><bottom style="thin"/>)"));
    EXPECT_TRUE(style("A5").contains("numFmtId=\"49\""));
    EXPECT_TRUE(style("A6").contains("numFmtId=\"49\""));
    for (const char* cell : {"A7", "B7", "C7"})
        EXPECT_TRUE(style(cell).contains("fontId=\"1\"")) << cell;
}

TEST_F(XlsxTableWriterTest, AnEmptyFormTableStillHasItsTitleHeaderAndTotal) {
    QStandardItemModel items(0, 2);
    items.setHorizontalHeaderLabels({"Key", "QSL"});
    XlsxTableWriter writer(items);
    XlsxTableWriter::Form form;
    form.title = "W-100";
    form.total = "Всего: 0";
    writer.SetForm(form);
    ASSERT_TRUE(writer.Write(File("empty.xlsx"), {}));
    const QList<QStringList> rows = XlsxSheetReader(File("empty.xlsx")).Rows();
    // Title, header, total and the row after it. With no blank rows requested the header follows
    // the title directly, and an empty row list is no failure.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].value(0), "W-100");
    EXPECT_EQ(rows[1], QStringList({"Key", "QSL"}));
    EXPECT_EQ(rows[2].value(0), "Всего: 0");
}
