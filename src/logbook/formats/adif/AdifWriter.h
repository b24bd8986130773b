#pragma once

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QStringView>

class QIODevice;
struct QsoRecord;

// ADIF written to a device as it is produced: Start writes the header, Record
// one contact per line, End hands over what is still held. Every field
// declares its length in bytes of the file's encoding ("<QTH:12>Москва" in
// UTF-8), as LoTW, QRZ.com and WSJT-X count them. Only a block of records is
// held at a time, so a log of any length takes little memory.
class AdifWriter {
public:
    struct Field {
        QString Name;
        QString Value;
    };

    // The device must be open for writing; the writer never closes it.
    explicit AdifWriter(QIODevice& device, TextCodec::Form encoding = TextCodec::Form::Utf8);

    // The header: the text lines, then each field on a line of its own, then
    // "<EOH>". Without lines the program's name comes first, since a file that
    // starts with "<" has no header for ADIF readers.
    bool Start(const QStringList& lines, const QList<Field>& fields = {});
    // The contact as one line ending in "<EOR>". Blank values give no field; a
    // contact with no field at all gives no record.
    bool Record(const QsoRecord& qso);
    // Writes the records still held. The device is left open.
    bool End();

    int RecordCount() const { return records_; }
    // Why the last call returned false.
    QString ErrorString() const { return error_; }

private:
    void AddField(QLatin1StringView name, QStringView value);
    void AppendValueBytes(QStringView value);
    bool WriteHeld();

    QIODevice& device_;
    TextCodec::Form encoding_;
    QStringEncoder utf8_{QStringEncoder::Utf8};
    QByteArray held_;  // records not yet written
    QByteArray value_; // the value being added, encoded
    int records_ = 0;
    QString error_;
};
