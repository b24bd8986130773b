#include "core/adif/AdifReader.h"

#include "core/adif/AdifInputBuffer.h"
#include "core/adif/AdifTag.h"

#include <QIODevice>

#include <array>
#include <optional>

namespace {

// How far past a value the reader looks for the tag that should follow it.
constexpr qsizetype kLookahead = 4096;
// How much of the file decides its text form once a byte beyond ASCII shows.
constexpr qsizetype kSniffSize = 1 << 16;

bool IsContinuation(char c) {
    return (uchar(c) & 0xC0) == 0x80;
}

// A value ending at end splits no character.
bool OnBoundary(QByteArrayView ahead, qsizetype end, bool utf8) {
    return !utf8 || end >= ahead.size() || !IsContinuation(ahead[end]);
}

// Where count characters from the start end, -1 when the bytes ahead end first.
qsizetype CharacterEnd(QByteArrayView ahead, qint64 count) {
    qsizetype end = 0;
    for (qint64 seen = 0; seen < count; ++seen) {
        if (end >= ahead.size())
            return -1;
        ++end;
        while (end < ahead.size() && IsContinuation(ahead[end]))
            ++end;
    }
    return end;
}

// The first "<" at or after from that opens a field or an end mark, or a
// named field whose length is no number; -1 when there is none before limit.
qsizetype NextTag(QByteArrayView ahead, qsizetype from, qsizetype limit) {
    for (qsizetype at = ahead.indexOf('<', from); at >= 0 && at < limit; at = ahead.indexOf('<', at + 1)) {
        const AdifTag tag = AdifTag::Read(ahead.sliced(at));
        if (tag.IsWellFormed() || tag.kind == AdifTag::Kind::BadLength)
            return at;
    }
    return -1;
}

// After a value ending at end come only blanks and then a tag, or the data's end.
bool TagFollows(QByteArrayView ahead, qsizetype end, bool dataEnds) {
    const qsizetype limit = std::min(ahead.size(), end + kLookahead - AdifTag::MaxSize);
    qsizetype at = end;
    while (at < limit && AdifTag::IsBlank(ahead[at]))
        ++at;
    if (at == ahead.size())
        return dataEnds;
    return at < limit && ahead[at] == '<' && AdifTag::Read(ahead.sliced(at)).IsWellFormed();
}

// A value ending at end is followed by a blank, a "<" or the data's end, and
// swallows no tag: the file may hold free text between fields.
bool LooseFit(QByteArrayView ahead, qsizetype end, qsizetype nextTag, bool dataEnds) {
    if (end < 0 || end > ahead.size() || (nextTag >= 0 && end > nextTag))
        return false;
    if (end == ahead.size())
        return dataEnds;
    return AdifTag::IsBlank(ahead[end]) || ahead[end] == '<';
}

QByteArrayView WithoutTrailingBlanks(QByteArrayView bytes) {
    while (!bytes.isEmpty() && AdifTag::IsBlank(bytes.back()))
        bytes.chop(1);
    return bytes;
}

// A tag's name and type copied out of the input, which moves as it reads on.
class TagText {
public:
    explicit TagText(const AdifTag& tag) : nameSize_(tag.name.size()), typeSize_(tag.type.size()) {
        std::copy_n(tag.name.data(), nameSize_, bytes_.data());
        std::copy_n(tag.type.data(), typeSize_, bytes_.data() + nameSize_);
    }
    QByteArrayView Name() const { return QByteArrayView(bytes_.data(), nameSize_); }
    QByteArrayView Type() const { return QByteArrayView(bytes_.data() + nameSize_, typeSize_); }

private:
    std::array<char, AdifTag::MaxSize> bytes_;
    qsizetype nameSize_;
    qsizetype typeSize_;
};

struct ValueEnd {
    qsizetype end = 0;
    bool cut = false; // ended at the next tag, not by a count
    std::optional<AdifProblem::Kind> problem;
};

// Where a value ends whose byte count (byteEnd) does not simply fit; -1 for a
// count that runs past the bytes ahead. Counts that are followed by a tag
// win, then counts followed by a blank (free text between fields); a count
// followed by other text holds as the format says, with a problem; a count
// that would swallow the next tag is cut there.
ValueEnd FindValueEnd(QByteArrayView ahead, qsizetype byteEnd, qsizetype characterEnd, bool utf8,
                      bool dataEnds) {
    using Kind = AdifProblem::Kind;
    if (characterEnd >= 0 && characterEnd != byteEnd && TagFollows(ahead, characterEnd, dataEnds))
        return {characterEnd, false, {}};
    const bool byteBoundary = byteEnd >= 0 && OnBoundary(ahead, byteEnd, utf8);
    const qsizetype tagLimit = dataEnds ? ahead.size() : ahead.size() - AdifTag::MaxSize;
    const qsizetype nextTag = NextTag(ahead, 0, tagLimit);
    if (byteBoundary && LooseFit(ahead, byteEnd, nextTag, dataEnds))
        return {byteEnd, false, {}};
    if (characterEnd != byteEnd && LooseFit(ahead, characterEnd, nextTag, dataEnds))
        return {characterEnd, false, {}};
    if (byteBoundary && (nextTag < 0 || byteEnd <= nextTag))
        return {byteEnd, false, Kind::TextAfterValue};
    if (characterEnd >= 0 && (nextTag < 0 || characterEnd <= nextTag))
        return {characterEnd, false, Kind::TextAfterValue};
    // Past the data's end the missing <EOR> is what gets reported.
    if (nextTag < 0)
        return {ahead.size(), true, {}};
    return {nextTag, true, Kind::LengthRunsIntoTag};
}

bool IsFieldTag(const AdifTag& tag) {
    return tag.kind == AdifTag::Kind::Field || tag.kind == AdifTag::Kind::NoLength ||
           tag.kind == AdifTag::Kind::BadLength;
}

// The field every contact holds once: a second one begins the next contact.
bool IsCall(QByteArrayView name) {
    return name.compare(QByteArrayView("CALL"), Qt::CaseInsensitive) == 0;
}

bool DeclaresUtf8(const QList<AdifField>& fields) {
    for (const AdifField& field : fields) {
        if (!field.name.contains(QLatin1String("ENCODING"), Qt::CaseInsensitive) &&
            !field.name.contains(QLatin1String("CHARSET"), Qt::CaseInsensitive))
            continue;
        const QString value = field.value.trimmed().remove(QLatin1Char('-'));
        if (value.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

AdifReader::AdifReader(QObject* parent) : QObject(parent) {}

AdifReader::~AdifReader() = default;

void AdifReader::Start(QIODevice& device) {
    End();
    decoder_ = AdifTextDecoder();
    header_ = AdifHeader();
    recordNumber_ = 1;
    bytesDone_ = 0;
    totalDone_ = 0;
    preamble_.clear();
    preambleTooLong_ = false;
    partBegins_ = false;
    input_ = std::make_unique<AdifInputBuffer>(
        device, [this](qint64 read, qint64 total) { emit Progress(read, total); });
    if (input_->Ensure(3) >= 3 && input_->Ahead().startsWith("\xEF\xBB\xBF")) {
        input_->Advance(3);
        decoder_.Decide(TextCodec::Form::Utf8WithBom);
    }
    capturePreamble_ = true;
    FinishHeader(ReadItems());
}

void AdifReader::FinishHeader(Mark mark) {
    capturePreamble_ = false;
    if (mark == Mark::EndOfHeader) {
        header_.fields = DecodedPending();
        ClearPending();
        inHeader_ = false;
    } else if (mark == Mark::EndOfRecord) {
        if (inHeader_)
            Report(AdifProblem::Kind::NoEndOfHeader, std::max<qint64>(pendingOffset_, 0));
        inHeader_ = false;
        AdifRawRecord record;
        if (TakeRecord(record))
            firstRecord_ = std::move(record);
    } else if (mark == Mark::EndOfReport) {
        inHeader_ = false;
        // Fields without a CALL before LoTW's end mark are a header's: no contact is lost.
        if (!pendingHasCall_) {
            header_.fields = DecodedPending();
            ClearPending();
        }
        EndOfReport();
    } else if (mark == Mark::NextRecord) {
        if (inHeader_)
            Report(AdifProblem::Kind::NoEndOfHeader, std::max<qint64>(pendingOffset_, 0));
        inHeader_ = false;
        CutAtNextRecord();
    } else {
        inHeader_ = false;
        DropUnfinishedRecord();
    }
    if (!decoder_.Decided() && !AdifTextDecoder::IsAscii(preamble_)) {
        if (DeclaresUtf8(header_.fields))
            decoder_.Decide(TextCodec::Form::Utf8);
        else
            decoder_.DecideFrom(preamble_, true);
    }
    header_.text = decoder_.Decode(preamble_);
    preamble_.clear();
}

bool AdifReader::Next(AdifRecord& record) {
    if (!NextRaw(raw_))
        return false;
    raw_.Decode(record, names_);
    return true;
}

bool AdifReader::NextRaw(AdifRawRecord& record) {
    if (!input_)
        return false;
    if (firstRecord_) {
        record = std::move(*firstRecord_);
        firstRecord_.reset();
        return true;
    }
    for (;;) {
        switch (ReadItems()) {
        case Mark::EndOfRecord:
            partBegins_ = false;
            if (PendingIsRestNoDateOrTime())
                DropUnfinishedRecord(AdifProblem::Kind::RestNoDateOrTime);
            else if (TakeRecord(record))
                return true;
            break;
        case Mark::NextRecord:
            partBegins_ = false;
            CutAtNextRecord();
            break;
        case Mark::EndOfHeader:
            if (partBegins_) {
                // The header of a report joined to the one before: it tells
                // of that report, and is no contact.
                partBegins_ = false;
                ClearPending();
            } else if (pendingHasCall_) {
                // A file joined to a record that lost its <EOR>: the header
                // of the second file ends that record.
                DropUnfinishedRecord(AdifProblem::Kind::CutByNextRecord);
            } else {
                // Fields without a CALL before it are that header's.
                Report(AdifProblem::Kind::StrayEndOfHeader, markOffset_);
                ClearPending();
            }
            break;
        case Mark::EndOfReport:
            if (!EndOfReport())
                return false;
            break;
        case Mark::EndOfData:
            DropUnfinishedRecord();
            EndOfData();
            return false;
        }
    }
}

bool AdifReader::EndOfReport() {
    // Fields without a CALL after a report's end belong to the next report's header.
    if (partBegins_ && !pendingHasCall_)
        ClearPending();
    else
        DropUnfinishedRecord(AdifProblem::Kind::ReportEndInRecord);
    partBegins_ = !endAtReportMark_;
    if (!partBegins_)
        EndOfData();
    return partBegins_;
}

void AdifReader::EndOfData() {
    bytesDone_ = input_->Offset();
    totalDone_ = input_->Total();
    input_.reset();
}

void AdifReader::End() {
    input_.reset();
    firstRecord_.reset();
    ClearPending();
    inHeader_ = false;
    capturePreamble_ = false;
    partBegins_ = false;
}

void AdifReader::ClearPending() {
    pending_.Clear();
    pendingOffset_ = -1;
    pendingTooLarge_ = false;
    pendingHasCall_ = false;
    pendingNames_.Clear();
    nextStart_ = -1;
    nextStartOffset_ = -1;
    restOf_ = 0;
}

// Once the record holds its CALL, the first field whose name it already
// holds is where the next record begins, should a second CALL follow.
void AdifReader::NoteName(QByteArrayView name, qint64 tagOffset) {
    if (nextStart_ >= 0)
        return;
    const quint64 hash = AdifNameMask::Hash(name);
    if (pendingHasCall_ && pendingNames_.MayHold(hash) && pending_.Holds(name)) {
        nextStart_ = pending_.FieldCount();
        nextStartOffset_ = tagOffset;
        return;
    }
    pendingNames_.Add(hash);
}

// A second CALL: the fields from the noted start on open the next record,
// which reads on from there; the ones before it are the record that lost
// its <EOR>. Without a noted start the next record opens at that CALL.
void AdifReader::CutAtNextRecord() {
    AdifRawRecord rest;
    const qint64 restOffset = nextStart_ >= 0 ? nextStartOffset_ : -1;
    if (nextStart_ >= 0)
        pending_.MoveFieldsFrom(nextStart_, rest);
    const qint64 cut = DropUnfinishedRecord(AdifProblem::Kind::CutByNextRecord);
    std::swap(pending_, rest);
    pendingOffset_ = restOffset;
    for (qsizetype i = 0; i < pending_.FieldCount(); ++i)
        pendingNames_.Add(AdifNameMask::Hash(pending_.Name(i)));
    restOf_ = cut;
}

// What follows a cut is a contact of its own only with its date and time;
// a part without them belongs to the cut record and takes no number.
bool AdifReader::PendingIsRestNoDateOrTime() const {
    return restOf_ > 0 && !pendingTooLarge_ &&
           !(pending_.Holds(QByteArrayView("QSO_DATE")) && pending_.Holds(QByteArrayView("TIME_ON")));
}

// The data, a report or the next record began inside a record: it is
// reported with its fields and never handed on, and keeps its number, so the
// records after it are counted as the file holds them.
qint64 AdifReader::DropUnfinishedRecord(AdifProblem::Kind kind) {
    qint64 number = 0;
    if (pending_.FieldCount() > 0 || pendingTooLarge_) {
        AdifProblem problem;
        if (PendingIsRestNoDateOrTime()) {
            problem.kind = AdifProblem::Kind::RestNoDateOrTime;
            number = restOf_;
        } else {
            problem.kind = kind;
            number = recordNumber_++;
        }
        problem.record = number;
        problem.offset = pendingOffset_;
        problem.fields = DecodedPending();
        emit ProblemFound(problem);
    }
    ClearPending();
    return number;
}

qint64 AdifReader::BytesRead() const {
    return input_ ? input_->Offset() : bytesDone_;
}

qint64 AdifReader::TotalBytes() const {
    return input_ ? input_->Total() : totalDone_;
}

AdifReader::Mark AdifReader::ReadItems() {
    while (SkipToTag()) {
        const qint64 tagOffset = input_->Offset();
        input_->Ensure(AdifTag::MaxSize);
        const AdifTag tag = AdifTag::Read(input_->Ahead());
        const bool mark = tag.kind == AdifTag::Kind::EndOfRecord || tag.kind == AdifTag::Kind::EndOfHeader ||
                          tag.kind == AdifTag::Kind::EndOfReport;
        if (!mark && pendingOffset_ < 0)
            pendingOffset_ = tagOffset;
        if (IsFieldTag(tag)) {
            if (!IsCall(tag.name)) {
                NoteName(tag.name, tagOffset);
            } else if (pendingHasCall_) {
                // Left unread: it belongs to the next record, which begins at or before it.
                return Mark::NextRecord;
            } else {
                pendingHasCall_ = true;
            }
        }
        switch (tag.kind) {
        case AdifTag::Kind::Broken:
            Report(AdifProblem::Kind::BrokenTag, tagOffset);
            input_->Advance(1);
            continue;
        case AdifTag::Kind::EndOfRecord:
        case AdifTag::Kind::EndOfHeader:
            markOffset_ = tagOffset;
            input_->Advance(tag.size);
            return tag.kind == AdifTag::Kind::EndOfRecord ? Mark::EndOfRecord : Mark::EndOfHeader;
        case AdifTag::Kind::EndOfReport:
            markOffset_ = tagOffset;
            input_->Advance(tag.size);
            return Mark::EndOfReport;
        case AdifTag::Kind::NoName:
            Report(AdifProblem::Kind::NoName, tagOffset);
            input_->Advance(tag.size);
            continue;
        case AdifTag::Kind::NoLength:
        case AdifTag::Kind::BadLength:
            Report(tag.kind == AdifTag::Kind::NoLength ? AdifProblem::Kind::NoLength
                                                       : AdifProblem::Kind::BadLength,
                   tagOffset, tag.name);
            if (keepUncounted_) {
                const TagText text(tag);
                input_->Advance(tag.size);
                ReadUncountedValue(text.Name());
            } else {
                input_->Advance(tag.size);
            }
            continue;
        case AdifTag::Kind::Field: {
            const TagText text(tag);
            input_->Advance(tag.size);
            ReadValue(text.Name(), text.Type(), tag.length);
            continue;
        }
        }
    }
    return Mark::EndOfData;
}

// Moves the cursor to the next "<"; false when the data ends first. Text
// before the file's first tag is the header's free text.
bool AdifReader::SkipToTag() {
    while (input_->Ensure(1) > 0) {
        const QByteArrayView ahead = input_->Ahead();
        const qsizetype open = ahead.indexOf('<');
        const qsizetype skipped = open < 0 ? ahead.size() : open;
        if (capturePreamble_) {
            const qsizetype room = std::max<qsizetype>(0, HeaderTextCap - preamble_.size());
            preamble_.append(ahead.first(std::min(skipped, room)));
            if (skipped > room && !preambleTooLong_) {
                preambleTooLong_ = true;
                Report(AdifProblem::Kind::HeaderTextTooLong, input_->Offset() + room);
            }
        }
        input_->Advance(skipped);
        if (open >= 0) {
            if (capturePreamble_) {
                capturePreamble_ = false;
                inHeader_ = !preamble_.trimmed().isEmpty();
            }
            return true;
        }
    }
    return false;
}

void AdifReader::ReadValue(QByteArrayView name, QByteArrayView type, qint64 length) {
    if (length > FieldCap) {
        ReadOverlongValue(name, type, length);
        return;
    }
    const qint64 valueOffset = input_->Offset();
    qsizetype available = input_->Ensure(length + kLookahead);
    // Up to the declared length counts: when those bytes are ASCII, byte and
    // character counts agree.
    const bool ascii =
        AdifTextDecoder::IsAscii(input_->Ahead().first(std::min<qsizetype>(available, length)));
    if (!ascii && !decoder_.Decided()) {
        DecideEncoding();
        available = input_->Ahead().size();
    }
    QByteArrayView ahead = input_->Ahead();
    bool dataEnds = input_->AtEnd();
    const bool utf8 = decoder_.IsUtf8() && !ascii;

    // The usual case: the byte count ends on a character and a tag follows.
    qsizetype end = length <= available ? qsizetype(length) : -1;
    if (end >= 0 && OnBoundary(ahead, end, utf8) && TagFollows(ahead, end, dataEnds)) {
        AddField(name, type, ahead.first(end));
        input_->Advance(end);
        return;
    }

    qsizetype characterEnd = end;
    if (utf8) {
        available = input_->Ensure(4 * length + kLookahead);
        ahead = input_->Ahead();
        dataEnds = input_->AtEnd();
        end = length <= available ? qsizetype(length) : -1;
        characterEnd = CharacterEnd(ahead, length);
    }
    const ValueEnd found = FindValueEnd(ahead, end, characterEnd, utf8, dataEnds);
    if (found.problem) {
        const bool after = found.problem == AdifProblem::Kind::TextAfterValue;
        Report(*found.problem, after ? valueOffset + found.end : valueOffset, name);
    }
    const QByteArrayView bytes = ahead.first(found.end);
    AddField(name, type, found.cut ? WithoutTrailingBlanks(bytes) : bytes);
    input_->Advance(found.end);
}

// A field without a usable length keeps the text up to the next tag, as
// loggers that ignore lengths read it; none within the cap keeps nothing.
void AdifReader::ReadUncountedValue(QByteArrayView name) {
    input_->Ensure(FieldCap + kLookahead);
    QByteArrayView ahead = input_->Ahead();
    const qsizetype nextTag = NextTag(ahead, 0, std::min(ahead.size(), FieldCap + 1));
    if (nextTag < 0)
        return;
    if (!decoder_.Decided() && !AdifTextDecoder::IsAscii(ahead.first(nextTag)))
        DecideEncoding();
    ahead = input_->Ahead();
    QByteArrayView bytes = WithoutTrailingBlanks(ahead.first(nextTag));
    while (!bytes.isEmpty() && AdifTag::IsBlank(bytes.front()))
        bytes = bytes.sliced(1);
    if (!bytes.isEmpty())
        AddField(name, {}, bytes);
    input_->Advance(nextTag);
}

// A length beyond the cap is believed only when no tag turns up within the
// cap; then the value is stepped over in blocks without being kept.
void AdifReader::ReadOverlongValue(QByteArrayView name, QByteArrayView type, qint64 length) {
    const qint64 valueOffset = input_->Offset();
    input_->Ensure(FieldCap + kLookahead);
    const QByteArrayView ahead = input_->Ahead();
    const qsizetype nextTag = NextTag(ahead, 0, std::min(ahead.size(), FieldCap + 1));
    if (nextTag >= 0) {
        Report(AdifProblem::Kind::LengthRunsIntoTag, valueOffset, name);
        if (!decoder_.Decided() && !AdifTextDecoder::IsAscii(ahead.first(nextTag)))
            DecideEncoding();
        const QByteArrayView bytes = input_->Ahead().first(nextTag);
        AddField(name, type, WithoutTrailingBlanks(bytes));
        input_->Advance(nextTag);
        return;
    }
    Report(AdifProblem::Kind::FieldTooLong, valueOffset, name);
    for (qint64 left = length; left > 0;) {
        const qsizetype available = input_->Ensure(std::min<qint64>(left, AdifInputBuffer::BlockSize));
        if (available == 0)
            break;
        const qsizetype step = std::min<qint64>(left, available);
        input_->Advance(step);
        left -= step;
    }
}

void AdifReader::AddField(QByteArrayView name, QByteArrayView type, QByteArrayView bytes) {
    if (pendingTooLarge_)
        return;
    if (pending_.FieldCount() >= RecordFieldCap || pending_.ValueBytes() + bytes.size() > RecordByteCap) {
        pendingTooLarge_ = true;
        pending_.Clear();
        nextStart_ = -1;
        Report(AdifProblem::Kind::RecordTooLarge, pendingOffset_);
        return;
    }
    pending_.Add(name, type, bytes);
    if (decoder_.Guessed(bytes))
        Report(decoder_.IsUtf8() ? AdifProblem::Kind::NotUtf8 : AdifProblem::Kind::Utf8InCodePage,
               input_->Offset(), name);
}

bool AdifReader::TakeRecord(AdifRawRecord& record) {
    const bool tooLarge = pendingTooLarge_;
    const bool empty = pending_.FieldCount() == 0;
    std::swap(record, pending_);
    record.number = recordNumber_;
    record.offset = pendingOffset_;
    record.form = decoder_.Form();
    ClearPending();
    if (empty && !tooLarge)
        return false;
    ++recordNumber_;
    return !tooLarge;
}

// The fields read so far, as text.
QList<AdifField> AdifReader::DecodedPending() {
    AdifRecord record;
    pending_.form = decoder_.Form();
    pending_.Decode(record, names_);
    return record.fields;
}

void AdifReader::DecideEncoding() {
    if (DeclaresUtf8(header_.fields) || (inHeader_ && DeclaresUtf8(DecodedPending()))) {
        decoder_.Decide(TextCodec::Form::Utf8);
        return;
    }
    const qsizetype available = input_->Ensure(kSniffSize);
    decoder_.DecideFrom(input_->Ahead().first(std::min(available, kSniffSize)),
                        input_->AtEnd() && available <= kSniffSize);
}

void AdifReader::Report(AdifProblem::Kind kind, qint64 offset, QByteArrayView field) {
    AdifProblem problem;
    problem.kind = kind;
    problem.record = inHeader_ ? 0 : recordNumber_;
    problem.offset = offset;
    problem.field = QString::fromLatin1(field);
    emit ProblemFound(problem);
}
