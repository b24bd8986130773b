/*
 * Reads a country file made of header lines with colon-separated fields, each followed by
 * comma-separated aliases up to a semicolon. Parse keeps the current country in an Entity and
 * passes each alias to AppendAlias, which copies the country's values, applies the alias's own
 * overrides and adds one record. The result is therefore flat: each record is complete without its
 * header.
 */
#include "reference/CtyDatFile.h"

#include <QFile>

namespace {

struct Entity {
    TCtyRecord values; // header fields; AliasPrefix unused
    bool valid = false;
};

// Leaves value alone when the text is no number, so a failed override keeps the country's figure.
bool ToNumber(const QString& text, double& value) {
    bool ok = false;
    const double parsed = text.toDouble(&ok); // '.' as decimal separator whatever the locale
    if (ok)
        value = parsed;
    return ok;
}

Entity ParseHeader(const QString& line, int lineNumber, QStringList* errors) {
    Entity entity;
    const QStringList fields = line.split(':');
    // A missing field reads as empty, so a header that is too short fails the number or prefix
    // test below and needs no length check.
    auto field = [&](int i) { return i < fields.size() ? fields.at(i).trimmed() : QString(); };
    TCtyRecord& v = entity.values;
    v.Country = field(0);
    v.CQZone = field(1);
    v.ITUZone = field(2);
    v.Continent = field(3);
    v.PrimaryPrefix = field(7);
    const bool numbers =
        ToNumber(field(4), v.Latitude) && ToNumber(field(5), v.Longitude) && ToNumber(field(6), v.UtcOffset);
    entity.valid = numbers && !v.PrimaryPrefix.isEmpty();
    if (!entity.valid && errors)
        errors->append(
            QStringLiteral("line %1: bad country header \"%2\"").arg(lineNumber).arg(line.trimmed()));
    return entity;
}

// Applies one bracketed override to the record; a malformed value is ignored.
void ApplyOverride(QChar open, const QString& content, TCtyRecord& record) {
    switch (open.unicode()) {
    case '(':
        record.CQZone = content.trimmed();
        break;
    case '[':
        record.ITUZone = content.trimmed();
        break;
    case '{':
        record.Continent = content.trimmed();
        break;
    case '<': {
        const QStringList parts = content.split('/');
        double lat = 0.0;
        double lon = 0.0;
        if (parts.size() == 2 && ToNumber(parts[0].trimmed(), lat) && ToNumber(parts[1].trimmed(), lon)) {
            record.Latitude = lat;
            record.Longitude = lon;
        }
        break;
    }
    case '~': {
        double offset = 0.0;
        if (ToNumber(content.trimmed(), offset))
            record.UtcOffset = offset;
        break;
    }
    default:
        break;
    }
}

// Also serves as the test for an opening sign: a null result means the character starts no
// override. "~" closes itself.
QChar Closing(QChar open) {
    switch (open.unicode()) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '<':
        return '>';
    case '{':
        return '}';
    case '~':
        return '~';
    default:
        return QChar();
    }
}

void AppendAlias(QString alias, const Entity& entity, std::vector<TCtyRecord>& records) {
    alias = alias.trimmed();
    // Works on a copy, so an override holds for this alias only. "=DL1ABC(14)[28]" gives a
    // whole-call record for DL1ABC with CQ zone 14 and ITU zone 28, and the next alias starts
    // again from the header's values.
    TCtyRecord record = entity.values;
    if (alias.startsWith('=')) {
        record.WholeCall = true;
        alias.remove(0, 1);
    }
    int i = 0;
    while (i < alias.size() && Closing(alias[i]).isNull())
        ++i;
    record.AliasPrefix = alias.left(i).trimmed();
    while (i < alias.size()) {
        const QChar open = alias[i];
        const QChar close = Closing(open);
        if (close.isNull()) {
            // Characters between two overrides are skipped.
            ++i;
            continue;
        }
        const int end = alias.indexOf(close, i + 1);
        if (end < 0)
            break; // unterminated bracket: the rest is noise
        ApplyOverride(open, alias.mid(i + 1, end - i - 1), record);
        i = end + 1;
    }
    // Nothing is added for an empty alias, such as the one after a comma at the end of a line.
    if (!record.AliasPrefix.isEmpty())
        records.push_back(std::move(record));
}

} // namespace

std::vector<TCtyRecord> CtyDatFile::Parse(const QByteArray& text, QStringList* errors) {
    std::vector<TCtyRecord> records;
    // A rough guess of one record per ten bytes, only to save reallocations; the vector still
    // grows if there are more.
    records.reserve(static_cast<size_t>(text.size() / 10));
    // The tokens below are views into this string, so it has to live as long as the loop.
    const QString content = QString::fromLatin1(text);
    Entity entity;
    bool expectHeader = true;
    int lineNumber = 0;
    for (QStringView line : QStringTokenizer(content, u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // Aliases never hold ':'; such a line is the next header even when the
        // previous entity lacked its closing ';'.
        if (expectHeader || line.contains(u':')) {
            // A bad header still replaces the entity, now marked invalid. Its aliases are then
            // skipped instead of being added to the country before it.
            entity = ParseHeader(line.toString(), lineNumber, errors);
            expectHeader = false;
            continue;
        }
        // Whatever follows the semicolon on the same line is ignored.
        const qsizetype end = line.indexOf(u';');
        const QStringView body = end >= 0 ? line.left(end) : line;
        if (entity.valid) {
            for (QStringView alias : QStringTokenizer(body, u','))
                AppendAlias(alias.toString(), entity, records);
        }
        if (end >= 0)
            expectHeader = true;
    }
    return records;
}

bool CtyDatFile::Read(const QString& path, std::vector<TCtyRecord>& records, QStringList* errors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Replaces the caller's records completely; when the file cannot be opened they stay as they
    // were. Bad headers do not make the call fail and show only in errors.
    records = Parse(file.readAll(), errors);
    return true;
}
