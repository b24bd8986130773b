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
        ASSERT_GT(first.RowCount(), 100);
        const QString copy = env.Home() + name;
        ASSERT_TRUE(first.Write(copy, &error)) << error.toStdString();
        AdoXmlTable second;
        ASSERT_TRUE(second.Read(copy, &error)) << error.toStdString();
        EXPECT_TRUE(first == second);
    }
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
    ASSERT_EQ(t.RowCount(), 3);
    const int name = t.ColumnIndex("country name");
    ASSERT_GE(name, 0);
    EXPECT_EQ(t.Columns()[name].MaxLength, 50);
    EXPECT_EQ(t.Value(0, name).toString(), "Fed. Rep. of Germany");
    EXPECT_EQ(t.Value(0, t.ColumnIndex("EndDate")).toDate(), QDate(1990, 10, 2));
    EXPECT_FALSE(t.Value(1, t.ColumnIndex("EndDate")).isValid());
    EXPECT_DOUBLE_EQ(t.Value(1, t.ColumnIndex("TimeDiff")).toDouble(), 5.5);
    EXPECT_EQ(t.Value(2, name).toString(), "New & inserted");
}

TEST(AdoXmlTable, BrokenFileFailsWithAMessageAndKeepsNothing) {
    AdoXmlTable t;
    QString error;
    EXPECT_FALSE(t.ReadFromBytes("<xml><s:Schema", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(t.RowCount(), 0);
}
