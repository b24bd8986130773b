#pragma once

#include "platform/CodePage.h"
#include "platform/TextCodec.h"

#include <QByteArrayView>
#include <QString>

// The text form of an ADIF file: UTF-8 when the file is valid UTF-8 or says
// so, else the Windows code page. Files are mostly ASCII, so the form is
// decided only when the first other byte turns up.
class AdifTextDecoder {
public:
    bool Decided() const { return decided_; }
    // UTF-8 until decided otherwise: ASCII reads the same in both forms.
    TextCodec::Form Form() const { return form_; }
    bool IsUtf8() const { return form_ != TextCodec::Form::CodePage; }

    void Decide(TextCodec::Form form);
    // The code page of text that is not UTF-8; unset, the default one.
    void SetCodePage(const CodePage* codePage) { codePage_ = codePage; }
    // Decides from a stretch of the file: the code page when it holds bytes
    // that are not UTF-8; a sequence cut by the stretch's end counts only
    // when the data ends there.
    void DecideFrom(QByteArrayView bytes, bool dataEnds);

    // The bytes as text. Each value is read by what it holds: valid UTF-8 as
    // UTF-8, anything else in the code page, so a file that mixes both (a
    // log merged from two programs) loses no letter. The file's form only
    // says which of the two is the rule and which a guess.
    QString Decode(QByteArrayView bytes) const;
    // Whether Decode reads these bytes otherwise than the file's form says:
    // a value of a UTF-8 file that is not UTF-8, a UTF-8 value of a
    // code-page file.
    bool Guessed(QByteArrayView bytes) const {
        return !IsAscii(bytes) && IsUtf8() != (ValidUtf8Prefix(bytes) == bytes.size());
    }

    static bool IsAscii(QByteArrayView bytes);
    // The length of the valid UTF-8 prefix; bytes.size() for valid text.
    static qsizetype ValidUtf8Prefix(QByteArrayView bytes);

private:
    bool decided_ = false;
    const CodePage* codePage_ = nullptr;
    TextCodec::Form form_ = TextCodec::Form::Utf8;
};
