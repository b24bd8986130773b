#pragma once

#include <QString>

class QSaveFile;

// Ends the writing of a QSaveFile: the new file replaces the old one only when
// every byte written has reached the disk. On any failure (a full disk, a file
// size limit) the old file stays as it was, the new one is dropped, and
// *error names the file and the reason. QSaveFile::commit alone would put a
// cut file in place when its last buffered bytes cannot be written.
bool CommitSaveFile(QSaveFile& file, QString* error = nullptr);

// "Cannot write <path>: <reason>", the message of every failed save; followed
// by the cause when the file's folder is read-only.
QString CannotWriteText(const QString& path, const QString& reason);
