/*
 * Keeps an editable copy of one reference table and writes it back to the data folder. Load
 * records a stamp of the file and then reads it; edits change only the copy in memory; Save
 * compares the stamp, writes, takes a new stamp and reloads the look-up list. Columns are
 * addressed by name throughout, because a file that was read brings its own column set and order.
 */
#include "reference/ReferenceTableFile.h"

#include "platform/DataFolder.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceSchemas.h"
#include "reference/ShippedTable.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The switch has no default label, so compilers that warn about unhandled enumerators point here
// when a table kind is added. The same holds for the other switches on the kind.
QList<AdoColumn> OwnColumns(ReferenceTableKind kind) {
    switch (kind) {
    case ReferenceTableKind::Country:
        return ReferenceSchemas::CountryColumns();
    case ReferenceTableKind::UniqueCalls:
        return ReferenceSchemas::UniqueCallsColumns();
    case ReferenceTableKind::Province:
        return ReferenceSchemas::ProvinceColumns();
    }
    return {};
}

} // namespace

ReferenceTableFile::ReferenceTableFile(ReferenceTableKind kind) : kind_(kind), table_(OwnColumns(kind)) {}

QString ReferenceTableFile::DataFileName(ReferenceTableKind kind) {
    switch (kind) {
    case ReferenceTableKind::Country:
        return QStringLiteral("db\\CountryDataEx.xml");
    case ReferenceTableKind::UniqueCalls:
        return QStringLiteral("db\\UniqueCalls.xml");
    case ReferenceTableKind::Province:
        return QStringLiteral("db\\Province.xml");
    }
    return {};
}

// Derived from the data file's name, so "db\Province.xml" gives "db\ProvinceSchema.xml".
QString ReferenceTableFile::SchemaFileName(ReferenceTableKind kind) {
    QString name = DataFileName(kind);
    return name.replace(QStringLiteral(".xml"), QStringLiteral("Schema.xml"));
}

ReferenceTableFile::FileStamp ReferenceTableFile::StampOf(const QString& path) {
    // A file that cannot be queried gets the default stamp with Exists false. Two such stamps are
    // equal, so a file missing at Load and still missing at Save counts as unchanged, while one
    // that has appeared since counts as changed.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // Seconds and nanoseconds are joined into one number: 5 s and 20 ns give 5000000020.
    return {true, quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

QString ReferenceTableFile::DataPath() const {
    return DataFolder::Resolve(DataFileName(kind_));
}

bool ReferenceTableFile::FileChanged() const {
    return !(StampOf(DataPath()) == stamp_);
}

bool ReferenceTableFile::Load(QString* error) {
    table_ = AdoXmlTable(OwnColumns(kind_));
    // The stamp is taken before reading. If the file is replaced in between, the stamps differ
    // later and Save refuses; taken afterwards, the stamp would hide the replacement.
    stamp_ = StampOf(DataPath());
    return ShippedTable::Load(
        DataFileName(kind_),
        [this](const QString& path, QString* problem) { return LoadFrom(path, problem); }, error);
}

// Leaves stamp_ alone, so after reading some other file Save still guards the state of the data
// folder's file seen by Load.
bool ReferenceTableFile::LoadFrom(const QString& path, QString* error) {
    AdoXmlTable read;
    if (!read.Read(path, error))
        return false;
    table_ = std::move(read);
    return true;
}

QVariant ReferenceTableFile::Value(int row, const QString& column) const {
    const int c = table_.ColumnIndex(column);
    return c < 0 ? QVariant() : table_.Value(row, c);
}

bool ReferenceTableFile::SetValue(int row, const QString& column, const QVariant& value) {
    const int c = table_.ColumnIndex(column);
    if (c < 0)
        return false;
    table_.SetValue(row, c, value);
    return true;
}

int ReferenceTableFile::InsertRow(int row) {
    table_.InsertRow(row);
    return row;
}

void ReferenceTableFile::RemoveRow(int row) {
    table_.RemoveRow(row);
}

bool ReferenceTableFile::WriteTo(const QString& path, const QString& schemaPath, QString* error) const {
    AdoXmlTable schema;
    // A schema that exists but cannot be read is treated like a missing one, without an error.
    if (schemaPath.isEmpty() || !QFileInfo::exists(schemaPath) || !schema.Read(schemaPath))
        return table_.Write(path, error);
    // The schema decides which columns are written and in what order; values
    // follow their column's name, whatever place it has in this table.
    AdoXmlTable out(schema.Columns());
    // Maps each schema column to its place in this table, or -1. With schema columns id, Country,
    // Status and table columns Country, id, the result is 1, 0, -1, and Status stays unset. Table
    // columns the schema does not name are not written.
    std::vector<int> from;
    for (const AdoColumn& column : schema.Columns())
        from.push_back(table_.ColumnIndex(column.Name));
    for (int row = 0; row < table_.RowCount(); ++row) {
        const int r = out.AppendRow();
        for (int c = 0; c < static_cast<int>(from.size()); ++c)
            if (from[c] >= 0)
                out.SetValue(r, c, table_.Value(row, from[c]));
    }
    return out.Write(path, error);
}

bool ReferenceTableFile::Save(QString* error) {
    const QString path = DataPath();
    if (FileChanged()) {
        if (error)
            *error = QStringLiteral("%1 was replaced since the table was read: the table is read again, "
                                    "then the change can be made anew")
                         .arg(path);
        return false;
    }
    if (!WriteTo(path, DataFolder::Resolve(SchemaFileName(kind_)), error))
        return false;
    // Without a new stamp the next Save would take this write for a foreign replacement. It comes
    // before the reload, so it also holds when the reload fails and Save returns false.
    stamp_ = StampOf(path);
    return ReloadReferenceTable(kind_, error);
}

bool ReloadReferenceTable(ReferenceTableKind kind, QString* error) {
    switch (kind) {
    case ReferenceTableKind::Country:
        return LoadCountryTable(error);
    case ReferenceTableKind::UniqueCalls:
        return LoadUniqueCallsTable(error);
    case ReferenceTableKind::Province:
        return LoadProvinceTable(error);
    }
    return false;
}
