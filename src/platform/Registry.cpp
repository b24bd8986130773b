/*
 * Keeps typed settings as text in one INI file: a write turns its value into text, a read parses
 * it back and gives the default or nullopt when the text does not fit. Reads go through Raw and
 * Document, which reloads the cached document once the file's size or time has changed. Writes go
 * through WriteRaw, which reloads, changes the document and saves it with Commit. Key paths and
 * names pass through SectionOf and NameOf both ways, so reader and writer meet at the same entry.
 */
#include "platform/Registry.h"

#include "platform/DataFolder.h"
#include "platform/PlatformLogging.h"

#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// Day 0 of the stored count; 1 January 2000 is day 36526.
const QDate kDayZero(1899, 12, 30);
const QLatin1String kBinaryPrefix("hex:");

// Characters the INI syntax cannot hold at the place given become %XX; '%' always
// does, so decoding is never ambiguous.
enum class Place { Section, Name, Value };

// The place decides what is special: "a=b" stays as it is in a value but becomes "a%3Db" as a
// name. Quotes count only at the ends of a value, so those inside a text stay readable.
bool MustEncode(const QString& text, qsizetype i, Place place) {
    const QChar c = text[i];
    if (c == '%' || c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    const bool edge = i == 0 || i == text.size() - 1;
    if (edge && c.isSpace())
        return true;
    switch (place) {
    case Place::Section:
        return c == '[' || c == ']';
    case Place::Name:
        return c == '=' || (i == 0 && (c == '[' || c == ';' || c == '@'));
    case Place::Value:
        return edge && (c == '"' || c == '\'');
    }
    return false;
}

QString Encode(const QString& text, Place place) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Codes from 0x80 up are written as they are, so two hex digits are enough: a tab (9)
        // becomes "%09".
        if (MustEncode(text, i, place) && text[i].unicode() < 0x80)
            out += QStringLiteral("%%1").arg(text[i].unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += text[i];
    }
    return out;
}

bool IsHex(QChar c) {
    return c.isDigit() || (c.toLower() >= 'a' && c.toLower() <= 'f');
}

QString Decode(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is plain text: "50%" stays "50%", and "50%25"
        // gives "50%" as well.
        if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
            out += QChar(text.mid(i + 1, 2).toUShort(nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "\Software\X\" and "Software\\X" name one key.
QString SectionOf(const QString& key) {
    // The backslash separates the parts and is not encoded itself. A key of backslashes alone
    // gives an empty section, which WriteRaw and DeleteKey refuse.
    const QStringList parts = key.split('\\', Qt::SkipEmptyParts);
    QStringList encoded;
    for (const QString& part : parts)
        encoded << Encode(part, Place::Section);
    return encoded.join('\\');
}

// The registry's default value has an empty name; "@" stands for it.
QString NameOf(const QString& name) {
    // A value really named "@" is written as "%40", so it cannot meet the default value.
    return name.isEmpty() ? QStringLiteral("@") : Encode(name, Place::Name);
}

} // namespace

Registry::Registry(QString filePath)
    : path_(filePath.isEmpty() ? DataFolder::ConfigPath() + QStringLiteral("registry.ini")
                               : std::move(filePath)) {}

const IniDocument& Registry::Document() const {
    const QFileInfo info(path_);
    // -1 stands for a missing file and is also where loadedSize_ starts, so an existing file, even
    // an empty one, is loaded on the first read.
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    if (size != loadedSize_ || stamp != loadedStamp_)
        Reload();
    return doc_;
}

void Registry::Reload() const {
    const QFileInfo info(path_);
    // Size and time are taken before the load: if the file changes while it is being loaded, the
    // next read finds them different and loads again.
    loadedSize_ = info.exists() ? info.size() : -1;
    loadedStamp_ = info.exists() ? info.lastModified() : QDateTime();
    doc_ = IniDocument::Load(path_);
}

std::optional<QString> Registry::Raw(const QString& key, const QString& name) const {
    return Document().Value(SectionOf(key), NameOf(name));
}

bool Registry::Commit() {
    QString error;
    const bool saved = doc_.Save(path_, {}, &error);
    if (!saved)
        qCWarning(lcPlatform).noquote() << error;
    // Noting the size and time of the file just saved spares the next read a reload.
    const QFileInfo info(path_);
    loadedSize_ = info.exists() ? info.size() : -1;
    loadedStamp_ = info.exists() ? info.lastModified() : QDateTime();
    return saved;
}

// The value is stored as given, so the caller encodes it. Only WriteString has to: numbers,
// "True"/"False" and hex hold nothing special.
bool Registry::WriteRaw(const QString& key, const QString& name, const QString& encodedValue) {
    const QString section = SectionOf(key);
    if (section.isEmpty())
        return false;
    Reload();
    doc_.SetValue(section, NameOf(name), encodedValue);
    return Commit();
}

QString Registry::ReadString(const QString& key, const QString& name, const QString& defaultValue) const {
    const std::optional<QString> raw = Raw(key, name);
    return raw ? Decode(*raw) : defaultValue;
}

int Registry::ReadInteger(const QString& key, const QString& name, int defaultValue) const {
    const std::optional<QString> raw = Raw(key, name);
    bool ok = false;
    // A missing value leaves ok false, just as "12x" or a number beyond the range of int does.
    const int value = raw ? raw->toInt(&ok) : 0;
    return ok ? value : defaultValue;
}

bool Registry::ReadBool(const QString& key, const QString& name, bool defaultValue) const {
    const std::optional<QString> raw = Raw(key, name);
    if (!raw)
        return defaultValue;
    if (raw->compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || *raw == QLatin1String("1"))
        return true;
    if (raw->compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || *raw == QLatin1String("0"))
        return false;
    return defaultValue;
}

double Registry::ReadFloat(const QString& key, const QString& name, double defaultValue) const {
    const std::optional<QString> raw = Raw(key, name);
    bool ok = false;
    const double value = raw ? raw->toDouble(&ok) : 0;
    return ok ? value : defaultValue;
}

std::optional<QByteArray> Registry::ReadBinary(const QString& key, const QString& name) const {
    const std::optional<QString> raw = Raw(key, name);
    if (!raw || !raw->startsWith(kBinaryPrefix))
        return std::nullopt;
    // "hex:" alone is a present value of no bytes, not nullopt.
    const QByteArray hex = raw->mid(kBinaryPrefix.size()).toLatin1();
    return QByteArray::fromHex(hex);
}

std::optional<QDate> Registry::ReadDate(const QString& key, const QString& name) const {
    const std::optional<QByteArray> bytes = ReadBinary(key, name);
    if (!bytes || bytes->size() != 8)
        return std::nullopt;
    // The file's byte order is little-endian whatever the machine's; memcpy then takes the bits
    // over as a double unchanged.
    const quint64 bits = qFromLittleEndian<quint64>(bytes->constData());
    double days = 0;
    std::memcpy(&days, &bits, sizeof days);
    // Keeps the cast to qint64 below in range; 3e6 days are about 8200 years either side of day 0.
    if (!std::isfinite(days) || std::fabs(days) > 3e6)
        return std::nullopt;
    // A time of day is dropped: 36526.75 is still 1 January 2000.
    return kDayZero.addDays(qint64(std::floor(days)));
}

bool Registry::WriteString(const QString& key, const QString& name, const QString& value) {
    return WriteRaw(key, name, Encode(value, Place::Value));
}

bool Registry::WriteInteger(const QString& key, const QString& name, int value) {
    return WriteRaw(key, name, QString::number(value));
}

bool Registry::WriteBool(const QString& key, const QString& name, bool value) {
    return WriteRaw(key, name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

bool Registry::WriteFloat(const QString& key, const QString& name, double value) {
    // 17 significant digits bring back the same double: 0.1 is written as 0.10000000000000001.
    return WriteRaw(key, name, QString::number(value, 'g', 17));
}

bool Registry::WriteBinary(const QString& key, const QString& name, const QByteArray& value) {
    return WriteRaw(key, name, kBinaryPrefix + QString::fromLatin1(value.toHex()));
}

bool Registry::WriteDate(const QString& key, const QString& name, const QDate& value) {
    const double days = double(kDayZero.daysTo(value));
    quint64 bits = 0;
    std::memcpy(&bits, &days, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return WriteBinary(key, name, bytes);
}

bool Registry::KeyExists(const QString& key) const {
    const QString section = SectionOf(key);
    if (section.isEmpty())
        return false;
    // The closing backslash lets "Software\A" match "Software\A\B" but not "Software\AB".
    const QString prefix = section + '\\';
    for (const QString& name : Document().Sections())
        if (name.compare(section, Qt::CaseInsensitive) == 0 || name.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

bool Registry::ValueExists(const QString& key, const QString& name) const {
    return Raw(key, name).has_value();
}

bool Registry::DeleteValue(const QString& key, const QString& name) {
    Reload();
    // Without such a value the file is not written; false can also mean that the save failed.
    if (!doc_.RemoveValue(SectionOf(key), NameOf(name)))
        return false;
    return Commit();
}

bool Registry::DeleteKey(const QString& key) {
    const QString section = SectionOf(key);
    if (section.isEmpty())
        return false;
    const QString prefix = section + '\\';
    Reload();
    bool removed = false;
    // RemoveSection stands before the ||, so it runs for each match even after one was removed.
    for (const QString& name : doc_.Sections())
        if (name.compare(section, Qt::CaseInsensitive) == 0 || name.startsWith(prefix, Qt::CaseInsensitive))
            removed = doc_.RemoveSection(name) || removed;
    // One save covers all the removed sections; without a match there is none.
    return removed && Commit();
}
