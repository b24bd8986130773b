/*
 * Turns a problem into one line of text: the kind picks a template, the field's name fills it
 * where there is a place for one, and the position goes in front. Nothing is kept or logged here,
 * and the fields of a record left out are not part of the line.
 */
#include "core/adif/AdifProblem.h"

namespace {

// The template for a kind, with %1 where the field's name belongs; Text looks for that mark, so a
// kind concerning no single field simply goes without it. The switch has no default, which lets a
// compiler warn when a new kind is given no text.
QString Message(AdifProblem::Kind kind) {
    using Kind = AdifProblem::Kind;
    switch (kind) {
    case Kind::BrokenTag:
        return QStringLiteral("A \"<\" that opens no tag; skipped");
    case Kind::NoName:
        return QStringLiteral("A field without a name; skipped");
    case Kind::NoLength:
        return QStringLiteral("Field %1 has no length; skipped");
    case Kind::BadLength:
        return QStringLiteral("Field %1 has a length that is not a number; skipped");
    case Kind::LengthRunsIntoTag:
        return QStringLiteral("The length of field %1 runs into the next tag; its value ends there");
    case Kind::TextAfterValue:
        return QStringLiteral("Text right after field %1 does not fit its length; ignored");
    case Kind::FieldTooLong:
        // The limits named in these messages are literal text, so a change of a cap needs the
        // wording changed with it.
        return QStringLiteral("Field %1 is longer than 1 MB; skipped");
    case Kind::RecordTooLarge:
        return QStringLiteral("The record is larger than 16 MB or holds more than 10000 fields; skipped");
    case Kind::NotUtf8:
        return QStringLiteral("Field %1 is not valid UTF-8; read in the Windows code page");
    case Kind::Utf8InCodePage:
        return QStringLiteral("Field %1 is valid UTF-8 in a file of the Windows code page; read as UTF-8");
    case Kind::NoEndOfRecord:
        return QStringLiteral("The file ends before the record's <EOR>; the record is not read");
    case Kind::ReportEndInRecord:
        return QStringLiteral("The LoTW report ends before the record's <EOR>; the record is not read");
    case Kind::CutByNextRecord:
        return QStringLiteral("The next record begins before this record's <EOR>; the record is not read");
    case Kind::RestNoDateOrTime:
        return QStringLiteral(
            "The part after this record's break has no QSO_DATE or TIME_ON; it is not read");
    case Kind::NoEndOfHeader:
        return QStringLiteral("The header has no <EOH>; its fields are read as the first record");
    case Kind::StrayEndOfHeader:
        return QStringLiteral("<EOH> after the first record; any fields before it are taken as another "
                              "header's, not a contact's");
    case Kind::HeaderTextTooLong:
        return QStringLiteral("Header text beyond 64 KB is not kept");
    }
    // Reached only by a value outside the enumeration; the line then shows just the place.
    return {};
}

} // namespace

QString AdifProblem::Text() const {
    QString message = Message(kind);
    // QString::arg warns at run time when the string has no place marker, hence the check.
    if (message.contains(QLatin1String("%1")))
        message = message.arg(field);
    // The place is filled in on its own and joined afterwards, so a "%1" inside a field's name is
    // not taken for a marker. Record 3 at byte 1200 gives "Record 3, byte 1200: Field CALL has no
    // length; skipped".
    const QString place = record > 0 ? QStringLiteral("Record %1, byte %2: ").arg(record).arg(offset)
                                     : QStringLiteral("Header, byte %1: ").arg(offset);
    return place + message;
}
