#pragma once

#include "core/adif/AdifRecord.h"
#include "platform/CodePage.h"
#include "platform/TextCodec.h"

#include <QByteArrayView>

#include <array>
#include <string>
#include <vector>

// Gives each field name one shared text: a file names the same few dozen
// fields over and over. Each thread that decodes keeps its own, so no text
// is counted from two threads.
class AdifNameCache {
public:
    QString Name(QByteArrayView bytes);

private:
    std::array<std::pair<QByteArray, QString>, 256> names_;
};

// One record as cut from the file, its names and values still the file's
// bytes: the reader only has to find where fields end, and decoding the
// text can run on another thread. Memory is kept between records.
class AdifRawRecord {
public:
    qint64 number = 0; // 1 for the file's first record
    qint64 offset = 0; // bytes from the start of the data to its first tag
    // The file's text form; bytes read before it was decided are ASCII.
    TextCodec::Form form = TextCodec::Form::Utf8;

    void Clear();
    void Add(QByteArrayView name, QByteArrayView type, QByteArrayView value);
    qsizetype FieldCount() const { return qsizetype(fields_.size()); }
    qint64 ValueBytes() const { return valueBytes_; }
    QByteArrayView Name(qsizetype i) const {
        const Field& field = fields_[std::size_t(i)];
        return Bytes(field.name, field.type);
    }
    // Whether a field of that name is held, letter case ignored.
    bool Holds(QByteArrayView name) const;
    // Moves the fields from index i on, bytes and types as read, into rest,
    // which holds nothing else afterwards; this record keeps the ones before.
    void MoveFieldsFrom(qsizetype i, AdifRawRecord& rest);

    // The fields as text, with the record's number and offset; text that is
    // not UTF-8 in the code page given (the default one when none is).
    void Decode(AdifRecord& record, AdifNameCache& names, const CodePage* codePage = nullptr) const;
    // Whether field i was read in the code page: bytes beyond ASCII that are not UTF-8.
    bool ReadInCodePage(qsizetype i) const;

private:
    struct Field {
        qsizetype name = 0;
        qsizetype type = 0;
        qsizetype value = 0;
        qsizetype end = 0;
    };

    QByteArrayView Bytes(qsizetype from, qsizetype to) const {
        return QByteArrayView(bytes_.data() + from, to - from);
    }

    std::string bytes_;
    std::vector<Field> fields_;
    qint64 valueBytes_ = 0;
};
