#pragma once

#include "logbook/formats/adif/LogAdifExport.h"

#include <QDateTime>
#include <QString>

class ProgressSink;
class SqlExecutor;

// ADIF logs that outside programs keep of their own, overwritten with the
// contacts of this log. The file is copied aside first, so the program's own
// log can always be had back.
class ProgramAdifExport {
public:
    // The log WSJT-X keeps in its data folder.
    static QString WsjtxLogName() { return QStringLiteral("wsjtx_log.adi"); }
    // WSJT-X's data folder: ~/.local/share/WSJT-X (XDG_DATA_HOME honoured).
    static QString DefaultWsjtxFolder();
    // The contacts WSJT-X is given: JT9 modes ("JT9-1", "JT9-2", ...).
    static LogCondition WsjtxContacts();
    // The contacts JT65-HF-Comfort is given: mode JT65.
    static LogCondition Jt65Contacts();

    // The two logs JT65-HF-Comfort keeps, told by the file's extension
    // (letter case ignored): ".adi" ADIF, ".log" the MixW2 text log.
    enum class Jt65LogKind { Adif, Text, Unknown };
    static Jt65LogKind Jt65LogKindOf(const QString& path);
    // Why a file of another extension is refused; Russian for language 1.
    static QString Jt65ExtensionMessage(int language);

    // "<file>.<yyyyMMdd_HHmmss>.bak" beside the file; a number is added when a
    // copy of that name exists, so no earlier copy is replaced.
    static QString BackupFileName(const QString& path, const QDateTime& now);

    // Copies an existing file to its backup; false, with the reason in
    // *error, when the copy fails. *backupPath names the copy made, empty when
    // there was no file.
    static bool BackUp(const QString& fileName, const QDateTime& now, QString* backupPath, QString* error);

    // Copies an existing file to its backup, then writes the request over it
    // (the range header and full records). Nothing is replaced when the copy
    // fails. *backupPath names the copy made, empty when there was no file.
    static LogAdifExport::Outcome ExportAdifForProgram(const SqlExecutor& logs, AdifExportRequest request,
                                                       const QString& fileName, const QDateTime& now,
                                                       ProgressSink& progress, bool* abortRequested,
                                                       QString* backupPath, QString* error);
};
