/*
 * Converts the heard-stations list between records in memory and the little-endian bytes of its
 * file. Parse walks the bytes through a Reader that refuses to pass the end, and drops the rows
 * already read as soon as a check fails. Serialize writes the form with four-byte text lengths
 * only, with no child rows. Read and Write add the file access around these two.
 */
#include "logbook/entry/CallsignListFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>

namespace CallsignListFile {
namespace {

// Six four-byte integers: three picture indexes, the data value, the child count and the text
// count. Parse accepts a longer header and skips the excess.
constexpr qint32 kHeaderBytes = 24;

// A cursor over bytes it does not own, so the array must outlive it. A failed read leaves the
// position unmoved, which lets Damaged report where reading stopped.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    qint64 Left() const { return bytes_.size() - pos_; }
    qint64 Position() const { return pos_; }

    bool Int(qint32& value) {
        if (Left() < 4)
            return false;
        value = qFromLittleEndian<qint32>(bytes_.constData() + pos_);
        pos_ += 4;
        return true;
    }
    bool Byte(qint32& value) {
        if (Left() < 1)
            return false;
        // The cast keeps lengths from 128 to 255 positive where char is signed.
        value = quint8(bytes_[pos_]);
        pos_ += 1;
        return true;
    }
    bool Text(qint64 length, QString& text) {
        if (length < 0 || length > Left())
            return false;
        text = TextCodec::DecodeCodePage(QByteArrayView(bytes_).sliced(pos_, length));
        pos_ += length;
        return true;
    }
    bool Skip(qint64 count) {
        if (count < 0 || count > Left())
            return false;
        pos_ += count;
        return true;
    }

private:
    const QByteArray& bytes_;
    qint64 pos_ = 0;
};

void PutInt(QByteArray& out, qint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Calls and numbers are plain ASCII, the same in every code page; the rest
// goes through one converter, which is slow to set up.
QByteArray CodePageBytes(const QString& text, QStringEncoder& encoder) {
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
    if (ascii)
        return text.toLatin1();
    if (encoder.isValid()) {
        // An earlier text's error would otherwise still show in hasError and send this text to the
        // fallback.
        encoder.resetState();
        // The result must be a QByteArray, not auto: encode returns a proxy, and the conversion
        // that sets the error state runs on this assignment.
        QByteArray bytes = encoder.encode(text);
        if (!encoder.hasError())
            return bytes;
    }
    return TextCodec::Encode(text, TextCodec::Form::CodePage);
}

Contents Damaged(const Reader& reader, const QString& what) {
    return {{}, QStringLiteral("%1 at byte %2").arg(what).arg(reader.Position())};
}

} // namespace

Contents Parse(const QByteArray& bytes) {
    Contents contents;
    Reader reader(bytes);
    // No bytes at all means an empty list without an error, unlike a file of one to three bytes.
    if (bytes.isEmpty())
        return contents;
    qint32 first = 0;
    if (!reader.Int(first))
        return Damaged(reader, QStringLiteral("the file is shorter than its row count"));
    // A non-negative first integer is itself the row count. For -1 the count follows in the next
    // integer; other negative values are refused.
    const bool longLengths = first < 0;
    qint32 rows = first;
    if (longLengths && (first != -1 || !reader.Int(rows) || rows < 0))
        return Damaged(reader, QStringLiteral("the row count is missing or wrong"));
    // Each record takes at least its header length, header and text count.
    const qint64 smallestRecord = 4 + kHeaderBytes;
    // Counts the records still to come, children included. It is 64-bit because child counts from
    // the file are added to it.
    qint64 pending = rows;
    while (pending > 0) {
        // With 28 bytes as the smallest record, 100 bytes left allow at most 3 rows. Checked on
        // each round, this also catches an absurd child count from the row before.
        if (pending > reader.Left() / smallestRecord)
            return Damaged(reader, QStringLiteral("%1 more rows cannot fit in the bytes left").arg(pending));
        qint32 header = 0;
        Record record;
        qint32 children = 0;
        qint32 texts = 0;
        // Once the header is known to fit and to hold at least 24 bytes, the six reads and the
        // skip below cannot fail, so their results are not tested.
        if (!reader.Int(header) || header < kHeaderBytes || header > reader.Left())
            return Damaged(reader, QStringLiteral("a row header length is wrong"));
        reader.Int(record.ImageIndex);
        reader.Int(record.SelectedIndex);
        reader.Int(record.StateIndex);
        reader.Int(record.Data);
        reader.Int(children);
        reader.Int(texts);
        reader.Skip(header - kHeaderBytes);
        const qint64 smallestText = longLengths ? 4 : 1;
        // Checked before the resize, so a damaged count cannot demand memory out of proportion to
        // the file.
        if (children < 0 || texts < 0 || texts > reader.Left() / smallestText)
            return Damaged(reader, QStringLiteral("a row's text or child count is wrong"));
        record.Texts.resize(size_t(texts));
        for (QString& text : record.Texts) {
            qint32 length = 0;
            const bool read = longLengths ? reader.Int(length) : reader.Byte(length);
            if (!read || !reader.Text(length, text))
                return Damaged(reader, QStringLiteral("a text is longer than the bytes left"));
        }
        contents.Records.push_back(std::move(record));
        // The record itself is done and its children are due: with 1 pending, a row with 2
        // children leaves 2.
        pending += qint64(children) - 1;
    }
    if (reader.Left() != 0)
        return Damaged(reader, QStringLiteral("%1 bytes follow the last row").arg(reader.Left()));
    return contents;
}

QByteArray Serialize(const std::vector<Record>& records) {
    QStringEncoder encoder("windows-1251");
    QByteArray out;
    PutInt(out, -1);
    PutInt(out, qint32(records.size()));
    for (const Record& record : records) {
        PutInt(out, kHeaderBytes);
        PutInt(out, record.ImageIndex);
        PutInt(out, record.SelectedIndex);
        PutInt(out, record.StateIndex);
        PutInt(out, record.Data);
        // No children are written, so rows read as children come back as top-level rows and the
        // count at the head covers them all.
        PutInt(out, 0);
        PutInt(out, qint32(record.Texts.size()));
        for (const QString& text : record.Texts) {
            const QByteArray encoded = CodePageBytes(text, encoder);
            // The length is in encoded bytes, which is what Parse consumes, not in characters.
            PutInt(out, qint32(encoded.size()));
            out += encoded;
        }
    }
    return out;
}

Contents Read(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    return Parse(file.readAll());
}

bool Write(const QString& path, const std::vector<Record>& records) {
    const QByteArray bytes = Serialize(records);
    QSaveFile file(path);
    // If opening or writing fails, commit is not reached and QSaveFile discards its temporary
    // file, leaving the old one in place.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace CallsignListFile
