/*
 * Describes the tables of the three database files as plain values and turns these values into
 * SQL. Small builders make one column each, the table functions combine them with indexes and
 * constraints, and DbTables, LogsTables and AwardsTables build a new list on each call.
 * CreateTableSql joins the output of ColumnSql, and CreateIndexSql takes its name from
 * IndexSqlName. Nothing here opens a database or keeps state, so the calls need no order, but Find
 * and FindColumn return pointers into the lists they search.
 */
#include "data/schema/DatabaseSchema.h"

#include "data/sql/SqlIdentifier.h"
#include "data/sql/SqliteFunctions.h"

namespace {

using Column = DatabaseSchema::Column;
using Type = DatabaseSchema::ColumnType;
using Table = DatabaseSchema::Table;
using Index = DatabaseSchema::Index;

// A logged mode is as wide as a mode of the mode table, so every mode the
// entry or the digital window names (FSK-W200 the longest) is kept whole.
constexpr int kModeWidth = 10;

// The braces of these builders fill Column by position: name, type, width, default, value for
// existing rows. Moving a field in the struct would shift the values here. FreeText and AddedLater
// come after them and stay false unless set.
Column Counter(const QString& name) {
    return {name, Type::Counter, 0, {}, {}};
}
// A code: calls, prefixes, modes, zones, flags.
Column Text(const QString& name, int width) {
    return {name, Type::Text, width, {}, {}};
}
// A name, place or note in any alphabet.
Column Words(const QString& name, int width) {
    // FreeText does not change the declared column, which is the same as from Text; it only makes
    // QueryCollation return the program's collation.
    Column column{name, Type::Text, width, {}, {}};
    column.FreeText = true;
    return column;
}
// Width 0 because a memo is declared TEXT without a length.
Column Memo(const QString& name) {
    Column column{name, Type::Memo, 0, {}, {}};
    column.FreeText = true;
    return column;
}
// Yes/No columns hold -1 for true and 0 for false (see core/YesNo.h).
Column YesNo(const QString& name, bool defaultTrue = false) {
    // The default is SQL text, not a bool: YesNo("UseeQSL", true) ends up as DEFAULT -1, so rows
    // that exist when the column is added read as true.
    return {name, Type::YesNo, 0, defaultTrue ? QStringLiteral("-1") : QStringLiteral("0"), {}};
}
Column Long(const QString& name) {
    return {name, Type::Long, 0, {}, {}};
}
Column Short(const QString& name) {
    return {name, Type::Short, 0, {}, {}};
}
Column Double(const QString& name) {
    return {name, Type::Double, 0, {}, {}};
}
Column DateTime(const QString& name) {
    return {name, Type::DateTime, 0, {}, {}};
}
// A column that files of earlier versions may lack.
Column Later(Column column) {
    // SchemaCheck demands the columns that are not marked. A column added to a table that files
    // already hold must therefore pass through here, or each file without it is reported as not
    // fitting.
    column.AddedLater = true;
    return column;
}

// The index takes the name of its column. An index over several columns, or one named differently,
// is written out as a pair of name and column list.
Index Single(const QString& column) {
    return {column, {column}};
}

// The last two braces of a table are its indexes and its constraints, here one index on Call and
// no constraint.
Table CallbookTable() {
    return {QStringLiteral("Callbook"),
            {Counter("UnUsedIndex"), Text("Call", 20), Words("Name", 255), Words("QTH", 25),
             Words("Note", 255), Text("Manager", 255), Words("Mark", 255), Words("State", 255),
             Text("Grid", 255), Later(YesNo("Checked"))},
            {Single("Call")},
            {}};
}

// Shared by Amgr, which puts a counter in front and indexes Call, and by ImportManager, which has
// neither. A change here alters both tables.
QList<Column> ManagerColumns() {
    return {Text("Call", 15), Text("Manager", 12), Words("Years", 30), Words("Notes", 220),
            Words("Author", 12)};
}

// A file whose Contest table ends at TIME_R2TOUR still passes the schema check, as the seven
// columns after it are marked Later.
Table ContestTable() {
    return {QStringLiteral("Contest"),
            {Counter("id"),
             Words("CONTEST", 100),
             Memo("CONDITION"),
             Text("WEBSITE", 60),
             Text("E_MAIL", 40),
             Long("CHKNUM_TX1"),
             Text("CHKNUM_TX2", 12),
             Text("CHKNUM_TX3", 12),
             Long("TIME_1"),
             YesNo("TIME_B"),
             YesNo("TIME_M"),
             YesNo("TIME_R"),
             Long("ROUNDS"),
             YesNo("REPEAT_1"),
             YesNo("REPEAT_2"),
             YesNo("REPEAT_3"),
             YesNo("TIME_R1"),
             YesNo("TIME_R2"),
             Memo("TIME_R2TOUR"),
             Later(Words("Statistic", 50)),
             Later(Words("ContestNumberText", 50)),
             Later(Words("SaveContestNumberText", 50)),
             Later(YesNo("UseRST")),
             Later(Words("ContestNumberTextCW", 50)),
             Later(Words("SaveContestNumberTextCW", 50)),
             Later(YesNo("UseRSTCW"))},
            {},
            {}};
}

// The counter is named Index, an SQL keyword, so SQL that names this column has to quote it, as
// ColumnSql does.
Table AconfigTable() {
    return {QStringLiteral("Aconfig"),
            {Counter("Index"),
             Words("LogName", 100),
             Text("LogFileName", 255),
             Text("CallSign", 20),
             Words("Name", 30),
             Words("QTH", 20),
             Double("Latitude"),
             Double("Longitude"),
             Short("ITUZone"),
             Short("CQZone"),
             Words("LogSet", 20),
             Text("Grid", 6),
             Later(Words("QSLInfo", 50)),
             Later(Text("HRDUserName", 50)),
             Later(Text("HRDPassword", 50)),
             Later(Text("EQSLUserName", 50)),
             Later(Text("EQSLPassword", 50)),
             Later(Text("ELotWUserName", 50)),
             Later(Text("ELotWPassword", 50)),
             Later(Text("QRZCOMUserName", 50)),
             Later(Text("QRZCOMPassword", 50)),
             Later(Text("HamQTHUserName", 50)),
             Later(Text("HamQTHPassword", 50)),
             Later(YesNo("AddHRDlognet")),
             Later(YesNo("AddeQSLlog"))},
            {},
            {}};
}

Table StatisticTable() {
    Column plength = Later(Long("PLength"));
    plength.Default = QStringLiteral("0");
    // Two values with different jobs: a row inserted without UseLog gets the default 0, while rows
    // present when the column is added are meant to get 2. ColumnSql writes only the default;
    // FillExisting has to be applied by whoever adds the column.
    Column useLog = Later(Long("UseLog"));
    useLog.Default = QStringLiteral("0");
    useLog.FillExisting = 2; // awards defined before the column existed count every log
    return {QStringLiteral("Statistic"),
            {Counter("Id"), Words("Description", 250), Text("Field", 10), Memo("ValidDXCC"),
             Memo("ValidPrefix"), YesNo("NewQSO"), YesNo("All"), Text("Type", 10), Double("QSLType"), plength,
             Later(Text("Email", 100)), Later(Text("Website", 250)), Later(Words("Founder", 250)),
             Later(DateTime("DateStart")), Later(DateTime("DateEnd")), Later(YesNo("UseeQSL", true)),
             Later(YesNo("UseeQSLcc", true)), Later(YesNo("UseeLotW", true)), useLog},
            {},
            {}};
}

// The constraint ties Awards to the counter of Statistic, which is in the same file, as a foreign
// key cannot reach into another one. SQLite enforces it only on connections that switch foreign
// keys on. The first index is written out because its name, Call, differs from its column,
// Callsign.
Table AvtozachetTable() {
    return {QStringLiteral("Avtozachet"),
            {Counter("Id"), Long("Awards"), Text("Callsign", 20), DateTime("QSODate"), Text("QSOTime", 5),
             Double("DigiBand"), Text("QSOMode", kModeWidth), Later(Words("Commentary", 100))},
            {{QStringLiteral("Call"), {QStringLiteral("Callsign")}},
             Single("QSODate"),
             Single("DigiBand"),
             Single("QSOMode"),
             Single("QSOTime"),
             Single("Awards")},
            {QStringLiteral(
                "CONSTRAINT fk_PerOrders FOREIGN KEY (\"Awards\") REFERENCES \"Statistic\"(\"Id\")")}};
}

// A list the name and QTH fields suggest from. SearchKey holds the text case
// folded by the program, so a typed beginning is found by a range on its index
// in any alphabet.
Table SuggestionTable(const char* table, const char* column) {
    // SearchKey is marked Later and also indexed, so in a file without it the column must be added
    // before its index is created.
    return {QLatin1String(table),
            {Words(QLatin1String(column), 255), Later(Text(QStringLiteral("SearchKey"), 255))},
            {Single(QLatin1String(column)), Single(QStringLiteral("SearchKey"))},
            {}};
}

} // namespace

// Returns null when no column has the name. The pointer leads into Columns of this table: it must
// not be kept after the table is gone or its list has changed, so do not call this on a temporary
// table.
const DatabaseSchema::Column* DatabaseSchema::Table::FindColumn(const QString& name) const {
    for (const Column& column : Columns) {
        if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

// The order of the columns in each list is the order CreateTableSql writes them in.
QList<DatabaseSchema::Table> DatabaseSchema::DbTables() {
    return {CallbookTable(),
            {QStringLiteral("Amgr"),
             QList<Column>{Counter("UnUsedIndex")} + ManagerColumns(),
             {{QStringLiteral("Call"), {QStringLiteral("Call")}}},
             {}},
            {QStringLiteral("ImportManager"), ManagerColumns(), {}, {}},
            ContestTable(),
            SuggestionTable("OperatorName", "OperatorName"),
            SuggestionTable("OperatorCity", "OperatorQTH")};
}

// The log tables have names of their own and so cannot be listed; their definition comes from
// LogTable, which also supplies the template here without indexes.
QList<DatabaseSchema::Table> DatabaseSchema::LogsTables() {
    return {AconfigTable(),
            LogTable(QStringLiteral("Log")),
            {QStringLiteral("Freq_Mode"),
             {Counter("ID"), Text("Bands", 10), Text("Modes", 10), Text("TrcvrMode", 10),
              Text("MmvariMode", 10), Long("StartFreq"), Long("EndFreq"), Long("Preferred"), YesNo("Cyrr")},
             {},
             {}},
            {QStringLiteral("Modes"),
             {Counter("id"), Text("Mode", kModeWidth), Text("Mode_ADIF", 10), Text("Report", 5), YesNo("Hide")},
             {},
             {}}};
}

// In Diplom the column Awards is marked Later and carries the index, so an older file needs the
// column first and the index after it.
QList<DatabaseSchema::Table> DatabaseSchema::AwardsTables() {
    return {StatisticTable(),
            {QStringLiteral("Diplom"),
             {Later(Counter("id")), Later(Long("Awards")), Text("AKey", 25), Later(Words("bKey", 50)),
              Words("Description", 50)},
             {Single("Awards")},
             {}},
            AvtozachetTable()};
}

// LoTWSent stands in the middle of the list although it is marked Later. A new table has it before
// QSLInfo, but ALTER TABLE ADD puts a column at the end, so positions can differ between files:
// read and write these columns by name, not by number.
QList<DatabaseSchema::Column> DatabaseSchema::QsoColumns() {
    return {Counter("UnUsedIndex"),
            Text("CallSign", 20),
            DateTime("QSODate"),
            Text("QSOTime", 5),
            Text("QSOBand", 10),
            Text("QSOMode", kModeWidth),
            Text("QSOReportSent", 15),
            Text("QSOReportRecived", 15),
            Words("OMName", 20),
            Words("OMQTH", 25),
            Words("State", 25),
            // Room for the extended locator (JO31LE12) as well as the common six.
            Text("Grid", 8),
            Text("IOTA", 6),
            Text("QSLManager", 9),
            YesNo("QSLSent"),
            Text("QSLSentAdv", 1),
            DateTime("QSLSentDate"),
            YesNo("QSLRec"),
            DateTime("QSLRecDate"),
            Text("MainPrefix", 5),
            Text("DXCCPrefix", 5),
            Memo("QSOAddInfo"),
            Long("Marker"),
            YesNo("ManualSet"),
            Double("DigiBand"),
            Text("Continent", 2),
            Words("ShortNote", 30),
            YesNo("QSLReceQSLcc"),
            YesNo("LoTWRec"),
            DateTime("LoTWRecDate"),
            Later(YesNo("LoTWSent")),
            Words("QSLInfo", 100),
            Text("Call", 20),
            Words("State1", 25),
            Words("State2", 25),
            Words("State3", 25),
            Words("State4", 25),
            Text("WPX", 10),
            Text("CQZone", 2),
            Text("ITUZone", 2),
            Memo("AwardsEx"),
            YesNo("ValidDX"),
            Later(Text("SAT_NAME", 20)),
            Later(Text("SAT_MODE", 20)),
            Later(Text("PROP_MODE", 20)),
            Later(Text("DXCC", 5)),
            Later(Text("QSL_RCVD_VIA", 1)),
            Later(Text("QSL_SENT_VIA", 1)),
            Later(Text("USERS", 5)),
            Later(YesNo("NoCalcDXCC"))};
}

QList<DatabaseSchema::Index> DatabaseSchema::LogTableIndexes() {
    // The date leads, so this index serves a search by date and a sort by date and time, but not a
    // search by time alone.
    QList<Index> indexes{
        {QStringLiteral("Date_Time"), {QStringLiteral("QSODate"), QStringLiteral("QSOTime")}}};
    // With the one above this makes fifteen indexes for a log table. DXCC is the only column among
    // them marked Later, so it has to exist before its index is built.
    for (const char* column : {"Call", "DXCCPrefix", "MainPrefix", "WPX", "State", "CallSign", "IOTA",
                               "QSOMode", "DigiBand", "State1", "State2", "State3", "State4", "DXCC"})
        indexes.append(Single(QString::fromLatin1(column)));
    return indexes;
}

DatabaseSchema::Table DatabaseSchema::LogTable(const QString& name) {
    Table table{name, QsoColumns(), {}, {}};
    // The underscore keeps the template out: "Log" gets the columns alone, "Log_1" the same
    // columns and the indexes.
    if (name.startsWith(QStringLiteral("Log_")))
        table.Indexes = LogTableIndexes();
    return table;
}

bool DatabaseSchema::IsLogTableName(const QString& name) {
    // "Log_1" gives true; "Log" and "log_1" give false, since startsWith minds the case.
    return name.startsWith(QStringLiteral("Log")) && name != QStringLiteral("Log");
}

// The result points into the given list, so keep that list in a variable: a pointer from
// Find(LogsTables(), name) would dangle as soon as the statement ends.
const DatabaseSchema::Table* DatabaseSchema::Find(const QList<Table>& tables, const QString& name) {
    for (const Table& table : tables) {
        if (table.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

QString DatabaseSchema::IndexSqlName(const QString& table, const QString& index) {
    // Callbook and Amgr both have an index Call; with the table in front they become Callbook_Call
    // and Amgr_Call and do not clash.
    return table + '_' + index;
}

QString DatabaseSchema::ColumnSql(const Column& column) {
    const QString name = SqlIdentifier::Quote(column.Name);
    // SQLite's own collation, so that every SQLite tool can use the file.
    const QString collate = QStringLiteral(" COLLATE NOCASE");
    QString sql;
    // There is no default branch, so a new column type needs its own case; without one the
    // definition would lack even the column's name.
    switch (column.Type) {
    case ColumnType::Counter:
        // Must be exactly INTEGER PRIMARY KEY, as SQLite allows AUTOINCREMENT with nothing else.
        // Such a column can only be made with its table: ALTER TABLE ADD refuses a primary key.
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Text:
        sql = name + QStringLiteral(" VARCHAR(%1)").arg(column.Width) + collate;
        break;
    case ColumnType::Memo:
        sql = name + QStringLiteral(" TEXT") + collate;
        break;
    // Returns at once because the default is already part of the text. It has to be there: ALTER
    // TABLE ADD takes a NOT NULL column only with a default that is not null.
    case ColumnType::YesNo:
        // A Yes/No value is never null, so a flag is always true or false: a null
        // written becomes the default.
        return name + QStringLiteral(" BIT NOT NULL ON CONFLICT REPLACE DEFAULT ") +
               (column.Default.isEmpty() ? QStringLiteral("0") : column.Default);
    case ColumnType::Long:
        sql = name + QStringLiteral(" INTEGER");
        break;
    case ColumnType::Short:
        sql = name + QStringLiteral(" SMALLINT");
        break;
    case ColumnType::Double:
        sql = name + QStringLiteral(" DOUBLE");
        break;
    case ColumnType::DateTime:
        sql = name + QStringLiteral(" DATETIME");
        break;
    }
    // The default is pasted in as it stands, so a text value would have to bring its own quotes.
    // PLength becomes INTEGER DEFAULT 0.
    if (!column.Default.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + column.Default;
    return sql;
}

QString DatabaseSchema::CreateTableSql(const Table& table) {
    QStringList parts;
    for (const Column& column : table.Columns)
        parts.append(ColumnSql(column));
    // Constraints go last, since SQLite accepts table constraints only after all the column
    // definitions.
    parts += table.Constraints;
    // Both values go into one arg call, so a "%2" within a table name is not taken for a place to
    // fill. The statement fails if the table already exists.
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(SqlIdentifier::Quote(table.Name), parts.join(QStringLiteral(", ")));
}

QString DatabaseSchema::CreateIndexSql(const QString& table, const Index& index) {
    QStringList columns;
    for (const QString& column : index.Columns)
        columns.append(SqlIdentifier::Quote(column));
    // An index already in the file under this name is left as it is, even if it covers other
    // columns, so a changed column list needs a new name or a drop first. No collation is given,
    // so the index takes the NOCASE of its text columns.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(SqlIdentifier::Quote(IndexSqlName(table, index.Name)), SqlIdentifier::Quote(table),
             columns.join(QStringLiteral(", ")));
}

// The result begins with a space and goes directly after the column name. SQLite uses an index
// only for a comparison in the same collation, so a free text column compared this way cannot be
// looked up through its NOCASE index. The collation must be registered on the connection, or the
// query fails.
QString DatabaseSchema::QueryCollation(const Column& column) {
    if (!column.FreeText)
        return {};
    return QStringLiteral(" COLLATE ") + QString::fromLatin1(SqliteFunctions::CollationName);
}
