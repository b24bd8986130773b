/*
 * Cuts an EN.dat line into fields and checks that it is an entity record; the fields are views
 * into the caller's line, which must outlive them.
 */
#include "lookup/callbook/UlsEnLine.h"

#include <QStringDecoder>

namespace UlsEnLine {

namespace {

bool IsCallSign(QByteArrayView call) {
    if (call.isEmpty() || call.size() > MaxCallLength)
        return false;
    for (char c : call) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '/')
            return false;
    }
    return true;
}

} // namespace

bool Split(QByteArrayView line, Fields& fields) {
    if (line.endsWith('\r'))
        line.chop(1);
    qsizetype start = 0;
    int field = 0;
    // Stops after 27 fields, so later ones are ignored. A line with fewer than 26 bars ends early,
    // and the fields beyond keep their former content.
    while (field < FieldCount) {
        const qsizetype bar = line.indexOf('|', start);
        if (bar < 0) {
            fields[field++] = line.sliced(start);
            break;
        }
        fields[field++] = line.sliced(start, bar - start);
        start = bar + 1;
    }
    return field == FieldCount && fields[RecordType] == "EN" && IsCallSign(fields[CallSign]);
}

quint64 SystemIdOf(const Fields& fields) {
    bool ok = false;
    const quint64 id = fields[SystemId].toULongLong(&ok);
    return ok ? id : 0;
}

QString Text(QByteArrayView field) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(field);
    // Decoded afresh from the bytes, since the failed UTF-8 text holds replacement characters.
    if (utf8.hasError())
        text = QString::fromLatin1(field);
    return text.trimmed();
}

} // namespace UlsEnLine
