/*
 * Answers a call from a dBase file by way of an index in memory from call to record number.
 * Answer() gets the table from Open(), which reuses the indexed one while the file's modification
 * time is unchanged and otherwise goes through all the records again. The record found is then put
 * into the comma-separated layout by ExternalCallbooksSource::AnswerText().
 */
#include "lookup/callbook/DbfCallbookReader.h"

#include "lookup/LookupLogging.h"
#include "lookup/callbook/ExternalCallbooksSource.h"
#include "platform/DbfTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <initializer_list>

namespace {

constexpr int kLanguageDriverOffset = 29;

// Gives the index of the first listed name the table has, so the order of the names is the order
// of preference; -1 when it has none of them.
int FirstField(const DbfTable& table, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const int field = table.FieldIndex(QLatin1String(name));
        if (field >= 0)
            return field;
    }
    return -1;
}

} // namespace

struct DbfCallbookReader::Table {
    QDateTime modified;
    DbfTable dbf;
    QHash<QString, int> records; // call (upper case) -> first record
    // Field indexes, where -1 stands for a column the table lacks. Only the call column is
    // required.
    int name = -1, qth = -1, grid = -1, state = -1, qslVia = -1;
};

DbfCallbookReader::DbfCallbookReader() = default;
DbfCallbookReader::~DbfCallbookReader() = default;

QByteArray DbfCallbookReader::CodePageOfDriver(unsigned char driver) {
    switch (driver) {
    case 0xC9: // Russian Windows
        return "windows-1251";
    case 0x57: // ANSI
    case 0x03:
        return "windows-1252";
    default: // 0x26, 0x65 (Russian MS-DOS) and tables that name no driver
        return "IBM866";
    }
}

DbfCallbookReader::Table* DbfCallbookReader::Open(const QString& path) {
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    // The pointer handed out is owned by tables_ and stays valid until the same path is opened
    // again after the file has changed.
    if (auto known = tables_.value(path); known && known->modified == modified)
        return known.get();
    // The stale table goes first, so a failed read leaves nothing behind and the next look-up
    // tries the file again.
    tables_.remove(path);

    // When the byte cannot be read the driver stays 0, for which CodePageOfDriver() gives IBM866.
    unsigned char driver = 0;
    QFile header(path);
    if (header.open(QIODevice::ReadOnly) && header.seek(kLanguageDriverOffset))
        header.getChar(reinterpret_cast<char*>(&driver));

    auto table = std::make_shared<Table>();
    table->modified = modified;
    if (!table->dbf.Open(path, CodePageOfDriver(driver))) {
        qCWarning(lcLookup, "Outside call book %s cannot be read: %s", qUtf8Printable(path),
                  qUtf8Printable(table->dbf.ErrorString()));
        return nullptr;
    }
    const int call = FirstField(table->dbf, {"CALL", "CALL_", "CALLSIGN"});
    if (call < 0) {
        qCWarning(lcLookup, "Outside call book %s has no call column", qUtf8Printable(path));
        return nullptr;
    }
    table->name = FirstField(table->dbf, {"NAME", "IM_", "FIRSTNAME"});
    table->qth = FirstField(table->dbf, {"QTH", "CITY", "GOR_"});
    table->grid = FirstField(table->dbf, {"GRID", "LOCATOR", "QTHLOC_"});
    table->state = FirstField(table->dbf, {"STATE", "DA_", "REG_"});
    table->qslVia = FirstField(table->dbf, {"QSLVIA", "QSL_VIA", "QSLMNG_", "MANAGER"});
    for (int record = 0; record < table->dbf.RecordCount(); ++record) {
        if (table->dbf.IsDeleted(record))
            continue;
        const QString key = table->dbf.Text(record, call).trimmed().toUpper();
        // The first record of a call wins and later duplicates are passed over; records marked
        // deleted do not count as the first.
        if (!key.isEmpty() && !table->records.contains(key))
            table->records.insert(key, record);
    }
    tables_.insert(path, table);
    return table.get();
}

std::optional<QString> DbfCallbookReader::Answer(const QString& path, const QString& call) {
    Table* table = Open(path);
    if (!table)
        return std::nullopt;
    // The call is trimmed and put in upper case just as the keys were in Open(); the two must stay
    // alike or calls would be missed.
    const auto found = table->records.constFind(call.trimmed().toUpper());
    if (found == table->records.constEnd())
        return std::nullopt;
    const int record = *found;
    const auto text = [&](int field) { return table->dbf.Text(record, field); };
    TFindCallbook fields;
    fields.Callsign = call.trimmed().toUpper();
    fields.Name = text(table->name);
    fields.QTH = text(table->qth);
    fields.Grid = text(table->grid);
    fields.State = text(table->state);
    fields.QSLVia = text(table->qslVia);
    return ExternalCallbooksSource::AnswerText(fields);
}
