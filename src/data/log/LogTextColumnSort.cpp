#include "data/log/LogTextColumnSort.h"

#include "data/schema/DatabaseSchema.h"
#include "data/sql/WalkMemoryMap.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// One distinct text: its sort text, kept in one shared buffer. Free text is
// case-folded character by character and written as big-endian UTF-16 code
// units; a code has its ASCII letters lowered. Compared byte by byte, such
// texts order as the collation orders the stored ones.
struct Entry {
    quint64 Prefix = 0; // the first eight bytes of the sort text, big-endian, zero-padded
    quint32 Offset = 0;
    quint32 Length = 0;
    bool Null = false;
};

// Text order, null first; texts that fold alike are equal.
class Comparator {
public:
    explicit Comparator(const QByteArray& texts) : texts_(texts.constData()) {}

    bool operator()(const Entry& a, const Entry& b) const {
        if (a.Null || b.Null)
            return a.Null && !b.Null;
        // Shorter texts are padded with zero bytes, so the prefixes order them
        // as the whole texts do wherever they differ.
        if (a.Prefix != b.Prefix)
            return a.Prefix < b.Prefix;
        const int common = std::memcmp(texts_ + a.Offset, texts_ + b.Offset, std::min(a.Length, b.Length));
        if (common != 0)
            return common < 0;
        return a.Length < b.Length;
    }

private:
    const char* texts_;
};

unsigned char AsciiFold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

Entry Fold(const unsigned char* text, int length, bool unicode, QByteArray& texts) {
    Entry entry;
    if (!text) {
        entry.Null = true;
        return entry;
    }
    entry.Offset = quint32(texts.size());
    const bool ascii = std::all_of(text, text + length, [](unsigned char c) { return c < 0x80; });
    if (!unicode) {
        texts.resize(texts.size() + length);
        char* out = texts.data() + entry.Offset;
        for (int i = 0; i < length; ++i)
            out[i] = char(AsciiFold(text[i]));
    } else if (ascii) {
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

// The ranks of the texts: texts that fold alike share a rank.
std::vector<quint32> Ranks(const std::vector<Entry>& texts, const QByteArray& sortTexts, quint32& rankCount) {
    const Comparator less(sortTexts);
    // Sorted by the prefixes beside the indexes, the texts themselves read only on ties.
    struct Item {
        quint64 Prefix;
        quint32 Index;
    };
    std::vector<Item> order(texts.size());
    for (quint32 i = 0; i < order.size(); ++i)
        order[i] = {texts[i].Prefix, i};
    std::sort(order.begin(), order.end(), [&](const Item& a, const Item& b) {
        if (a.Prefix != b.Prefix)
            return a.Prefix < b.Prefix; // a null's prefix is zero, the least
        return less(texts[a.Index], texts[b.Index]);
    });
    std::vector<quint32> rank(texts.size());
    rankCount = order.empty() ? 0 : 1;
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (less(texts[order[i - 1].Index], texts[order[i].Index]))
            ++rankCount;
        rank[order[i].Index] = rankCount - 1;
    }
    return rank;
}

// The distinct texts of a column by their bytes, numbered from 0 as they are
// first seen: an open-addressed table over one buffer of the texts, so a
// column of many distinct values costs no allocation per value.
class TextGroups {
public:
    explicit TextGroups(std::size_t rows) : slots_(1024, 0) { spans_.reserve(rows); }

    quint32 Count() const { return quint32(spans_.size()); }

    // The number of the text; added tells whether it is new.
    quint32 Find(std::string_view text, bool& added) {
        const std::size_t hash = std::hash<std::string_view>{}(text);
        const quint64 tag = quint64(quint32(hash >> 32)) << 32;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const quint64 slot = slots_[i];
            if (slot == 0) {
                const quint32 group = Count();
                spans_.push_back({quint32(bytes_.size()), quint32(text.size())});
                bytes_.append(text);
                slots_[i] = tag | (quint64(group) + 1);
                if (2 * spans_.size() > slots_.size())
                    Grow();
                added = true;
                return group;
            }
            if ((slot >> 32) == (tag >> 32) && Text(quint32(slot) - 1) == text) {
                added = false;
                return quint32(slot) - 1;
            }
        }
    }

private:
    std::string_view Text(quint32 group) const {
        return std::string_view(bytes_).substr(spans_[group].first, spans_[group].second);
    }

    void Grow() {
        std::vector<quint64> old(slots_.size() * 2, 0);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const quint64 slot : old) {
            if (slot == 0)
                continue;
            std::size_t i = std::hash<std::string_view>{}(Text(quint32(slot) - 1)) & mask;
            while (slots_[i] != 0)
                i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    std::vector<quint64> slots_; // the hash's high half and the number plus one; zero when free
    std::vector<std::pair<quint32, quint32>> spans_;
    std::string bytes_;
};

bool StepError(sqlite3* db, int rc, QString* error) {
    if (rc == SQLITE_DONE)
        return false;
    if (error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    return true;
}

// Rows read in key order. A log holds each name or place many times over, so
// the distinct texts are folded and ranked once each and the keys are dealt
// into the ranks of their texts: keys with texts that fold alike keep their
// ascending order.
bool ReadGrouped(sqlite3* db, sqlite3_stmt* statement, bool unicode, std::size_t rows,
                 std::vector<qint64>& keys, QString* error) {
    std::vector<qint64> read;
    std::vector<quint32> groupOfRow;
    read.reserve(rows);
    groupOfRow.reserve(rows);
    QByteArray texts;
    TextGroups known(rows);
    // Group 0 stands for null; each distinct text has the group after its number.
    // Room for a text per row: a column of codes may hold nearly as many.
    std::vector<Entry> groups;
    groups.reserve(rows + 1);
    groups.push_back(Fold(nullptr, 0, unicode, texts));
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        read.push_back(sqlite3_column_int64(statement, 0));
        const auto* text = sqlite3_column_text(statement, 1);
        quint32 group = 0;
        if (text) {
            const std::string_view bytes(reinterpret_cast<const char*>(text),
                                         std::size_t(sqlite3_column_bytes(statement, 1)));
            bool added = false;
            group = known.Find(bytes, added) + 1;
            if (added)
                groups.push_back(Fold(text, int(bytes.size()), unicode, texts));
        }
        groupOfRow.push_back(group);
    }
    if (StepError(db, rc, error))
        return false;
    quint32 rankCount = 0;
    const std::vector<quint32> rank = Ranks(groups, texts, rankCount);
    std::vector<std::size_t> start(std::size_t(rankCount) + 1, 0);
    for (const quint32 group : groupOfRow)
        ++start[rank[group] + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    keys.resize(read.size());
    for (std::size_t row = 0; row < read.size(); ++row)
        keys[start[rank[groupOfRow[row]]]++] = read[row];
    return true;
}

// A code column whose texts are all short: each text, its ASCII letters
// lowered, fits one 64-bit number whose order is the NOCASE order, so the keys
// are sorted by those numbers directly, without finding the distinct texts.
enum class CodeResult { Done, LongText, Failed };
constexpr int kShortCodeBytes = 8;

struct CodeRow {
    quint64 Code; // the folded text, big-endian, zero-padded
    qint64 Key;
};

// Stable sort by code, one byte a pass from the lowest, skipping bytes that
// every code shares: rows read in key order keep it among equal codes.
void SortByCode(std::vector<CodeRow>& rows) {
    std::vector<std::array<std::size_t, 256>> counts(kShortCodeBytes);
    for (auto& count : counts)
        count.fill(0);
    for (const CodeRow& row : rows)
        for (int byte = 0; byte < kShortCodeBytes; ++byte)
            ++counts[byte][(row.Code >> (8 * byte)) & 0xff];
    std::vector<CodeRow> sorted(rows.size());
    for (int byte = 0; byte < kShortCodeBytes; ++byte) {
        std::array<std::size_t, 256>& count = counts[byte];
        if (std::find(count.begin(), count.end(), rows.size()) != count.end())
            continue;
        std::size_t start = 0;
        for (std::size_t& bucket : count)
            start += std::exchange(bucket, start);
        for (const CodeRow& row : rows)
            sorted[count[(row.Code >> (8 * byte)) & 0xff]++] = row;
        rows.swap(sorted);
    }
}

// Nulls first in key order, then the codes. LongText when a text does not fit
// a number (longer, or holding a zero byte): nothing is sorted then.
CodeResult ReadShortCodes(sqlite3* db, sqlite3_stmt* statement, std::size_t rows, std::vector<qint64>& keys,
                          QString* error) {
    std::vector<CodeRow> codes;
    codes.reserve(rows);
    keys.clear();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const qint64 key = sqlite3_column_int64(statement, 0);
        const auto* text = sqlite3_column_text(statement, 1);
        if (!text) {
            keys.push_back(key);
            continue;
        }
        const int length = sqlite3_column_bytes(statement, 1);
        if (length > kShortCodeBytes)
            return CodeResult::LongText;
        quint64 code = 0;
        for (int i = 0; i < length; ++i) {
            if (text[i] == 0)
                return CodeResult::LongText;
            code |= quint64(AsciiFold(text[i])) << (8 * (kShortCodeBytes - 1 - i));
        }
        codes.push_back({code, key});
    }
    if (StepError(db, rc, error))
        return CodeResult::Failed;
    SortByCode(codes);
    keys.reserve(keys.size() + codes.size());
    for (const CodeRow& row : codes)
        keys.push_back(row.Key);
    return CodeResult::Done;
}

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

StatementPtr Prepare(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return StatementPtr(statement, &sqlite3_finalize);
}

// The keys of an indexed column in the index's NOCASE order, keys ascending
// within a value: runs of one value each, the start of each run in the keys,
// and the values' sort texts.
struct Runs {
    std::vector<Entry> Texts;
    std::vector<std::size_t> Start; // one more than Texts: the end of the last run
    QByteArray SortTexts;
};

// The runs are already where the order puts them unless folding joins or
// moves some (texts outside plain ASCII): only then are they rearranged, and
// the keys of runs that fold alike merged.
void OrderRuns(const Runs& runs, std::vector<qint64>& keys) {
    const Comparator less(runs.SortTexts);
    bool inOrder = true;
    for (std::size_t i = 1; i < runs.Texts.size() && inOrder; ++i)
        inOrder = less(runs.Texts[i - 1], runs.Texts[i]);
    if (inOrder)
        return;
    quint32 rankCount = 0;
    const std::vector<quint32> rank = Ranks(runs.Texts, runs.SortTexts, rankCount);
    std::vector<std::vector<quint32>> runsOfRank(rankCount);
    for (quint32 run = 0; run < runs.Texts.size(); ++run)
        runsOfRank[rank[run]].push_back(run);
    std::vector<qint64> ordered;
    ordered.reserve(keys.size());
    for (const std::vector<quint32>& sameText : runsOfRank) {
        const auto first = ordered.end() - ordered.begin();
        for (const quint32 run : sameText)
            ordered.insert(ordered.end(), keys.begin() + qsizetype(runs.Start[run]),
                           keys.begin() + qsizetype(runs.Start[run + 1]));
        if (sameText.size() > 1)
            std::sort(ordered.begin() + first, ordered.end());
    }
    keys.swap(ordered);
}

// Every row of the index with its text, a new run wherever the text differs
// from the one before beyond ASCII case.
bool WalkRuns(sqlite3* db, sqlite3_stmt* statement, std::vector<qint64>& keys, Runs& runs, QString* error) {
    std::string last;
    bool lastNull = false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        keys.push_back(sqlite3_column_int64(statement, 0));
        const auto* text = sqlite3_column_text(statement, 1);
        const int length = sqlite3_column_bytes(statement, 1);
        const bool sameRun =
            !runs.Texts.empty() && lastNull == !text &&
            (!text || (std::size_t(length) == last.size() &&
                       sqlite3_strnicmp(last.data(), reinterpret_cast<const char*>(text), length) == 0));
        if (sameRun)
            continue;
        runs.Texts.push_back(Fold(text, length, true, runs.SortTexts));
        runs.Start.push_back(keys.size() - 1);
        lastNull = !text;
        last.assign(text ? reinterpret_cast<const char*>(text) : "", text ? std::size_t(length) : 0);
    }
    return !StepError(db, rc, error);
}

// Appends the keys a statement reads as one run of the text.
bool AppendRun(sqlite3* db, sqlite3_stmt* statement, const unsigned char* text, int length,
               std::vector<qint64>& keys, Runs& runs, QString* error) {
    const std::size_t start = keys.size();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(statement, 0));
    if (StepError(db, rc, error))
        return false;
    if (keys.size() > start) {
        runs.Texts.push_back(Fold(text, length, true, runs.SortTexts));
        runs.Start.push_back(start);
    }
    return true;
}

// A column of few distinct values: each value is found by one seek in the
// index and its keys read from the index alone, without reading the texts of
// every row. Nothing is read when there are more values than that.
enum class SeekResult { Done, TooManyValues, Failed };
constexpr std::size_t kMaxSeekedValues = 2048;

SeekResult SeekRuns(sqlite3* db, const QString& quotedTable, const QString& quotedColumn,
                    std::vector<qint64>& keys, Runs& runs, QString* error) {
    const QString keysOf =
        QStringLiteral("SELECT \"UnUsedIndex\" FROM %1 WHERE %2 %3 ORDER BY \"UnUsedIndex\"");
    const QString valueAfter = QStringLiteral("SELECT %2 FROM %1 WHERE %2 %3 ORDER BY %2 LIMIT 1");
    const StatementPtr nulls = Prepare(db, keysOf.arg(quotedTable, quotedColumn, QStringLiteral("IS NULL")));
    const StatementPtr ofValue = Prepare(db, keysOf.arg(quotedTable, quotedColumn, QStringLiteral("= ?1")));
    const StatementPtr first =
        Prepare(db, valueAfter.arg(quotedTable, quotedColumn, QStringLiteral("IS NOT NULL")));
    const StatementPtr next = Prepare(db, valueAfter.arg(quotedTable, quotedColumn, QStringLiteral("> ?1")));
    if (!nulls || !ofValue || !first || !next) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return SeekResult::Failed;
    }
    if (!AppendRun(db, nulls.get(), nullptr, 0, keys, runs, error))
        return SeekResult::Failed;
    // The values in the index's order: each one the first after the one before.
    sqlite3_stmt* find = first.get();
    QByteArray value;
    for (;;) {
        const int rc = sqlite3_step(find);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            StepError(db, rc, error);
            return SeekResult::Failed;
        }
        if (runs.Texts.size() >= kMaxSeekedValues)
            return SeekResult::TooManyValues;
        value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(find, 0)),
                           sqlite3_column_bytes(find, 0));
        sqlite3_reset(find);
        sqlite3_reset(ofValue.get());
        sqlite3_bind_text(ofValue.get(), 1, value.constData(), int(value.size()), SQLITE_STATIC);
        if (!AppendRun(db, ofValue.get(), reinterpret_cast<const unsigned char*>(value.constData()),
                       int(value.size()), keys, runs, error))
            return SeekResult::Failed;
        find = next.get();
        sqlite3_reset(find);
        sqlite3_bind_text(find, 1, value.constData(), int(value.size()), SQLITE_STATIC);
    }
    return SeekResult::Done;
}

// Reads of one sort see one state of the log.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : db_(db) {
        sqlite3_exec(db_, "SAVEPOINT log_sort", nullptr, nullptr, nullptr);
    }
    ~ReadTransaction() { sqlite3_exec(db_, "RELEASE log_sort", nullptr, nullptr, nullptr); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
};

bool ReadIndexed(sqlite3* db, const QString& quotedTable, const QString& quotedColumn, std::size_t rows,
                 std::vector<qint64>& keys, QString* error) {
    const ReadTransaction transaction(db);
    keys.clear();
    keys.reserve(rows);
    Runs runs;
    switch (SeekRuns(db, quotedTable, quotedColumn, keys, runs, error)) {
    case SeekResult::Failed:
        return false;
    case SeekResult::TooManyValues: {
        keys.clear();
        runs = Runs();
        const StatementPtr walk = Prepare(
            db,
            QStringLiteral("SELECT \"UnUsedIndex\", %2 FROM %1 ORDER BY %2 COLLATE NOCASE, \"UnUsedIndex\"")
                .arg(quotedTable, quotedColumn));
        if (!walk) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
        if (!WalkRuns(db, walk.get(), keys, runs, error))
            return false;
        break;
    }
    case SeekResult::Done:
        break;
    }
    runs.Start.push_back(keys.size());
    OrderRuns(runs, keys);
    return true;
}

} // namespace

std::optional<LogTextColumnSort::Plan> LogTextColumnSort::PlanFor(const QString& column) {
    static const DatabaseSchema::Table log = DatabaseSchema::LogTable(QStringLiteral("Log_"));
    const DatabaseSchema::Column* definition = log.FindColumn(column);
    if (!definition || (definition->Type != DatabaseSchema::ColumnType::Text &&
                        definition->Type != DatabaseSchema::ColumnType::Memo))
        return std::nullopt;
    Plan plan;
    plan.Unicode = definition->FreeText;
    for (const DatabaseSchema::Index& index : log.Indexes)
        plan.Indexed =
            plan.Indexed || (index.Columns.size() == 1 &&
                             index.Columns.first().compare(definition->Name, Qt::CaseInsensitive) == 0);
    // The engine walks a code's index in its own order.
    if (plan.Indexed && !plan.Unicode)
        return std::nullopt;
    return plan;
}

bool LogTextColumnSort::ReadKeys(sqlite3* db, const QString& quotedTable, const QString& column,
                                 const Plan& plan, bool ascending, std::size_t rows,
                                 std::vector<qint64>& keys, QString* error) {
    keys.clear();
    const QString quotedColumn =
        QLatin1Char('"') + QString(column).replace('"', QStringLiteral("\"\"")) + '"';
    bool ok = false;
    if (plan.Indexed) {
        ok = ReadIndexed(db, quotedTable, quotedColumn, rows, keys, error);
    } else {
        // Without an index the rows come in key order from a walk over the whole table.
        const WalkMemoryMap memoryMap(db);
        const StatementPtr walk =
            Prepare(db, QStringLiteral("SELECT \"UnUsedIndex\", %1 FROM %2 ORDER BY \"UnUsedIndex\"")
                            .arg(quotedColumn, quotedTable));
        if (!walk && error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        CodeResult codes = CodeResult::LongText;
        if (walk && !plan.Unicode) {
            codes = ReadShortCodes(db, walk.get(), rows, keys, error);
            sqlite3_reset(walk.get());
        }
        if (codes == CodeResult::LongText) {
            keys.clear();
            ok = walk && ReadGrouped(db, walk.get(), plan.Unicode, rows, keys, error);
        } else {
            ok = codes == CodeResult::Done;
        }
    }
    if (!ok) {
        keys.clear();
        return false;
    }
    if (!ascending)
        std::reverse(keys.begin(), keys.end());
    return true;
}
