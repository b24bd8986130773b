#pragma once

#include <QObject>
#include <QString>

// One text settings file in the private-profile format, shared with outside
// programs. Nothing is cached: every read and write goes to the file, so a
// change made by another program is seen at the next read. A read of a key
// that is missing or empty writes the caller's default into the file, so every
// setting the program has asked for is present in it afterwards. A write that
// cannot complete (a full disk) leaves the file as it was and is reported by
// WriteFailed; a default that cannot be written back is only logged, and a
// later read returns the default again.
class TIni : public QObject {
    Q_OBJECT
public:
    // The profile path starts as the program's own "vornik.INI" in the data folder.
    explicit TIni(QObject* owner = nullptr);

    QString Filename() const { return filename_; }
    // The profile path becomes the name with its extension replaced (or added) as
    // ".INI"; a name without a folder lies in the data folder. The same value
    // again changes nothing.
    void SetFilename(const QString& filename);
    // The file actually used, matched case-insensitively in its folder.
    QString ProfilePath() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // False when the value could not be stored (WriteFailed tells why).
    bool WriteString(const QString& section, const QString& key, const QString& value) const;
    bool WriteInteger(const QString& section, const QString& key, int value) const;
    bool WriteBool(const QString& section, const QString& key, bool value) const;

    // "name.ext" -> "name.INI", "name" -> "name.INI"; folders are left alone.
    static QString WithIniExtension(const QString& filename);

signals:
    // A write did not reach the file; the message names the file and the reason
    // and says that the file keeps its earlier settings.
    void WriteFailed(const QString& message) const;

private:
    QString filename_;
    QString profile_;
};
