#pragma once

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <optional>

class QIODevice;
class QsoRowView;
struct QsoRecord;

// Which fields a record carries. The full form has every field of the log;
// the upload and short forms only the contact itself (call, date, time,
// frequency, band, mode, reports, QSL message, propagation). The upload form
// also writes "BPSK" modes as "PSK", the name on-line logs know. The full and
// short forms write a submode as ADIF 3 does, SUBMODE after its MODE.
enum class AdifRecordForm { Full, Upload, Short };

struct AdifRecordStyle {
    AdifRecordForm Form = AdifRecordForm::Full;
    // The own call of the log, opening every record as OPERATOR (also when
    // blank); no OPERATOR item without it.
    std::optional<QString> Operator;
    // ADIF names of modes named otherwise in the log, keyed by the log's name
    // in upper case ("PSK31" -> "PSK31", "SSTV-M1" -> "SSTV"). A mode without an
    // entry, or with a blank one, is written as the log has it.
    QHash<QString, QString> AdifModes;
};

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

    // The form of the records from now on; the full form without OPERATOR until set.
    void SetStyle(AdifRecordStyle style);

    // The header: the text lines, then each field on a line of its own, then
    // "<EOH>". Without lines the program's name comes first, since a file that
    // starts with "<" has no header for ADIF readers.
    bool Start(const QStringList& lines, const QList<Field>& fields = {});
    // The contact as one line ending in "<EOR>", its fields in the order of the
    // log's columns. Blank values give no field; a contact with no field at
    // all gives no record.
    bool Record(const QsoRecord& qso);
    // The same from a stored row, its texts taken as the log holds them.
    bool Record(const QsoRowView& row);
    // Records another writer of the same style and encoding made, `count` of
    // them, written as they are after the ones held.
    bool Append(QByteArrayView records, int count);
    // Writes the records still held. The device is left open.
    bool End();

    int RecordCount() const { return records_; }
    // Why the last call returned false.
    QString ErrorString() const { return error_; }

private:
    // Values go through as UTF-8 until they are written in the file's encoding.
    template <typename Row> bool WriteRecord(const Row& row);
    void AddField(QLatin1StringView name, QByteArrayView value);
    // A field written even when its value is blank; the value comes trimmed.
    void AddItem(QLatin1StringView name, QByteArrayView value);
    void AppendValueBytes(QStringView value);
    // Text read from outside as valid UTF-8: broken sequences become U+FFFD.
    QByteArrayView Valid(QByteArrayView text);
    // The text with every `from` byte replaced by `to`, or removed when `to` is 0.
    QByteArrayView Replaced(QByteArrayView text, std::initializer_list<char> from, char to);
    // The frequency in MHz ("14.074") and the ADIF band ("20m") of a
    // frequency text; each empty when the text names none.
    struct FrequencyTexts {
        QByteArray Mhz;
        QByteArray Band;
    };
    const FrequencyTexts& TextsOf(QByteArrayView frequency);
    // The band of the QSO's frequency, or of its band number when the
    // frequency is missing.
    QByteArrayView Band(QByteArrayView frequency, double digiBand);
    // MODE and SUBMODE of the log's mode text; no submode for most modes.
    struct ModeTexts {
        QByteArray Mode;
        QByteArray Submode;
        QByteArray Logged;
    };
    const ModeTexts& Mode(QByteArrayView mode);
    bool WriteHeld();

    QIODevice& device_;
    TextCodec::Form encoding_;
    AdifRecordStyle style_;
    QStringEncoder utf8_{QStringEncoder::Utf8};
    // One converter for the whole file, since building one is costly.
    std::optional<QStringEncoder> codePage_;
    QByteArray held_;      // records not yet written
    QByteArray value_;     // the value being added, encoded
    QByteArray valid_;     // a text mended by Valid
    QByteArray replaced_;  // a text changed by Replaced
    QByteArray operator_;  // the own call, UTF-8
    QByteArray frequency_; // the frequency of the record being written
    QHash<QByteArray, FrequencyTexts> frequencies_;
    QHash<QByteArray, ModeTexts> modes_; // the log's mode text -> the written ones
    int records_ = 0;
    int fields_ = 0; // contact fields written, OPERATOR and flags of absence not counted
    QString error_;
};
