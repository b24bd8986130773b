#pragma once

#include "data/log/QslManagerList.h"

#include <QList>
#include <QString>

#include <optional>

class AdoXmlTable;
class ProgressSink;
class SqlExecutor;

// The files the QSL manager table is filled from and saved to: a dBase table
// (fields CALL, MANAGER, YEAR, NOTE, AUTHOR, in the code page the table
// declares) and the list ManagerList.xml in ADO's XML form, which travels as
// the only entry of a zip archive. An import reads the whole file first and
// then copies it into Amgr in one transaction, so Esc or a failure on the way
// leaves the table as it was.
class QslManagerFiles {
public:
    static const QString XmlName; // "ManagerList.xml"
    static const QString ZipName; // "ManagerList.zip"

    QslManagerFiles(const SqlExecutor& db, ProgressSink& progress, bool& abortRequested);

    // Throws std::runtime_error when the table cannot be read. False when Esc stopped it.
    bool ImportDbf(const QString& path);
    // A missing file changes nothing. Throws when it cannot be read. False when Esc stopped it.
    bool ImportXml(const QString& path);
    // The entries, cut as the columns will hold them, into Amgr, then the duplicates removed.
    bool Import(const QList<QslManagerList::Entry>& entries);
    // The rows the last import read from its file and copied; -1 before one ended.
    qsizetype LastLoaded() const { return lastLoaded_; }

    // The manager list as it is now, zipped into `zipPath`; throws when it cannot be written.
    void SaveZip(const QString& zipPath) const;

    // The rows of a dBase manager table; throws std::runtime_error when it cannot be opened.
    static QList<QslManagerList::Entry> ReadDbf(const QString& path);
    // The rows of a list in ADO's XML form; the column Call is required.
    static QList<QslManagerList::Entry> EntriesOf(const AdoXmlTable& table);
    // Amgr as a table in ADO's XML form: UnUsedIndex, Call, Manager, Years, Notes, Author.
    static AdoXmlTable TableOf(const QList<QslManagerList::Record>& records);

private:
    const SqlExecutor& db_;
    ProgressSink& progress_;
    bool& abortRequested_;
    qsizetype lastLoaded_ = -1;
};
