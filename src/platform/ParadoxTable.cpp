/*
 * Validates a table's header and block chain, then serves records and field values by combining
 * its own reads with pxlib's conversions. Open runs Damage first and hands the path to pxlib only
 * when nothing is wrong; both must then agree on the field count and record size before the layout
 * is stored. Text and IsDeleted fetch bytes through Record, which keeps a single record cached. A
 * failed Open leaves doc_ null, which these methods take as the sign that no table is open.
 */
#include "platform/ParadoxTable.h"

#include <QBitArray>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <optional>

namespace {

// Offsets in a Paradox table's header.
constexpr int kRecordSize = 0x00;
constexpr int kHeaderSize = 0x02;
constexpr int kFileType = 0x04;
constexpr int kMaxTableSize = 0x05;
constexpr int kNumRecords = 0x06;
constexpr int kFileBlocks = 0x0C;
constexpr int kFirstBlock = 0x0E;
constexpr int kNumFields = 0x21;
constexpr int kEncryption = 0x25;
constexpr int kFileVersion = 0x39;
constexpr int kCommonHeaderEnd = 0x58;
// Tables of version 4 and later carry a second header with its own password
// word and the code page; their field list follows it.
constexpr int kEncryption2 = 0x5C;
constexpr int kDosCodePage = 0x6A;
constexpr int kDataHeaderEnd = 0x78;
constexpr quint32 kEncryptionInDataHeader = 0xFF00FF00;
constexpr int kFirstVersionWithDataHeader = 5;
constexpr int kBlockHeaderSize = 6;
constexpr int kBcdRecordLength = 17;

struct Header {
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0;
    int version = 0;
    qint64 numRecords = 0;
    int fileBlocks = 0;
    int firstBlock = 0;
    int codePage = 0;
    QList<std::pair<int, int>> fieldTypesAndLengths;
    int countedRecords = 0;
    QList<ParadoxTable::Block> blocks;
};

quint16 U16(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 U32(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The common header's identity: a data table (keyed or not) of a known
// version with a known block size.
bool IsParadoxDataHeader(const QByteArray& head) {
    if (head.size() < kCommonHeaderEnd)
        return false;
    const int type = quint8(head[kFileType]);
    const int maxTableSize = quint8(head[kMaxTableSize]);
    const int version = quint8(head[kFileVersion]);
    // A record size of 0 has to be refused here, because Damage later divides by it.
    return (type == pxfFileTypIndexDB || type == pxfFileTypNonIndexDB) && maxTableSize >= 1 && maxTableSize <= 32 &&
           version >= 3 && version <= 15 && U16(head, kRecordSize) > 0 && U16(head, kHeaderSize) > 0;
}

// What is wrong with the table, or nothing; fills the header when sound.
std::optional<QString> Damage(QFile& file, Header& header) {
    const QByteArray common = file.read(kCommonHeaderEnd);
    if (!IsParadoxDataHeader(common))
        return QStringLiteral("not a Paradox table");
    header.recordSize = U16(common, kRecordSize);
    header.headerSize = U16(common, kHeaderSize);
    // The size byte counts units of 1024 bytes, so a value of 2 means blocks of 2048 bytes.
    header.blockSize = quint8(common[kMaxTableSize]) * 0x400;
    header.version = quint8(common[kFileVersion]);
    header.numRecords = U32(common, kNumRecords);
    header.fileBlocks = U16(common, kFileBlocks);
    header.firstBlock = U16(common, kFirstBlock);
    const int numFields = U16(common, kNumFields);
    const bool dataHeader = header.version >= kFirstVersionWithDataHeader;
    const int fieldList = dataHeader ? kDataHeaderEnd : kCommonHeaderEnd;
    // Each field takes two bytes, type and length, after the fixed part. A version 5 table with 10
    // fields thus needs at least 120 + 20 = 140 header bytes; this keeps the field loop below
    // inside head.
    if (header.headerSize > file.size() || header.headerSize < fieldList + 2 * numFields)
        return QStringLiteral("its header is cut short");
    file.seek(0);
    const QByteArray head = file.read(header.headerSize);
    if (head.size() != header.headerSize)
        return QStringLiteral("its header cannot be read");
    quint32 encryption = U32(head, kEncryption);
    // This marker in the first password word means that the word to judge by stands in the second
    // header.
    if (dataHeader && encryption == kEncryptionInDataHeader)
        encryption = U32(head, kEncryption2);
    if (encryption != 0)
        return QStringLiteral("it is protected by a password");
    if (dataHeader)
        header.codePage = U16(head, kDosCodePage);

    if (numFields == 0)
        return QStringLiteral("it has no fields");
    int recordLength = 0;
    for (int field = 0; field < numFields; ++field) {
        const int type = quint8(head[fieldList + 2 * field]);
        // A BCD field fills 17 bytes in the record whatever its length byte says.
        const int length = type == pxfBCD ? kBcdRecordLength : quint8(head[fieldList + 2 * field + 1]);
        header.fieldTypesAndLengths.append({type, length});
        recordLength += length;
    }
    // Open computes field offsets as running sums of these lengths, so they must add up to the
    // record size exactly. A record must also fit into a block beside the block's 6-byte header.
    if (recordLength != header.recordSize || header.recordSize > header.blockSize - kBlockHeaderSize)
        return QStringLiteral("its fields do not fill its records");

    // The data blocks form a chain from the first; each is visited once and lies in the file.
    QBitArray visited(header.fileBlocks + 1);
    // Blocks are numbered from 1 and a link of 0 ends the chain, so a table whose first block is 0
    // passes with no records.
    for (int block = header.firstBlock; block != 0;) {
        // The range test comes first because testBit may only be asked about bits 0 to fileBlocks.
        // A block met a second time means the chain loops.
        if (block > header.fileBlocks || visited.testBit(block))
            return QStringLiteral("its data blocks are linked wrongly");
        visited.setBit(block);
        // With a 2048-byte header and 2048-byte blocks, block 3 begins at 2048 + 2 * 2048 = 6144.
        // The sum is done in 64 bits, as 65535 blocks of 32 KiB already come close to the limit of
        // int.
        const qint64 at = header.headerSize + qint64(block - 1) * header.blockSize;
        file.seek(at);
        const QByteArray blockHeader = file.read(kBlockHeaderSize);
        if (blockHeader.size() != kBlockHeaderSize)
            return QStringLiteral("it is cut short");
        // The block stores where its last record begins, counted from the end of the block header
        // and signed. With records of 100 bytes, 300 means 300 / 100 + 1 = 4 records, and -100
        // means -1 + 1 = 0, an empty block.
        const int lastRecordAt = qint16(U16(blockHeader, 4));
        const int records = lastRecordAt / header.recordSize + 1;
        const qint64 used = qint64(records) * header.recordSize;
        if (records < 0 || used > header.blockSize - kBlockHeaderSize)
            return QStringLiteral("a data block holds more than fits");
        // Only the used part has to lie in the file, so a last block stored without its unused
        // tail is accepted.
        if (at + kBlockHeaderSize + used > file.size())
            return QStringLiteral("it is cut short");
        // Empty blocks are left out, so firstRecord rises strictly through the list, as the binary
        // search in Record needs.
        if (records > 0)
            header.blocks.append({header.countedRecords, at + kBlockHeaderSize});
        header.countedRecords += records;
        block = U16(blockHeader, 0);
    }
    return std::nullopt;
}

void NoteError(pxdoc_t*, int type, const char* message, void* data) {
    // The first error says why; those after it only say that opening failed.
    auto* error = static_cast<QString*>(data);
    if (type != PX_Warning && message && error->isEmpty())
        *error = QString::fromLocal8Bit(message);
}

} // namespace

// Owns the pxlib handle: it is closed only after a successful open but deleted whenever it exists.
// The address of libraryError is given to pxlib for NoteError, so the string has to live as long
// as the handle, and the destructor body frees the handle before the members go.
struct ParadoxTable::Document {
    pxdoc_t* px = nullptr;
    QString libraryError;
    bool opened = false;
    ~Document() {
        if (!px)
            return;
        if (opened)
            PX_close(px);
        PX_delete(px);
    }
};

ParadoxTable::ParadoxTable() = default;
// Defined here because destroying doc_ needs the complete Document type, which the header only
// declares.
ParadoxTable::~ParadoxTable() = default;

bool ParadoxTable::HoldsParadoxTable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && IsParadoxDataHeader(file.read(kCommonHeaderEnd));
}

bool ParadoxTable::Open(const QString& path, const QByteArray& codePage) {
    doc_.reset();
    fields_.clear();
    blocks_.clear();
    recordCount_ = 0;
    // Otherwise a record number cached from the former table would bring back that table's bytes.
    cachedRecord_ = -1;
    error_.clear();
    file_.close();
    const auto fail = [&](const QString& why) {
        error_ = QStringLiteral("The file %1 cannot be read as a Paradox table: %2").arg(path, why);
        fields_.clear();
        file_.close();
        return false;
    };
    file_.setFileName(path);
    if (!QFileInfo(path).isFile() || !file_.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("The file %1 does not exist.").arg(path);
        return false;
    }
    Header header;
    if (const auto damage = Damage(file_, header))
        return fail(*damage + QLatin1Char('.'));

    auto doc = std::make_unique<Document>();
    doc->px = PX_new3(&NoteError, nullptr, nullptr, nullptr, &doc->libraryError);
    if (!doc->px || PX_open_file(doc->px, QFile::encodeName(path).constData()) < 0)
        return fail(doc->libraryError.isEmpty() ? QStringLiteral("pxlib refused it.") : doc->libraryError);
    doc->opened = true;
    // The offsets below come from the header as read here, while names and conversions come from
    // pxlib, so the two views of the table must match.
    if (PX_get_num_fields(doc->px) != header.fieldTypesAndLengths.size() ||
        PX_get_recordsize(doc->px) != header.recordSize)
        return fail(QStringLiteral("its header is unclear."));
    int offset = 0;
    for (int at = 0; at < header.fieldTypesAndLengths.size(); ++at) {
        const pxfield_t* field = PX_get_field(doc->px, at);
        const auto [type, length] = header.fieldTypesAndLengths[at];
        fields_.append({QString::fromLatin1(field && field->px_fname ? field->px_fname : ""), type, offset, length});
        offset += length;
    }
    // The smaller count wins: a header that claims 500 records over blocks holding 480 gives 480,
    // so each number below the count falls into a checked block.
    recordCount_ = int(qMin<qint64>(header.numRecords, header.countedRecords));
    recordSize_ = header.recordSize;
    blocks_ = header.blocks;
    declaredCodePage_ = header.codePage;
    codePage_ = codePage;
    // Handed over last, since a non-null doc_ marks the table as open; each earlier return lets
    // the local pointer free the document.
    doc_ = std::move(doc);
    return true;
}

bool ParadoxTable::IsOpen() const {
    return doc_ != nullptr;
}

QByteArray ParadoxTable::DeclaredCodePage() const {
    return doc_ && declaredCodePage_ > 0 ? CodePageNamed(declaredCodePage_) : QByteArray();
}

int ParadoxTable::RecordCount() const {
    return recordCount_;
}

int ParadoxTable::FieldIndex(const QString& name) const {
    for (int field = 0; field < fields_.size(); ++field)
        if (fields_[field].name.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return -1;
}

// The returned reference is to the one cached record, so its content changes with the next call
// for another record.
const QByteArray& ParadoxTable::Record(int record) const {
    if (record == cachedRecord_)
        return cached_;
    // The number is noted before reading, so a record that cannot be read is remembered as empty
    // and not tried again for its other fields.
    cachedRecord_ = record;
    cached_.clear();
    // pxlib would search its block list for every record; the checked chain gives each block's records.
    const auto after = std::upper_bound(blocks_.cbegin(), blocks_.cend(), record,
                                        [](int wanted, const Block& block) { return wanted < block.firstRecord; });
    if (after == blocks_.cbegin())
        return cached_;
    // With blocks starting at records 0, 40 and 75, a search for record 50 stops at 75; the block
    // before it starts at 40 and holds the record at index 10.
    const Block& block = *(after - 1);
    if (file_.seek(block.offset + qint64(record - block.firstRecord) * recordSize_)) {
        cached_ = file_.read(recordSize_);
        if (cached_.size() != recordSize_)
            cached_.clear();
    }
    return cached_;
}

// A record counts as deleted when its bytes cannot be read. A number out of range or a table that
// is not open gives false.
bool ParadoxTable::IsDeleted(int record) const {
    return doc_ && record >= 0 && record < recordCount_ && Record(record).isEmpty();
}

QString ParadoxTable::Text(int record, int field) const {
    if (!doc_ || field < 0 || field >= fields_.size() || record < 0 || record >= recordCount_)
        return {};
    const QByteArray& bytes = Record(record);
    if (bytes.isEmpty())
        return {};
    const Field& f = fields_[field];
    // The field lies wholly within the bytes: Record returns either nothing or a full record, and
    // Damage has checked that the field lengths add up to exactly that size.
    char* data = const_cast<char*>(bytes.constData()) + f.offset;
    switch (f.type) {
    case pxfAlpha: {
        char* value = nullptr;
        if (PX_get_data_alpha(doc_->px, data, f.length, &value) <= 0 || !value)
            return {};
        const QByteArray raw(value);
        // The library allocated the value, so it goes back through the document's own free
        // function, after raw has taken its copy.
        doc_->px->free(doc_->px, value);
        return Decode(raw);
    }
    case pxfShort: {
        short value = 0;
        // Only a positive result yields a number; otherwise the text is empty, so a field without
        // a value does not read as 0.
        return PX_get_data_short(doc_->px, data, f.length, &value) > 0 ? QString::number(value) : QString();
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        return PX_get_data_long(doc_->px, data, f.length, &value) > 0 ? QString::number(value) : QString();
    }
    case pxfNumber:
    case pxfCurrency: {
        double value = 0;
        return PX_get_data_double(doc_->px, data, f.length, &value) > 0 ? QString::number(value) : QString();
    }
    // Fields of other types, BCD among them, read as empty text.
    default:
        return {};
    }
}
