#pragma once

#include "core/adif/AdifField.h"

#include <QList>
#include <QString>

// Something an ADIF file holds that does not follow the format. The reader
// reports it and goes on; the caller lists it for the operator.
struct AdifProblem {
    enum class Kind {
        BrokenTag,         // a "<" that opens no tag
        NoName,            // a field tag without a name
        NoLength,          // a field tag without a length, such as <CALL>
        BadLength,         // a length that is not a number
        LengthRunsIntoTag, // the declared length would swallow the next tag
        TextAfterValue,    // text glued to a value that neither count explains
        FieldTooLong,      // a value beyond the field cap
        RecordTooLarge,    // a record beyond the field count or size cap
        NotUtf8,           // a value of a UTF-8 file that is not UTF-8
        Utf8InCodePage,    // a value of a code-page file that is valid UTF-8
        NoEndOfRecord,     // the data ends inside a record
        ReportEndInRecord, // LoTW's end mark <APP_LoTW_EOF> inside a record
        CutByNextRecord,   // a second CALL or an <EOH> inside a record: the next one begins there
        RestNoDateOrTime,  // the part after such a break lacks QSO_DATE or TIME_ON
        NoEndOfHeader,     // header text followed by a record without <EOH>
        StrayEndOfHeader,  // <EOH> after the first record, with no contact before it
        HeaderTextTooLong, // header text beyond what is kept
    };

    Kind kind = Kind::BrokenTag;
    qint64 record = 0; // 0 for the header, else the record's number
    qint64 offset = 0; // bytes from the start of the data
    QString field;     // the field concerned, when there is one
    // The fields of a record left out, as read, so that the operator can
    // tell which contact it was; none for a record beyond the size cap.
    QList<AdifField> fields;

    // The problem as one line for the operator, with its place in the file.
    QString Text() const;
};
