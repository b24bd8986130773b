#include "data/log/QsoDuplicateKeys.h"

#include "core/QsoRecord.h"
#include "data/log/LogTableName.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlStatement.h"

#include <QByteArray>
#include <QHashFunctions>

#include <cstring>

namespace {

// Marks a null column; never part of a text.
constexpr char kNull = '\x1e';
constexpr char kSeparator = '\x1f';

// The five columns as one text: ASCII letters in upper case, a mark for a
// null column, the band number's bits.
class KeyText {
public:
    void AddText(QByteArrayView utf8, bool isNull) {
        if (isNull) {
            text_ += kNull;
        } else {
            const qsizetype start = text_.size();
            text_ += utf8;
            for (char* c = text_.data() + start; c != text_.data() + text_.size(); ++c)
                if (*c >= 'a' && *c <= 'z')
                    *c = char(*c - 'a' + 'A');
        }
        text_ += kSeparator;
    }
    void AddNumber(double value, bool isNull) {
        if (isNull) {
            text_ += kNull;
            return;
        }
        if (value == 0.0)
            value = 0.0; // -0 and 0 are one band number
        char bits[sizeof value];
        std::memcpy(bits, &value, sizeof value);
        text_.append(bits, sizeof bits);
    }
    QsoDuplicateKeys::Key Key() const {
        QsoDuplicateKeys::Key key{
            quint64(qHashBits(text_.constData(), size_t(text_.size()), 0x5bd1e995u)),
            quint64(qHashBits(text_.constData(), size_t(text_.size()), 0x9e3779b97f4a7c15ull))};
        if (key == QsoDuplicateKeys::Key{})
            key.Second = 1; // the zero key marks an empty slot
        return key;
    }

private:
    QByteArray text_;
};

// The smallest table; a table is kept at most half full.
constexpr qsizetype kMinSlots = 1024;

} // namespace

// The key of a row as the write path stores it: empty texts and invalid dates as null.
std::optional<QsoDuplicateKeys::Key> QsoDuplicateKeys::KeyOf(const QsoRecord& qso) {
    if (qso.CallSign.isEmpty())
        return std::nullopt;
    KeyText key;
    key.AddText(qso.CallSign.toUtf8(), false);
    const QDate date = qso.QSODate;
    const bool dated = date.isValid() && date.year() >= 1 && date.year() <= 9999;
    char text[16] = {};
    if (dated)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    key.AddText(QByteArrayView(text), !dated);
    key.AddText(qso.QSOTime.toUtf8(), qso.QSOTime.isEmpty());
    key.AddText(qso.QSOMode.toUtf8(), qso.QSOMode.isEmpty());
    key.AddNumber(qso.DigiBand, false);
    return key.Key();
}

QsoDuplicateKeys::QsoDuplicateKeys(const SqlExecutor& logs, const QString& table) {
    const QString quoted = LogTableName::Checked(logs, table, LogTableName::TemplateRule::Allowed);
    const qint64 rows = logs.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoted).toLongLong();
    Reserve(rows);
    // A row without a call never matches, since calls compare with "=".
    SqlStatement read(logs, QStringLiteral("SELECT \"CallSign\", \"QSODate\", \"QSOTime\", \"QSOMode\", "
                                           "\"DigiBand\" FROM %1 WHERE \"CallSign\" IS NOT NULL")
                                .arg(quoted));
    while (read.Next()) {
        KeyText key;
        for (int column = 0; column < 4; ++column)
            key.AddText(read.Utf8(column), read.IsNull(column));
        key.AddNumber(read.Double(4), read.IsNull(4));
        Add(key.Key());
    }
}

bool QsoDuplicateKeys::Contains(const QsoRecord& qso) const {
    const std::optional<Key> key = KeyOf(qso);
    return key && Contains(*key);
}

void QsoDuplicateKeys::Add(const QsoRecord& qso) {
    if (const std::optional<Key> key = KeyOf(qso))
        Add(*key);
}

bool QsoDuplicateKeys::Contains(const Key& key) const {
    return !slots_.empty() && *Slot(key) == key;
}

void QsoDuplicateKeys::Add(const Key& key) {
    Reserve(count_ + 1);
    Key* slot = Slot(key);
    if (*slot == key)
        return;
    *slot = key;
    ++count_;
}

// Room for count keys at most half the table; the keys move to a larger one.
void QsoDuplicateKeys::Reserve(qsizetype count) {
    if (2 * count <= qsizetype(slots_.size()))
        return;
    qsizetype size = kMinSlots;
    while (size < 2 * count)
        size *= 2;
    std::vector<Key> old(static_cast<std::size_t>(size));
    old.swap(slots_);
    for (const Key& key : old) {
        if (key != Key{})
            *Slot(key) = key;
    }
}

// The slot that holds the key, or the empty one where it belongs.
const QsoDuplicateKeys::Key* QsoDuplicateKeys::Slot(const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::size_t(key.First) & mask;; i = (i + 1) & mask) {
        const Key& slot = slots_[i];
        if (slot == key || slot == Key{})
            return &slot;
    }
}

QsoDuplicateKeys::Key* QsoDuplicateKeys::Slot(const Key& key) {
    return const_cast<Key*>(std::as_const(*this).Slot(key));
}
