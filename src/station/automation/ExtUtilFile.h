#pragma once

#include <QList>
#include <QString>

// One outside program of the Tools menu.
struct ExtUtilRecord {
    QString Title;
    QString Path;   // the program file
    QString Folder; // its working folder, with the trailing '/'
    bool AutoStart = false;

    bool operator==(const ExtUtilRecord&) const = default;
};

// extutil.vaz: records of 769 bytes with no header. Title, Path and Folder
// each take a length byte and 255 bytes (zero after the text), then one
// AutoStart byte (1 or 0). Texts are written in UTF-8, cut to 255 bytes at a
// character's boundary; a text that is not UTF-8 came from Windows and is
// read in its code page. A short record at the end is ignored.
namespace ExtUtilFile {

inline constexpr int FieldSize = 256;
inline constexpr int RecordSize = 3 * FieldSize + 1;

QList<ExtUtilRecord> Read(const QString& path);
// Whole or not at all, through a temporary file; *error tells why not.
bool Write(const QString& path, const QList<ExtUtilRecord>& records, QString* error = nullptr);
QByteArray Encode(const ExtUtilRecord& record);
// What a field keeps of a text: at most 255 bytes of UTF-8.
QString Kept(const QString& text);
// The folder part of a program's path, with its trailing '/'.
QString FolderOf(const QString& programPath);

} // namespace ExtUtilFile
