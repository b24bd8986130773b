#pragma once

#include <QDateTime>
#include <QString>

class ProgressSink;
class SqlExecutor;

// The whole log as a UTF-8 ADIF file, written contact by contact as the log
// is read, so a log of any length takes little memory. The file appears only
// when it is complete; a full disk leaves no file and an earlier one as it was.
class LogAdifExport {
public:
    // "all_auto_" + "yyyymmdd_hhnn" + "_" + log name + ".adi": the file of the
    // automatic save at exit.
    static QString AutoFileName(const QDateTime& localTime, const QString& logName);

    // Writes every contact of the table to path, reporting progress; false
    // with the reason in error when the log cannot be read or the file written.
    static bool ExportLog(const SqlExecutor& logs, const QString& table, const QString& path,
                          ProgressSink& progress, QString* error = nullptr);
};
