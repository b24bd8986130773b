// The editor's copy of the reference tables: what it writes must read back to
// the same look-ups, keep the file's own spellings, and follow the schema file
// by column name.
#include "reference/ReferenceTableFile.h"
#include "FileSizeLimit.h"
#include "MasterScpCalls.h"
#include "ShippedTables.h"
#include "TestEnvironment.h"
#include "reference/ReferenceRecord.h"
#include "reference/TerritoryFinder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One fixed day for both look-ups, so that dated rows apply alike whatever day the test runs.
const QDate kFilesDate(2023, 5, 2);

// Loads a shipped table in its editable form. mid(3) takes off the leading "db/", which
// ShippedTables::Path puts in front again. EXPECT_TRUE is used because ASSERT_TRUE cannot leave a
// function that returns a value, so the table is returned even after a failed load.
ReferenceTableFile Shipped(ReferenceTableKind kind) {
    ReferenceTableFile table(kind);
    const QString name = ReferenceTableFile::DataFileName(kind).mid(3);
    QString error;
    EXPECT_TRUE(table.LoadFrom(ShippedTables::Path(name), &error)) << error.toStdString();
    return table;
}

QString SchemaOf(ReferenceTableKind kind) {
    return ShippedTables::Path(ReferenceTableFile::SchemaFileName(kind).mid(3));
}

// Returns the first row whose text matches exactly, including case, or -1 when there is none;
// callers must check for -1 before using the row.
int RowWhere(const ReferenceTableFile& table, const QString& column, const QString& value) {
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Text(row, column) == value)
            return row;
    return -1;
}

} // namespace

// Writes all three tables through the editor's class, loads the copies with the look-up lists, and
// runs every call through one finder over the shipped tables and one over the copies.
TEST(ReferenceTableFile, SavedTablesGiveTheSameLookupsForEveryMasterScpCall) {
    const QStringList calls = MasterScpCalls();
    ASSERT_GT(calls.size(), 20000);
    QTemporaryDir dir;
    const ReferenceTableKind kinds[] = {ReferenceTableKind::Country, ReferenceTableKind::UniqueCalls,
                                        ReferenceTableKind::Province};
    for (ReferenceTableKind kind : kinds) {
        QString error;
        // Files are named by the number of their kind. The loads below rely on Country being 0,
        // UniqueCalls 1 and Province 2, so reordering the enum would feed them the wrong tables.
        ASSERT_TRUE(Shipped(kind).WriteTo(dir.filePath(QString::number(int(kind))), SchemaOf(kind), &error))
            << error.toStdString();
    }
    TPrefixList countries;
    TProvinceList provinces;
    TUniqueCallList uniques;
    NullProgress silent;
    ASSERT_TRUE(countries.Load(dir.filePath("0"), silent));
    ASSERT_TRUE(uniques.Load(dir.filePath("1"), silent));
    ASSERT_TRUE(provinces.Load(dir.filePath("2"), silent));
    const auto& shipped = ShippedTables::Get();
    ASSERT_EQ(countries.Count(), shipped.Countries.Count());
    ASSERT_EQ(uniques.Count(), shipped.UniqueCalls.Count());
    ASSERT_EQ(provinces.Count(), shipped.Provinces.Count());

    TerritoryFinder before(shipped.Countries, shipped.Provinces, shipped.UniqueCalls, {});
    TerritoryFinder after(countries, provinces, uniques, {});
    // Both finders get a fixed answer about daylight time, so the compared hours do not depend on
    // the clock.
    before.SetDaylightSource([] { return false; });
    after.SetDaylightSource([] { return false; });
    int found = 0;
    for (const QString& call : calls) {
        TFindTerritory a, b;
        const bool foundBefore = before.FindTerritory(call, kFilesDate, a);
        ASSERT_EQ(foundBefore, after.FindTerritory(call, kFilesDate, b)) << call.toStdString();
        // The whole record is compared, not just the entity, and also for calls that neither
        // finder places.
        ASSERT_EQ(a, b) << call.toStdString();
        found += foundBefore;
    }
    // Two finders that found nothing would agree as well, so over nine tenths must be found. The
    // division is in whole numbers: 20001 calls would need more than 18000.
    EXPECT_GT(found, calls.size() * 9 / 10);
}

TEST(ReferenceTableFile, SavingKeepsTheFilesOwnSpellings) {
    // The look-up list reads "FH[C]" as "FH/C" and renumbers ids; the file keeps both as written.
    ReferenceTableFile countries = Shipped(ReferenceTableKind::Country);
    // The same row number is used after reloading, which holds only because saving keeps the order
    // of the rows.
    const int row = RowWhere(countries, "ARRLPrefix", "FH[C]");
    ASSERT_GE(row, 0);
    const QVariant id = countries.Value(row, "id");
    QTemporaryDir dir;
    const QString path = dir.filePath("CountryDataEx.xml");
    ASSERT_TRUE(countries.WriteTo(path, SchemaOf(ReferenceTableKind::Country)));
    ReferenceTableFile again(ReferenceTableKind::Country);
    ASSERT_TRUE(again.LoadFrom(path));
    EXPECT_EQ(again.Text(row, "ARRLPrefix"), "FH[C]");
    EXPECT_EQ(again.Value(row, "id"), id);
    EXPECT_EQ(again.Table(), countries.Table());
}

TEST(ReferenceTableFile, SchemaFileDecidesTheColumnsAndValuesFollowTheirNames) {
    QTemporaryDir dir;
    // The schema leaves out Country and adds a column the table does not have, so both kinds of
    // mismatch are met in one write.
    AdoXmlTable schema({{"Callsign", AdoType::String, 20, false},
                        {"DXCC", AdoType::Int, 0, false},
                        {"Unknown", AdoType::String, 10, false}});
    const QString schemaPath = dir.filePath("schema.xml");
    ASSERT_TRUE(schema.Write(schemaPath));
    ReferenceTableFile calls(ReferenceTableKind::UniqueCalls);
    const int row = calls.InsertRow(0);
    // Values are set in a different order from the schema's columns, so a writer that went by
    // position would mix them up.
    calls.SetValue(row, "DXCC", 54);
    calls.SetValue(row, "Callsign", "R1FJ");
    calls.SetValue(row, "Country", "Franz Josef Land");
    const QString path = dir.filePath("out.xml");
    ASSERT_TRUE(calls.WriteTo(path, schemaPath));
    AdoXmlTable written;
    ASSERT_TRUE(written.Read(path));
    AdoXmlTable schemaRead;
    ASSERT_TRUE(schemaRead.Read(schemaPath));
    // The schema is read back from disk first, so that both column lists have been through the
    // same writing and reading.
    ASSERT_EQ(written.Columns(), schemaRead.Columns());
    ASSERT_EQ(written.RowCount(), 1);
    EXPECT_EQ(written.Value(0, 0).toString(), "R1FJ");
    EXPECT_EQ(written.Value(0, 1).toInt(), 54);
    // A schema column that the table lacks is written as null and does not make the save fail.
    EXPECT_TRUE(written.Value(0, 2).isNull());
    // Without a schema file the table is written as it stands.
    ASSERT_TRUE(calls.WriteTo(path, dir.filePath("none.xml")));
    ReferenceTableFile again(ReferenceTableKind::UniqueCalls);
    ASSERT_TRUE(again.LoadFrom(path));
    ASSERT_EQ(again.Table().Columns().size(), calls.Table().Columns().size());
    EXPECT_EQ(again.Text(0, "Country"), "Franz Josef Land");
    EXPECT_EQ(again.Value(0, "DXCC").toInt(), 54);
}

TEST(ReferenceTableFile, FailedSaveLeavesTheOldFile) {
    TestEnvironment env;
    QDir(env.Home()).mkpath("db");
    const QString path = env.Home() + "db/UniqueCalls.xml";
    ReferenceTableFile calls(ReferenceTableKind::UniqueCalls);
    calls.SetValue(calls.InsertRow(0), "Callsign", "R1FJ");
    ASSERT_TRUE(calls.WriteTo(path, {}));
    // The lambda closes the file again before the save is tried. If it cannot be opened the result
    // is empty, and the last comparison then fails against the real contents.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The call is changed so that a save that went through would leave different bytes behind.
    calls.SetValue(0, "Callsign", "R1FJB");
    QString error;
    {
        // 64 bytes are too few for the table's XML, so the write breaks off partway. The braces
        // end the limit before the checks that follow.
        const FileSizeLimit full(64); // as a full disk would stop the write
        EXPECT_FALSE(calls.Save(&error));
    }
    EXPECT_TRUE(error.contains("UniqueCalls.xml")) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Read splits a row into the fields of a record and Store joins them again; all columns but the
// mask list must come back exactly as they were.
TEST(ReferenceRecordRows, CountryRowOpensAndStoresBackUnchanged) {
    ReferenceTableFile countries(ReferenceTableKind::Country);
    const int row = countries.InsertRow(0);
    countries.SetValue(row, "ARRLPrefix", "UR");
    countries.SetValue(row, "Country", "Ukraine");
    countries.SetValue(row, "DXCC", 288);
    countries.SetValue(row, "CQZone", "16");
    countries.SetValue(row, "ITUZone", "29");
    countries.SetValue(row, "Continent", "EU");
    countries.SetValue(row, "Latitude", "50.4500N");
    countries.SetValue(row, "Longitude", "30.5200E");
    countries.SetValue(row, "Status", "Active");
    countries.SetValue(row, "TimeDiff", 2.0);
    countries.SetValue(row, "StartDate", QDate(1991, 12, 1));
    // Masks with commas and blanks are kept whole.
    countries.SetValue(row, "PrefixList", "U[R-Z].*|E[M-O][0-9]{1,3}.*||D 1");
    // Equal to the id the next test finds in a first row after Store, so the comparison of whole
    // tables at the end can hold.
    countries.SetValue(row, "id", 1);
    const AdoXmlTable original = countries.Table();

    const ReferenceRecord r = ReferenceRecordRows::Read(countries, row);
    EXPECT_EQ(r.Latitude, "50.4500");
    EXPECT_EQ(r.LatitudeHemisphere, "N");
    EXPECT_EQ(r.Longitude, "30.5200");
    EXPECT_EQ(r.LongitudeHemisphere, "E");
    EXPECT_EQ(r.DXCC, "288");
    EXPECT_EQ(r.TimeDiff, "2");
    // The text is split at each bar, the empty piece between the two bars is dropped, and the rest
    // is sorted: U, E, D becomes D, E, U.
    EXPECT_EQ(r.Masks, QStringList({"D 1", "E[M-O][0-9]{1,3}.*", "U[R-Z].*"}));
    EXPECT_FALSE(r.EndDate.isValid());

    ReferenceRecordRows::Store(countries, row, r);
    EXPECT_EQ(countries.Text(row, "PrefixList"), "D 1|E[M-O][0-9]{1,3}.*|U[R-Z].*");
    // Store writes the masks sorted, so the original text is put back before the whole tables are
    // compared.
    countries.SetValue(row, "PrefixList", original.Value(0, original.ColumnIndex("PrefixList")));
    EXPECT_EQ(countries.Table(), original);
}

TEST(ReferenceRecordRows, StoreTrimsNumbersJoinsCoordinatesAndClearsUncheckedDates) {
    ReferenceTableFile provinces(ReferenceTableKind::Province);
    provinces.InsertRow(0);
    // The record below leaves its end date invalid, so Store has to clear this one and not keep
    // it.
    provinces.SetValue(0, "EndDate", QDate(2000, 1, 1));
    ReferenceRecord r;
    r.Country = "Kyiv";
    r.Prefix = "UR-KV";
    r.DXCC = " 288 ";
    r.CQZone = " 16";
    // The blank inside the number is removed as well as those at the ends: "50. 45" with N is
    // stored as "50.45N".
    r.Latitude = "50. 45";
    r.LatitudeHemisphere = "N";
    r.Longitude = "30.52";
    r.LongitudeHemisphere = "E";
    r.Masks = {"UR[0-9]KV"};
    ReferenceRecordRows::Store(provinces, 0, r);
    EXPECT_EQ(provinces.Value(0, "DXCC").toInt(), 288);
    EXPECT_EQ(provinces.Text(0, "CQZone"), "16");
    EXPECT_EQ(provinces.Text(0, "Latitude"), "50.45N");
    EXPECT_EQ(provinces.Text(0, "Longitude"), "30.52E");
    EXPECT_EQ(provinces.Text(0, "PrefixList"), "UR[0-9]KV");
    EXPECT_TRUE(provinces.Value(0, "EndDate").isNull());
    EXPECT_EQ(provinces.Value(0, "id").toInt(), 1);
    r.Masks.clear();
    ReferenceRecordRows::Store(provinces, 0, r);
    // An empty mask list is stored as null, not as an empty text.
    EXPECT_TRUE(provinces.Value(0, "PrefixList").isNull());
}

TEST(ReferenceRecordRows, StatusRuleAddsTheDeletedSuffixOnce) {
    using ReferenceRecordRows::CountryNameForStatus;
    // Only the bracketed suffix is cut off; the blank in front of it stays, hence "Saar " with a
    // trailing space.
    EXPECT_EQ(CountryNameForStatus("Saar [Deleted]", "Active"), "Saar ");
    EXPECT_EQ(CountryNameForStatus("Saar", "Deleted"), "Saar [Deleted]");
    EXPECT_EQ(CountryNameForStatus(CountryNameForStatus("Saar", "Deleted"), "Deleted"), "Saar [Deleted]");
    // The old suffix is recognised in any case and replaced, so the name ends with a single suffix
    // in the standard spelling.
    EXPECT_EQ(CountryNameForStatus("Saar [DELETED]", "Deleted"), "Saar [Deleted]");
}
