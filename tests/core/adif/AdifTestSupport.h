#pragma once

#include "core/adif/AdifReader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QStringList>

#include <algorithm>
#include <ostream>

// Readable failure messages for text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Everything a reader yields from one source, for tests.
struct AdifReadResult {
    AdifHeader header;
    QList<AdifRecord> records;
    QList<AdifProblem> problems;
    TextCodec::Form form = TextCodec::Form::Utf8;

    QList<AdifProblem::Kind> Kinds() const {
        QList<AdifProblem::Kind> kinds;
        for (const AdifProblem& problem : problems)
            kinds << problem.kind;
        return kinds;
    }
};

inline AdifReadResult ReadAdif(QIODevice& device, bool lotwReport = false) {
    AdifReadResult result;
    AdifReader reader;
    reader.SetEndAtReportMark(lotwReport);
    QObject::connect(&reader, &AdifReader::ProblemFound,
                     [&result](const AdifProblem& problem) { result.problems << problem; });
    reader.Start(device);
    result.header = reader.Header();
    AdifRecord record;
    while (reader.Next(record)) {
        result.records << record;
        // Every record takes at least "<A:0><EOR>" of the data: more would
        // mean the reader goes round without end.
        if (result.records.size() * 10 > reader.BytesRead() + 10) {
            ADD_FAILURE() << "the reader hands on records it did not read";
            break;
        }
    }
    result.form = reader.Encoding();
    return result;
}

inline AdifReadResult ReadAdif(const QByteArray& bytes, bool lotwReport = false) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadAdif(buffer, lotwReport);
}

inline QByteArray AdifSample(const QString& name) {
    QFile file(QStringLiteral(VORNIK_TEST_DATA "/adif/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A record's fields as "NAME=value" lines in file order.
inline QStringList FieldLines(const QList<AdifField>& fields) {
    QStringList lines;
    for (const AdifField& field : fields)
        lines << field.name + '=' + field.value;
    return lines;
}

// A sequential device that makes its bytes as they are read: a list of parts,
// each a piece of text repeated up to a length, so a test can feed a reader
// hundreds of megabytes without holding them.
class GeneratedAdifDevice : public QIODevice {
public:
    struct Part {
        QByteArray pattern;
        qint64 size;
    };

    explicit GeneratedAdifDevice(QList<Part> parts) : parts_(std::move(parts)) { open(QIODevice::ReadOnly); }
    static Part Text(const QByteArray& text) { return {text, text.size()}; }

    bool isSequential() const override { return true; }
    qint64 Size() const {
        qint64 size = 0;
        for (const Part& part : parts_)
            size += part.size;
        return size;
    }
    qint64 Produced() const { return produced_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        qint64 written = 0;
        while (written < maxSize && part_ < parts_.size()) {
            const Part& part = parts_.at(part_);
            if (inPart_ >= part.size) {
                ++part_;
                inPart_ = 0;
                continue;
            }
            const qint64 at = inPart_ % part.pattern.size();
            const qint64 step = std::min({maxSize - written, part.size - inPart_, part.pattern.size() - at});
            std::copy_n(part.pattern.constData() + at, step, data + written);
            written += step;
            inPart_ += step;
        }
        produced_ += written;
        return written;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QList<Part> parts_;
    qsizetype part_ = 0;
    qint64 inPart_ = 0;
    qint64 produced_ = 0;
};
