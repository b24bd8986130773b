#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <utility>

class QLocale;

// A one-byte Windows code page chosen by name ("windows-1252"), for files
// whose code page the reader is told; a name without a converter reads as
// the default code page of TextCodec.
class CodePage {
public:
    explicit CodePage(const QByteArray& name);
    const QByteArray& Name() const { return name_; }
    QString Decode(QByteArrayView bytes) const;

    // The code page TextCodec reads when it is told none.
    static QByteArray DefaultName();
    // The Windows code page of the locale's language: windows-1251 for
    // Russian, windows-1250 for Polish, windows-1252 for the languages of
    // Western Europe.
    static QByteArray LocaleName(const QLocale& locale);
    // The code pages an operator may choose for a file, with what they hold.
    static QList<std::pair<QByteArray, QString>> Choosable();

private:
    QByteArray name_;
    std::array<char16_t, 256> table_{};
};
