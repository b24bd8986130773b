#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text files shared with programs from Windows may be in the Windows code page of
// their language rather than UTF-8. Files are read as UTF-8 when they are valid
// UTF-8, else as CP1251 (Latin-1 where no CP1251 converter exists), and written
// back in the form they were read in.
namespace TextCodec {

enum class Form {
    Utf8,        // valid UTF-8 (plain ASCII included)
    Utf8WithBom, // valid UTF-8 that starts with a byte-order mark
    CodePage,    // the legacy 8-bit code page
};

struct Decoded {
    QString text;
    Form form = Form::Utf8;
};

Decoded Decode(const QByteArray& bytes);

// Bytes read in the code page whatever they hold, for readers that have
// already decided a file's form.
QString DecodeCodePage(QByteArrayView bytes);

// Encodes in the given form. Text the code page cannot hold is written as UTF-8,
// so nothing is ever replaced by '?'.
QByteArray Encode(const QString& text, Form form);

// The code page where the text fits it, else UTF-8 behind a byte-order mark, so
// a reader that takes BOM-less files as the code page still reads it right.
QByteArray EncodeWindowsText(const QString& text);

} // namespace TextCodec
