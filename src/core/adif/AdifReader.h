#pragma once

#include "core/adif/AdifHeader.h"
#include "core/adif/AdifNameMask.h"
#include "core/adif/AdifProblem.h"
#include "core/adif/AdifRawRecord.h"
#include "core/adif/AdifRecord.h"
#include "core/adif/AdifTextDecoder.h"

#include <QByteArray>
#include <QObject>

#include <memory>
#include <optional>

class AdifInputBuffer;
class QIODevice;

// Reads an ADIF file (.adi) record by record from a device, block by block,
// so a log of any size takes little memory: Start reads the header, Next
// hands on one complete record at a time, End lets the device go.
//
// Lengths are taken in bytes of the file's text form, as this program writes
// them; when a byte count splits a character or no tag follows it, the same
// number counted in characters is tried, as some loggers write it. What
// breaks the format is reported through ProblemFound and skipped; reading
// goes on. A record is handed on only once its <EOR> has been read.
//
// Every contact has one CALL: a second CALL, or an <EOH>, inside a record
// means the record lost its <EOR>. The next record begins at the first field
// after the CALL whose name the record already holds (its own QSO_DATE,
// OPERATOR or CALL), whatever order a writer puts its fields in; the cut
// record is reported with its fields and dropped, so no record ever mixes
// the fields of two. What follows a cut is a record only with its QSO_DATE
// and TIME_ON. A record that repeats a field and has its <EOR> reads whole.
class AdifReader : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype FieldCap = 1 << 20;
    static constexpr qsizetype RecordByteCap = 16 << 20;
    static constexpr int RecordFieldCap = 10000;
    static constexpr qsizetype HeaderTextCap = 1 << 16;

    explicit AdifReader(QObject* parent = nullptr);
    ~AdifReader() override;

    // Reads from the device's current position up to the header's end (or
    // the first record of a file without header). The device stays open and
    // owned by the caller until End.
    void Start(QIODevice& device);
    // The next complete record; false once the data ends. A record that the
    // data cuts short is reported and never handed on.
    bool Next(AdifRecord& record);
    // The same with the values still bytes, for a caller that decodes them
    // on threads of its own (AdifRawRecord::Decode); problems are reported
    // exactly as by Next.
    bool NextRaw(AdifRawRecord& record);
    void End();

    // Fields without a usable length (<MODE>CW, <MODE:x>CW) are dropped, as
    // the format says; texts that outside programs hand over keep their value
    // up to the next tag instead.
    void SetKeepUncountedValues(bool keep) { keepUncounted_ = keep; }
    // LoTW closes each report with <APP_LoTW_EOF>. Read as a LoTW report, the
    // data ends at that mark; otherwise the mark closes only one part of the
    // file, and what follows is read on: more records, or another report
    // whose header, up to its <EOH>, is no record.
    void SetEndAtReportMark(bool end) { endAtReportMark_ = end; }

    const AdifHeader& Header() const { return header_; }
    // UTF-8 (with or without byte-order mark) or the Windows code page; a
    // file that is plain ASCII counts as UTF-8.
    TextCodec::Form Encoding() const { return decoder_.Form(); }
    // Bytes taken from the start of the data, of TotalBytes; after the end
    // both give the data's size.
    qint64 BytesRead() const;
    qint64 TotalBytes() const;

signals:
    // After each block read from the device.
    void Progress(qint64 bytesRead, qint64 totalBytes);
    void ProblemFound(const AdifProblem& problem);

private:
    // NextRecord: a CALL tag in a record that holds one, left unread for the next record.
    enum class Mark { EndOfRecord, EndOfHeader, EndOfReport, NextRecord, EndOfData };

    Mark ReadItems();
    bool SkipToTag();
    void ReadValue(QByteArrayView name, QByteArrayView type, qint64 length);
    void ReadUncountedValue(QByteArrayView name);
    void ReadOverlongValue(QByteArrayView name, QByteArrayView type, qint64 length);
    void AddField(QByteArrayView name, QByteArrayView type, QByteArrayView bytes);
    bool TakeRecord(AdifRawRecord& record);
    QList<AdifField> DecodedPending();
    void ClearPending();
    void NoteName(QByteArrayView name, qint64 tagOffset);
    void CutAtNextRecord();
    bool PendingIsRestNoDateOrTime() const;
    // Returns the number the record was named with, 0 when there was none.
    qint64 DropUnfinishedRecord(AdifProblem::Kind kind = AdifProblem::Kind::NoEndOfRecord);
    // Past a report's end mark: the data ends there (false), or a new part begins (true).
    bool EndOfReport();
    void EndOfData();
    void FinishHeader(Mark mark);
    void DecideEncoding();
    void Report(AdifProblem::Kind kind, qint64 offset, QByteArrayView field = {});

    std::unique_ptr<AdifInputBuffer> input_;
    AdifTextDecoder decoder_;
    AdifHeader header_;
    std::optional<AdifRawRecord> firstRecord_;
    AdifRawRecord pending_;
    AdifRawRecord raw_; // what Next decodes
    qint64 pendingOffset_ = -1;
    bool pendingTooLarge_ = false;
    bool pendingHasCall_ = false;
    AdifNameMask pendingNames_;
    // The first field after the CALL whose name the record already holds:
    // where the next record begins should another CALL follow.
    qsizetype nextStart_ = -1;
    qint64 nextStartOffset_ = -1;
    // The number of the record cut where the pending one begins, else 0.
    qint64 restOf_ = 0;
    qint64 recordNumber_ = 1;
    qint64 markOffset_ = 0;
    qint64 bytesDone_ = 0;
    qint64 totalDone_ = 0;
    bool inHeader_ = false;
    bool keepUncounted_ = false;
    bool endAtReportMark_ = false;
    bool partBegins_ = false; // after a report's end mark, before the next record
    bool capturePreamble_ = false;
    bool preambleTooLong_ = false;
    QByteArray preamble_;
    AdifNameCache names_;
};
