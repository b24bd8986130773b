#pragma once

#include "platform/IniDocument.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The program's settings store (the registry), kept as one INI file
// ($XDG_CONFIG_HOME/vornik/registry.ini) with a section per key path such as
// "Software\VORNIK_Zur3\TfmEditNewQso". Key paths and value names are compared
// without case ("software\vornik_zur3" is the same key); any characters in them
// and in values survive, since what the INI syntax cannot hold is written as %XX.
// Every write reaches the file at once; reads use a copy that is reloaded when the
// file changes, writes start from the file itself.
class Registry {
public:
    // The default file is registry.ini in DataFolder::ConfigPath().
    explicit Registry(QString filePath = {});

    QString FilePath() const { return path_; }

    QString ReadString(const QString& key, const QString& name, const QString& defaultValue = {}) const;
    int ReadInteger(const QString& key, const QString& name, int defaultValue = 0) const;
    // "True"/"False" (any case) and "1"/"0"; anything else gives the default.
    bool ReadBool(const QString& key, const QString& name, bool defaultValue = false) const;
    double ReadFloat(const QString& key, const QString& name, double defaultValue = 0) const;
    // nullopt when the value is missing or not binary.
    std::optional<QByteArray> ReadBinary(const QString& key, const QString& name) const;
    // A date kept as 8 bytes: the double count of days since 30 December 1899.
    // A value of another type or size counts as absent.
    std::optional<QDate> ReadDate(const QString& key, const QString& name) const;

    bool WriteString(const QString& key, const QString& name, const QString& value);
    bool WriteInteger(const QString& key, const QString& name, int value);
    bool WriteBool(const QString& key, const QString& name, bool value);
    bool WriteFloat(const QString& key, const QString& name, double value);
    bool WriteBinary(const QString& key, const QString& name, const QByteArray& value);
    bool WriteDate(const QString& key, const QString& name, const QDate& value);

    // A key exists when it holds values or has subkeys.
    bool KeyExists(const QString& key) const;
    bool ValueExists(const QString& key, const QString& name) const;
    bool DeleteValue(const QString& key, const QString& name);
    // Deletes the key with all its subkeys.
    bool DeleteKey(const QString& key);

private:
    const IniDocument& Document() const;
    // Writes always start from the file, so two stores never undo each other.
    void Reload() const;
    std::optional<QString> Raw(const QString& key, const QString& name) const;
    bool WriteRaw(const QString& key, const QString& name, const QString& encodedValue);
    bool Commit();

    QString path_;
    mutable IniDocument doc_;
    mutable QDateTime loadedStamp_;
    mutable qint64 loadedSize_ = -1;
};
