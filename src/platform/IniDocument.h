#pragma once

#include "platform/TextCodec.h"

#include <QFileDevice>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>
#include <vector>

// One INI settings file: "[Section]" lines and "Key=Value" lines, sections and
// keys compared without case. Everything the program does not change (comments,
// unknown lines, order, spacing, line ends, code page) is written back as it was
// read, because other programs share the files. The first section and the first
// key of a name win; later repeats of it are never read.
class IniDocument {
public:
    IniDocument() = default;

    // A missing or unreadable file gives an empty document.
    static IniDocument Load(const QString& path);
    static IniDocument FromBytes(const QByteArray& bytes);

    // Writes through a temporary file that replaces the old one only when complete,
    // so a reader never sees half a file and a full disk leaves the old file as it
    // was (false, with the file and the reason in *error). With permissions given,
    // the file gets them before any content is written; without, a new file is
    // readable by the user only and an existing one keeps its mode. Creates the
    // folder when missing.
    bool Save(const QString& path, std::optional<QFileDevice::Permissions> permissions = {},
              QString* error = nullptr) const;
    QByteArray ToBytes() const;
    // For files other programs read as Windows text: a file read in the code page
    // or holding only ASCII is written in the code page where its text fits, and
    // as UTF-8 with a byte-order mark where it does not.
    void WriteAsWindowsText() { windowsText_ = true; }

    // The value with surrounding blanks (and one pair of matching quotes) removed;
    // nullopt when the section or key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // Replaces the first matching key's line, else adds the key at the end of the
    // section, else adds the section at the end of the file.
    void SetValue(const QString& section, const QString& key, const QString& value);
    // SetValue for many keys of one section in one pass over the file.
    void SetValues(const QString& section, const QList<QPair<QString, QString>>& values);
    bool RemoveValue(const QString& section, const QString& key);
    // Removes every section of that name with all its lines.
    bool RemoveSection(const QString& section);

    bool HasSection(const QString& section) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    // Every key of the section with its value (as Value gives it), in file order,
    // read in one pass; a repeated key counts once, as its first line.
    QList<QPair<QString, QString>> SectionValues(const QString& section) const;
    // The values of these keys in every section, in file order, read in one
    // pass; as for Value, only the first section of a name counts.
    struct SectionKeys {
        QString Section;
        QList<std::optional<QString>> Values; // one per key
    };
    QList<SectionKeys> ValuesOfKeys(const QStringList& keys) const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QString text;
        QString end; // "\n", "\r\n", "\r" or empty for a last line without one
        Kind kind = Kind::Other;
        QString name; // section name or key, trimmed
    };

    static Line Parse(const QString& text, const QString& end);
    int FindSection(const QString& section) const;
    // Index one past the section's last line, from the section's header index.
    int SectionEnd(int header) const;
    int FindKey(int header, const QString& key) const;
    QString NewLineEnd() const;
    void InsertLine(int index, const QString& text);

    std::vector<Line> lines_;
    TextCodec::Form form_ = TextCodec::Form::Utf8;
    bool ascii_ = true;        // the text read held nothing outside ASCII
    bool windowsText_ = false; // see WriteAsWindowsText
};
