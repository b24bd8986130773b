#pragma once

#include <QByteArrayView>

// One tag of an ADIF file read from its bytes: a field's data specifier
// "<NAME:LENGTH>" or "<NAME:LENGTH:TYPE>", or the marks <EOR> and <EOH>, in
// any letter case.
struct AdifTag {
    enum class Kind {
        Broken,      // no closing ">" before the next "<" or within MaxSize, or a bad name
        Field,       // a data specifier with its length
        EndOfRecord, // <EOR>
        EndOfHeader, // <EOH>
        EndOfReport, // <APP_LoTW_EOF>: LoTW's mark after a report's last record
        NoName,      // <:5>
        NoLength,    // <CALL> or <CALL:>
        BadLength,   // <CALL:x>
    };

    // Longer tags are not tags: field names are short.
    static constexpr qsizetype MaxSize = 256;

    Kind kind = Kind::Broken;
    qsizetype size = 1;  // bytes from "<" to ">", both included; 1 for a broken tag
    QByteArrayView name; // without blanks around it
    QByteArrayView type; // the data type indicator, empty when absent
    qint64 length = 0;   // the declared length; saturates for absurd numbers

    // The tag at the start of bytes, which begin with "<".
    static AdifTag Read(QByteArrayView bytes);

    // The blanks that may stand around tags and between fields.
    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    }

    // A field with a length or an end mark: what may follow a value.
    bool IsWellFormed() const {
        return kind == Kind::Field || kind == Kind::EndOfRecord || kind == Kind::EndOfHeader ||
               kind == Kind::EndOfReport;
    }
};
