#include "data/log/LogTextColumnSort.h"

#include "data/schema/DatabaseSchema.h"
#include "data/sql/WalkMemoryMap.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// One row: its key and its sort text, kept in one shared buffer. The sort
// text is the stored text with every character case-folded, written as
// big-endian UTF-16 code units: compared byte by byte, such texts order as the
// program's collation orders the stored ones.
struct Entry {
    quint64 Prefix = 0; // the first eight bytes of the sort text, big-endian, zero-padded
    qint64 Key = 0;
    quint32 Offset = 0;
    quint32 Length = 0;
    bool Null = false;
    bool Ascii = true; // every stored byte is ASCII
};

class Comparator {
public:
    explicit Comparator(const QByteArray& texts) : texts_(texts.constData()) {}

    // Text order (null first), then the key.
    bool operator()(const Entry& a, const Entry& b) const {
        if (a.Null || b.Null) {
            if (a.Null != b.Null)
                return a.Null;
            return a.Key < b.Key;
        }
        // Shorter texts are padded with zero bytes, so the prefixes order them
        // as the whole texts do wherever they differ.
        if (a.Prefix != b.Prefix)
            return a.Prefix < b.Prefix;
        const int common = std::memcmp(texts_ + a.Offset, texts_ + b.Offset, std::min(a.Length, b.Length));
        if (common != 0)
            return common < 0;
        if (a.Length != b.Length)
            return a.Length < b.Length;
        return a.Key < b.Key;
    }

private:
    const char* texts_;
};

unsigned char AsciiFold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

Entry Fold(qint64 key, const unsigned char* text, int length, QByteArray& texts) {
    Entry entry;
    entry.Key = key;
    if (!text) {
        entry.Null = true;
        return entry;
    }
    entry.Offset = quint32(texts.size());
    entry.Ascii = std::all_of(text, text + length, [](unsigned char c) { return c < 0x80; });
    if (entry.Ascii) {
        texts.resize(texts.size() + 2 * qsizetype(length));
        char* out = texts.data() + entry.Offset;
        for (int i = 0; i < length; ++i) {
            out[2 * i] = 0;
            out[2 * i + 1] = char(AsciiFold(text[i]));
        }
    } else {
        const QString folded = QString::fromUtf8(reinterpret_cast<const char*>(text), length).toCaseFolded();
        texts.resize(texts.size() + 2 * folded.size());
        char* out = texts.data() + entry.Offset;
        for (const QChar c : folded) {
            *out++ = char(c.unicode() >> 8);
            *out++ = char(c.unicode() & 0xff);
        }
    }
    entry.Length = quint32(texts.size()) - entry.Offset;
    const auto* sortText = reinterpret_cast<const unsigned char*>(texts.constData()) + entry.Offset;
    for (quint32 i = 0; i < std::min<quint32>(entry.Length, 8); ++i)
        entry.Prefix |= quint64(sortText[i]) << (8 * (7 - i));
    return entry;
}

// Texts looked up by the bytes the engine hands out, without copying them first.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextGroups = std::unordered_map<std::string, quint32, TextHash, std::equal_to<>>;

// The keys in the order of their groups' texts. A log holds each name or place
// many times over, so the distinct texts are folded and sorted once each and
// the keys, read in ascending order, are dealt into the ranks of their texts:
// keys with texts that fold alike keep their ascending order.
std::vector<qint64> DealByGroup(const std::vector<qint64>& keys, const std::vector<quint32>& groupOfRow,
                                const std::vector<Entry>& groups, const QByteArray& texts) {
    const Comparator less(texts);
    std::vector<quint32> order(groups.size());
    for (quint32 i = 0; i < order.size(); ++i)
        order[i] = i;
    // Every group's entry has the key 0, so texts that fold alike compare equal.
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return less(groups[a], groups[b]); });
    std::vector<quint32> rank(groups.size());
    quint32 ranks = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (less(groups[order[i - 1]], groups[order[i]]))
            ++ranks;
        rank[order[i]] = ranks;
    }
    std::vector<std::size_t> start(std::size_t(ranks) + 2, 0);
    for (const quint32 group : groupOfRow)
        ++start[rank[group] + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<qint64> ordered(keys.size());
    for (std::size_t row = 0; row < keys.size(); ++row)
        ordered[start[rank[groupOfRow[row]]]++] = keys[row];
    return ordered;
}

// The largest key of the table, an upper bound of its row count; 0 when empty.
qint64 MaxKey(sqlite3* db, const QString& quotedTable) {
    const QByteArray sql = QStringLiteral("SELECT max(\"UnUsedIndex\") FROM %1").arg(quotedTable).toUtf8();
    sqlite3_stmt* statement = nullptr;
    qint64 key = 0;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        key = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return key;
}

// Reads the keys in key order with their texts, then deals them into the
// order of the texts. Finalizes the statement.
bool ReadGrouped(sqlite3* db, sqlite3_stmt* statement, qint64 maxKey, bool ascending,
                 std::vector<qint64>& keys, QString* error) {
    const std::size_t expected = std::size_t(std::max<qint64>(0, maxKey));
    std::vector<qint64> read;
    std::vector<quint32> groupOfRow;
    read.reserve(expected);
    groupOfRow.reserve(expected);
    TextGroups known;
    std::vector<Entry> groups;
    QByteArray texts;
    constexpr quint32 kNoNullGroup = ~quint32(0);
    quint32 nullGroup = kNoNullGroup;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        read.push_back(sqlite3_column_int64(statement, 0));
        const auto* text = sqlite3_column_text(statement, 1);
        quint32 group;
        if (!text) {
            if (nullGroup == kNoNullGroup) {
                nullGroup = quint32(groups.size());
                groups.push_back(Fold(0, nullptr, 0, texts));
            }
            group = nullGroup;
        } else {
            const std::string_view bytes(reinterpret_cast<const char*>(text),
                                         std::size_t(sqlite3_column_bytes(statement, 1)));
            const auto found = known.find(bytes);
            if (found != known.end()) {
                group = found->second;
            } else {
                group = quint32(groups.size());
                groups.push_back(Fold(0, text, int(bytes.size()), texts));
                known.emplace(std::string(bytes), group);
            }
        }
        groupOfRow.push_back(group);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    keys = DealByGroup(read, groupOfRow, groups, texts);
    if (!ascending)
        std::reverse(keys.begin(), keys.end());
    return true;
}

} // namespace

std::optional<LogTextColumnSort::Plan> LogTextColumnSort::PlanFor(const QString& column) {
    static const DatabaseSchema::Table log = DatabaseSchema::LogTable(QStringLiteral("Log_"));
    const DatabaseSchema::Column* definition = log.FindColumn(column);
    if (!definition || !definition->FreeText)
        return std::nullopt;
    Plan plan;
    for (const DatabaseSchema::Index& index : log.Indexes)
        plan.Indexed =
            plan.Indexed || (index.Columns.size() == 1 &&
                             index.Columns.first().compare(definition->Name, Qt::CaseInsensitive) == 0);
    return plan;
}

bool LogTextColumnSort::ReadKeys(sqlite3* db, const QString& quotedTable, const QString& column,
                                 const Plan& plan, bool ascending, std::vector<qint64>& keys,
                                 QString* error) {
    keys.clear();
    const WalkMemoryMap memoryMap(db);
    const QString quotedColumn =
        QLatin1Char('"') + QString(column).replace('"', QStringLiteral("\"\"")) + '"';
    // The index, when there is one, gives the column's NOCASE order (keys
    // ascending within a value); without one the rows come in key order.
    QString sql = QStringLiteral("SELECT \"UnUsedIndex\", %1 FROM %2").arg(quotedColumn, quotedTable);
    if (plan.Indexed)
        sql += QStringLiteral(" ORDER BY %1 COLLATE NOCASE, \"UnUsedIndex\"").arg(quotedColumn);
    else
        sql += QStringLiteral(" ORDER BY \"UnUsedIndex\"");
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return false;
    }
    if (!plan.Indexed)
        return ReadGrouped(db, statement, MaxKey(db, quotedTable), ascending, keys, error);
    // Room for every row at once: memory reserved but never written costs nothing.
    const std::size_t expected = std::size_t(std::max<qint64>(0, MaxKey(db, quotedTable)));
    QByteArray texts;
    texts.reserve(qsizetype(std::min<std::size_t>(expected * 16, std::size_t(1) << 28)));
    // In the index's order plain ASCII texts are already where the rule puts
    // them; the others are sorted on their own and merged in.
    std::vector<Entry> ordered;
    std::vector<Entry> others;
    ordered.reserve(expected);
    others.reserve(expected);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const Entry entry = Fold(sqlite3_column_int64(statement, 0), sqlite3_column_text(statement, 1),
                                 sqlite3_column_bytes(statement, 1), texts);
        (entry.Ascii ? ordered : others).push_back(entry);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    const Comparator less(texts);
    std::sort(others.begin(), others.end(), less);
    keys.reserve(ordered.size() + others.size());
    auto a = ordered.cbegin();
    auto b = others.cbegin();
    while (a != ordered.cend() || b != others.cend()) {
        const bool takeOther = a == ordered.cend() || (b != others.cend() && less(*b, *a));
        keys.push_back(takeOther ? (b++)->Key : (a++)->Key);
    }
    if (!ascending)
        std::reverse(keys.begin(), keys.end());
    return true;
}
