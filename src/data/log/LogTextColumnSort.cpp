#include "data/log/LogTextColumnSort.h"

#include "data/schema/DatabaseSchema.h"
#include "data/sql/SqliteFunctions.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <sqlite3.h>

namespace {

using Rule = LogTextColumnSort::Rule;

// One row: its key and its text folded for ASCII case, kept in one shared buffer.
struct Entry {
    quint64 Prefix = 0; // the first eight folded bytes, big-endian, zero-padded
    qint64 Key = 0;
    quint32 Offset = 0;
    quint32 Length = 0;
    bool Null = false;
    bool AsciiPrefix = true; // the bytes in Prefix are all ASCII
    bool Ascii = true;       // every byte is ASCII
};

class Comparator {
public:
    Comparator(Rule rule, const QByteArray& texts) : rule_(rule), texts_(texts.constData()) {}

    // Text order, then the key.
    bool operator()(const Entry& a, const Entry& b) const {
        const int order = CompareText(a, b);
        return order != 0 ? order < 0 : a.Key < b.Key;
    }

private:
    int CompareText(const Entry& a, const Entry& b) const {
        if (a.Null || b.Null)
            return int(b.Null) - int(a.Null);
        // Shorter texts are padded with zero bytes, so the prefixes order them
        // as the whole texts do wherever they differ in plain ASCII.
        if (a.Prefix != b.Prefix && (rule_ == Rule::NoCase || (a.AsciiPrefix && b.AsciiPrefix)))
            return a.Prefix < b.Prefix ? -1 : 1;
        const char* textA = texts_ + a.Offset;
        const char* textB = texts_ + b.Offset;
        // Folding ASCII letters again changes nothing, so the folded texts
        // compare as the stored ones do.
        if (rule_ == Rule::Unicode && !(a.Ascii && b.Ascii))
            return SqliteFunctions::CompareNoCaseU(textA, int(a.Length), textB, int(b.Length));
        const int common = std::memcmp(textA, textB, std::min(a.Length, b.Length));
        if (common != 0)
            return common < 0 ? -1 : 1;
        return a.Length < b.Length ? -1 : (a.Length > b.Length ? 1 : 0);
    }

    Rule rule_;
    const char* texts_;
};

Entry Fold(qint64 key, const unsigned char* text, int length, QByteArray& texts) {
    Entry entry;
    entry.Key = key;
    if (!text) {
        entry.Null = true;
        return entry;
    }
    entry.Offset = quint32(texts.size());
    entry.Length = quint32(length);
    texts.append(reinterpret_cast<const char*>(text), length);
    auto* folded = reinterpret_cast<unsigned char*>(texts.data()) + entry.Offset;
    for (int i = 0; i < length; ++i) {
        unsigned char& c = folded[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c + 32);
        if (c >= 0x80) {
            entry.Ascii = false;
            entry.AsciiPrefix = entry.AsciiPrefix && i >= 8;
        }
        if (i < 8)
            entry.Prefix |= quint64(c) << (8 * (7 - i));
    }
    return entry;
}

} // namespace

std::optional<LogTextColumnSort::Plan> LogTextColumnSort::PlanFor(const QString& column) {
    static const DatabaseSchema::Table log = DatabaseSchema::LogTable(QStringLiteral("Log_"));
    const DatabaseSchema::Column* definition = log.FindColumn(column);
    if (!definition || (definition->Type != DatabaseSchema::ColumnType::Text &&
                        definition->Type != DatabaseSchema::ColumnType::Memo))
        return std::nullopt;
    bool indexed = false;
    for (const DatabaseSchema::Index& index : log.Indexes)
        indexed = indexed || (index.Columns.size() == 1 &&
                              index.Columns.first().compare(definition->Name, Qt::CaseInsensitive) == 0);
    // A code with an index is walked in order by the engine itself.
    if (indexed && !definition->FreeText)
        return std::nullopt;
    return Plan{definition->FreeText ? Rule::Unicode : Rule::NoCase, indexed};
}

bool LogTextColumnSort::ReadKeys(sqlite3* db, const QString& quotedTable, const QString& column,
                                 const Plan& plan, bool ascending, std::vector<qint64>& keys,
                                 QString* error) {
    keys.clear();
    const QString quotedColumn =
        QLatin1Char('"') + QString(column).replace('"', QStringLiteral("\"\"")) + '"';
    // The index, when there is one, gives the column's NOCASE order (keys ascending within a value).
    QString sql = QStringLiteral("SELECT \"UnUsedIndex\", %1 FROM %2").arg(quotedColumn, quotedTable);
    if (plan.Indexed)
        sql += QStringLiteral(" ORDER BY %1 COLLATE NOCASE, \"UnUsedIndex\"").arg(quotedColumn);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return false;
    }
    QByteArray texts;
    // In the index's order plain ASCII texts are already where the rule puts
    // them; the others are sorted on their own and merged in.
    std::vector<Entry> ordered;
    std::vector<Entry> others;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const Entry entry = Fold(sqlite3_column_int64(statement, 0), sqlite3_column_text(statement, 1),
                                 sqlite3_column_bytes(statement, 1), texts);
        (plan.Indexed && entry.Ascii ? ordered : others).push_back(entry);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    const Comparator less(plan.Collation, texts);
    std::sort(others.begin(), others.end(), less);
    std::vector<Entry> all;
    all.reserve(ordered.size() + others.size());
    std::merge(ordered.begin(), ordered.end(), others.begin(), others.end(), std::back_inserter(all), less);
    keys.reserve(all.size());
    for (const Entry& entry : all)
        keys.push_back(entry.Key);
    if (!ascending)
        std::reverse(keys.begin(), keys.end());
    return true;
}
