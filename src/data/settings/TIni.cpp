#include "data/settings/TIni.h"

#include "data/DataLogging.h"
#include "platform/DataFolder.h"
#include "platform/IniDocument.h"

#include <limits>
#include <optional>

namespace {

QString BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<int> ParseInteger(const QString& text) {
    QString body = text;
    bool negative = false;
    if (body.startsWith('-') || body.startsWith('+')) {
        negative = body.startsWith('-');
        body = body.mid(1);
    }
    bool ok = false;
    qlonglong value = 0;
    // Settings files may hold integers in hexadecimal, "$1F" or "0x1F".
    if (body.startsWith('$'))
        value = body.mid(1).toLongLong(&ok, 16);
    else if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = body.mid(2).toLongLong(&ok, 16);
    else if (!body.isEmpty() && body[0].isDigit())
        value = body.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

std::optional<bool> ParseBool(const QString& text) {
    for (const char* yes : {"TRUE", "YES", "ON"})
        if (text.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* no : {"FALSE", "NO", "OFF"})
        if (text.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace

TIni::TIni(QObject* owner) : QObject(owner), profile_(QStringLiteral("vornik.INI")) {}

QString TIni::WithIniExtension(const QString& filename) {
    QString name = filename;
    const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > slash)
        name.truncate(dot);
    return name + QStringLiteral(".INI");
}

void TIni::SetFilename(const QString& filename) {
    if (filename == filename_)
        return;
    filename_ = filename;
    profile_ = WithIniExtension(filename);
}

QString TIni::ProfilePath() const {
    return DataFolder::Resolve(profile_);
}

QString TIni::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const QString path = ProfilePath();
    IniDocument doc = IniDocument::Load(path);
    const std::optional<QString> value = doc.Value(section, key);
    if (value && !value->isEmpty())
        return *value;
    doc.SetValue(section, key, defaultValue);
    QString error;
    if (!doc.Save(path, {}, &error))
        qCWarning(lcData).noquote() << error;
    return defaultValue;
}

int TIni::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = ReadString(section, key, QString::number(defaultValue));
    if (const std::optional<int> value = ParseInteger(text))
        return *value;
    WriteInteger(section, key, defaultValue);
    return defaultValue;
}

bool TIni::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    const QString text = ReadString(section, key, BoolText(defaultValue));
    if (const std::optional<bool> value = ParseBool(text))
        return *value;
    WriteBool(section, key, defaultValue);
    return defaultValue;
}

bool TIni::WriteString(const QString& section, const QString& key, const QString& value) const {
    const QString path = ProfilePath();
    IniDocument doc = IniDocument::Load(path);
    doc.SetValue(section, key, value);
    QString error;
    if (doc.Save(path, {}, &error))
        return true;
    qCWarning(lcData).noquote() << error;
    emit WriteFailed(
        QStringLiteral("Settings were not saved. %1\nThe file keeps its earlier settings.").arg(error));
    return false;
}

bool TIni::WriteInteger(const QString& section, const QString& key, int value) const {
    return WriteString(section, key, QString::number(value));
}

bool TIni::WriteBool(const QString& section, const QString& key, bool value) const {
    return WriteString(section, key, BoolText(value));
}
