#include "core/records/TCallRecords.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

QString Folded(const QString& text) {
    return text.toCaseFolded();
}

} // namespace

const TDataRecords::Record* TCallDictRecords::FindRecord(const QString& key) const {
    const QString folded = Folded(key);
    const auto at = std::lower_bound(dictionary_.begin(), dictionary_.end(), folded,
                                     [](const auto& entry, const QString& k) { return entry.first < k; });
    return at != dictionary_.end() && at->first == folded ? at->second : nullptr;
}

void TCallDictRecords::LoadFromStrings(const QStringList&) {
    RebuildDictionary();
}

void TCallDictRecords::RebuildDictionary() {
    dictionary_.clear();
    for (int i = 0; i < Count(); ++i) {
        const Record& record = At(i);
        dictionary_.emplace_back(Folded(RecordKey(record)), &record);
        for (const QString& alias : RecordAliases(record).split(',')) {
            const QString trimmed = alias.trimmed();
            if (!trimmed.isEmpty())
                dictionary_.emplace_back(Folded(trimmed), &record);
        }
    }
    std::stable_sort(dictionary_.begin(), dictionary_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

TCTYRecords::TCTYRecords() {
    SetFieldNames(
        {"Territory", "CQ", "ITU", "Continent", "Latitude", "Longitude", "TimeZone", "DXCCPrefix", "Mask"});
}

TDataRecords::FieldKind TCTYRecords::FieldType(int fieldIndex) const {
    switch (fieldIndex) {
    case CQ:
    case ITU:
    case TimeZone:
        return FieldKind::Integer;
    case Latitude:
    case Longitude:
        return FieldKind::Float;
    case Territory:
    case Continent:
    case DXCCPrefix:
    case Mask:
        return FieldKind::Text;
    default:
        return FieldKind::None;
    }
}

bool TCTYRecords::StoreField(Record& record, int fieldIndex, const QString& text) {
    bool ok = true;
    Value value;
    switch (FieldType(fieldIndex)) {
    case FieldKind::Integer:
        if (fieldIndex == TimeZone) {
            const double hours = text.trimmed().toDouble(&ok);
            value = static_cast<qint32>(std::floor(hours));
        } else {
            value = text.trimmed().toInt(&ok);
        }
        break;
    case FieldKind::Float:
        value = text.trimmed().toDouble(&ok);
        break;
    case FieldKind::Text:
        value = text;
        break;
    case FieldKind::None:
        return false;
    }
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid number").arg(text).toStdString());
    record.Values[static_cast<size_t>(fieldIndex)] = std::move(value);
    record.Empty = false;
    return true;
}

QString TCTYRecords::RecordKey(const Record& record) const {
    const auto* key = std::get_if<QString>(&record.Values[DXCCPrefix]);
    return key ? *key : QString();
}

QString TCTYRecords::RecordAliases(const Record& record) const {
    const auto* aliases = std::get_if<QString>(&record.Values[Mask]);
    return aliases ? *aliases : QString();
}

void TCTYRecords::LoadFromStrings(const QStringList& lines) {
    ClearRecords();
    const auto dropEmptyLast = [this] {
        if (Count() > 0 && At(Count() - 1).Empty)
            DeleteRecord(Count() - 1);
    };
    int line = 0;
    while (line < lines.size()) {
        dropEmptyLast();
        Record& record = AddRecord();
        const QString header = lines[line++];
        // Header fields end with ':'; leading blanks, tabs and '*' are skipped.
        int field = 0, at = 0;
        while (field < Mask) {
            while (at < header.size() && (header[at] == ' ' || header[at] == '\t' || header[at] == '*'))
                ++at;
            const int colon = header.indexOf(':', at);
            if (colon < 0)
                break;
            SetField(record, field++, header.mid(at, colon - at).trimmed());
            at = colon + 1;
        }
        if (record.Empty)
            continue;
        QString aliases;
        while (line < lines.size()) {
            QString part = lines[line++];
            int start = 0;
            while (start < part.size() && (part[start] == ' ' || part[start] == '\t'))
                ++start;
            aliases += part.mid(start);
            if (part.contains(';'))
                break;
        }
        if (aliases.endsWith(';'))
            aliases.chop(1);
        else if (const int semicolon = aliases.lastIndexOf(';'); semicolon >= 0)
            aliases.truncate(semicolon);
        SetField(record, Mask, aliases);
    }
    dropEmptyLast();
    RebuildDictionary();
}
