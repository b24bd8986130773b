/*
 * Holds a record as raw bytes and turns it into text only on demand. Add packs each field's name,
 * type and value back to back into one buffer and notes the offsets, so fields need no allocations
 * of their own. Decode later makes the strings, taking names from an AdifNameCache because the
 * same few recur in record after record.
 */
#include "core/adif/AdifRawRecord.h"

#include "core/adif/AdifTextDecoder.h"

// Each hash slot holds one name, and a name that falls on a taken slot replaces the one there. The
// bytes are compared in full, so a collision costs a conversion but never gives a wrong name;
// "call" and "CALL" are separate entries.
QString AdifNameCache::Name(QByteArrayView bytes) {
    quint32 hash = 2166136261u;
    for (const char c : bytes)
        hash = (hash ^ uchar(c)) * 16777619u;
    auto& [key, name] = names_[hash % names_.size()];
    if (QByteArrayView(key) != bytes) {
        key = bytes.toByteArray();
        name = QString::fromLatin1(bytes);
    }
    return name;
}

void AdifRawRecord::Clear() {
    bytes_.clear();
    fields_.clear();
    valueBytes_ = 0;
    number = 0;
    offset = 0;
}

// Each part ends where the next begins, so four offsets describe three parts. In an empty record,
// CALL without a type and with value K1ABC gets name 0, type 4, value 4 and end 9.
void AdifRawRecord::Add(QByteArrayView name, QByteArrayView type, QByteArrayView value) {
    Field field;
    field.name = qsizetype(bytes_.size());
    bytes_.append(name.data(), name.size());
    field.type = qsizetype(bytes_.size());
    bytes_.append(type.data(), type.size());
    field.value = qsizetype(bytes_.size());
    bytes_.append(value.data(), value.size());
    field.end = qsizetype(bytes_.size());
    fields_.push_back(field);
    valueBytes_ += value.size();
}

bool AdifRawRecord::Holds(QByteArrayView name) const {
    for (qsizetype i = 0; i < FieldCount(); ++i) {
        const QByteArrayView held = Name(i);
        if (held.size() == name.size() && held.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Moves field i and all after it into rest, whose old content is lost even when there is nothing
// to move. The rest's number and offset are left at 0 for the caller to set. It must be a
// different record, as it is cleared first.
void AdifRawRecord::MoveFieldsFrom(qsizetype i, AdifRawRecord& rest) {
    rest.Clear();
    if (i >= FieldCount())
        return;
    for (std::size_t j = std::size_t(i); j < fields_.size(); ++j) {
        const Field& field = fields_[j];
        rest.Add(Bytes(field.name, field.type), Bytes(field.type, field.value),
                 Bytes(field.value, field.end));
    }
    // Cut only after the copying, since the views passed to Add point into these bytes. Fields lie
    // in order, so the start of field i's name is where the kept part ends.
    bytes_.resize(std::size_t(fields_[std::size_t(i)].name));
    fields_.resize(std::size_t(i));
    valueBytes_ -= rest.valueBytes_;
}

// True only for a value with non-ASCII bytes that is not valid UTF-8 to its very end.
bool AdifRawRecord::ReadInCodePage(qsizetype i) const {
    const Field& raw = fields_[std::size_t(i)];
    const QByteArrayView value = Bytes(raw.value, raw.end);
    return !AdifTextDecoder::IsAscii(value) && AdifTextDecoder::ValidUtf8Prefix(value) != value.size();
}

void AdifRawRecord::Decode(AdifRecord& record, AdifNameCache& names, const CodePage* codePage) const {
    AdifTextDecoder decoder;
    decoder.Decide(form);
    decoder.SetCodePage(codePage);
    record.number = number;
    record.offset = offset;
    // The caller's record can be reused: resizing keeps old elements, so the loop has to assign
    // every member, an empty type included.
    record.fields.resize(qsizetype(fields_.size()));
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& raw = fields_[i];
        AdifField& field = record.fields[qsizetype(i)];
        field.name = names.Name(Bytes(raw.name, raw.type));
        const QByteArrayView type = Bytes(raw.type, raw.value);
        field.type = type.isEmpty() ? QString() : QString::fromLatin1(type);
        field.value = decoder.Decode(Bytes(raw.value, raw.end));
    }
}
