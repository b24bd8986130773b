/*
 * Checks that AdoXmlTable keeps its content through its XML form and its binary form, and that it
 * reads recordset XML with features the shipped tables need not have. The round trips compare
 * whole tables, while the hand-written recordset is checked value by value. Broken input must fail
 * and leave no rows behind.
 */
#include "reference/AdoXmlTable.h"
#include "ShippedTables.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

TEST(AdoXmlTable, ShippedTablesSurviveWriteAndRead) {
    TestEnvironment env;
    for (const char* name : {"CountryDataEx.xml", "UniqueCalls.xml", "Province.xml"}) {
        SCOPED_TRACE(name);
        AdoXmlTable first;
        QString error;
        ASSERT_TRUE(first.Read(ShippedTables::Path(name), &error)) << error.toStdString();
        // Makes the round trip mean something: two empty tables would be equal too.
        ASSERT_GT(first.RowCount(), 100);
        const QString copy = env.Home() + name;
        ASSERT_TRUE(first.Write(copy, &error)) << error.toStdString();
        AdoXmlTable second;
        ASSERT_TRUE(second.Read(copy, &error)) << error.toStdString();
        EXPECT_TRUE(first == second);
    }
    // A schema file describes columns without data, so reading it succeeds with no rows; the
    // missing rows are not an error.
    for (const char* name : {"CountryDataExSchema.xml", "UniqueCallsSchema.xml", "ProvinceSchema.xml"}) {
        AdoXmlTable schema;
        ASSERT_TRUE(schema.Read(ShippedTables::Path(name)));
        EXPECT_EQ(schema.RowCount(), 0);
        EXPECT_GT(schema.Columns().size(), 10);
    }
}

TEST(AdoXmlTable, ReadsTheRecordsetFormAsWrittenByOthers) {
    // Single quotes, a column whose attribute name differs (rs:name), a null
    // value, a pending insert, and a deleted row that is no longer data.
    const QByteArray xml = R"(<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'
	xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'
	xmlns:rs='urn:schemas-microsoft-com:rowset'
	xmlns:z='#RowsetSchema'>
<s:Schema id='RowsetSchema'>
	<s:ElementType name='row' content='eltOnly' rs:updatable='true'>
		<s:AttributeType name='id' rs:number='1'><s:datatype dt:type='int' dt:maxLength='4'/></s:AttributeType>
		<s:AttributeType name='c1' rs:name='Country Name' rs:number='2'><s:datatype dt:type='string' dt:maxLength='50'/></s:AttributeType>
		<s:AttributeType name='EndDate' rs:number='3'><s:datatype dt:type='dateTime' rs:dbtype='variantdate'/></s:AttributeType>
		<s:AttributeType name='TimeDiff' rs:number='4'><s:datatype dt:type='float'/></s:AttributeType>
		<s:extends type='rs:rowbase'/>
	</s:ElementType>
</s:Schema>
<rs:data>
	<z:row id='1' c1='Fed. Rep. of Germany' EndDate='1990-10-02T00:00:00' TimeDiff='1'/>
	<z:row id='2' c1='India' TimeDiff='5.5'/>
	<rs:insert><z:row id='3' c1='New &amp; inserted'/></rs:insert>
	<rs:delete><z:row id='9' c1='Gone'/></rs:delete>
</rs:data>
</xml>)";
    AdoXmlTable t;
    QString error;
    ASSERT_TRUE(t.ReadFromBytes(xml, &error)) << error.toStdString();
    // Rows 1 and 2 and the inserted row 3 count, in the order of the file, while the deleted row
    // with id 9 does not. An insert is therefore found at index 2.
    ASSERT_EQ(t.RowCount(), 3);
    // The column is found by its rs:name, "Country Name", without regard to case, and not by the
    // attribute name c1 that its values are stored under.
    const int name = t.ColumnIndex("country name");
    ASSERT_GE(name, 0);
    EXPECT_EQ(t.Columns()[name].MaxLength, 50);
    EXPECT_EQ(t.Value(0, name).toString(), "Fed. Rep. of Germany");
    EXPECT_EQ(t.Value(0, t.ColumnIndex("EndDate")).toDate(), QDate(1990, 10, 2));
    // The second row has no EndDate attribute. That reads as an invalid QVariant, a null, and not
    // as some default date.
    EXPECT_FALSE(t.Value(1, t.ColumnIndex("EndDate")).isValid());
    EXPECT_DOUBLE_EQ(t.Value(1, t.ColumnIndex("TimeDiff")).toDouble(), 5.5);
    EXPECT_EQ(t.Value(2, name).toString(), "New & inserted");
}

TEST(AdoXmlTable, BrokenFileFailsWithAMessageAndKeepsNothing) {
    AdoXmlTable t;
    QString error;
    // The input ends inside a tag, so the parser fails before any row could be complete.
    EXPECT_FALSE(t.ReadFromBytes("<xml><s:Schema", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(t.RowCount(), 0);
}

// The binary form the cache keeps: every kind of value comes back as it was
// (a null text stays null, an empty one empty), and bytes that are not one
// whole table leave an empty table.
TEST(AdoXmlTable, BinaryFormKeepsEveryValueAndRefusesAnythingElse) {
    AdoXmlTable table({{"id", AdoType::Int, 4, false},
                       {"Name", AdoType::String, 50, false},
                       {"Memo", AdoType::String, 255, true},
                       {"Lat", AdoType::Float, 8, false},
                       {"EndDate", AdoType::DateTime, 8, false}});
    // The last row puts values into columns of another type, such as a 64-bit number in Memo and a
    // bool in EndDate, and they must keep their own type. The smallest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const QList<QVariantList> rows{
        {1, QStringLiteral("Zürich Ёлка"), QString(), 47.5, QDate(2024, 2, 29)},
        {QVariant(), QStringLiteral(""), QStringLiteral("x"), -0.0, QDate()},
        {-2147483647 - 1, QVariant(), QVariant(qint64(1) << 40), 1e300, QVariant(true)},
    };
    for (const QVariantList& values : rows) {
        const int row = table.AppendRow();
        for (int c = 0; c < values.size(); ++c)
            table.SetValue(row, c, values[c]);
    }
    const QByteArray bytes = table.ToBinary();
    AdoXmlTable back;
    ASSERT_TRUE(back.ReadBinary(bytes));
    EXPECT_TRUE(back == table);
    for (int row = 0; row < table.RowCount(); ++row)
        for (int c = 0; c < table.Columns().size(); ++c) {
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(row).arg(c).toStdString());
            // Type and nullness are compared on their own, because equality can pass over both: Qt
            // calls a null and an empty QString equal, and a QVariant with an int can equal one
            // with a qint64.
            EXPECT_EQ(back.Value(row, c).typeId(), table.Value(row, c).typeId());
            EXPECT_EQ(back.Value(row, c).toString().isNull(), table.Value(row, c).toString().isNull());
        }

    // Every shortened form, and one byte too many.
    QList<QByteArray> broken{bytes + '\0'};
    // Takes every prefix, from no bytes up to all but the last one, so each place where the data
    // could break off is tried.
    for (qsizetype size = 0; size < bytes.size(); ++size)
        broken << bytes.left(size);
    for (const QByteArray& damaged : std::as_const(broken)) {
        SCOPED_TRACE(damaged.size());
        // Starts as a full copy of the table, so the checks below prove that a failed read clears
        // what was there before and does not just leave a new table empty.
        AdoXmlTable read = table;
        ASSERT_FALSE(read.ReadBinary(damaged));
        EXPECT_EQ(read.RowCount(), 0);
        EXPECT_TRUE(read.Columns().isEmpty());
    }
}
