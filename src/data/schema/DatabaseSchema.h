#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The tables of the three database files as data: the upgrade compares a file
// against it and adds what is missing, and the write path reads the text widths
// from it (SQLite itself does not limit the length of a text).
// Text columns are declared COLLATE NOCASE, SQLite's own, so every SQLite tool
// can read, check and write the files; a query that must fold Cyrillic and
// other non-ASCII letters names the program's collation itself (QueryCollation).
class DatabaseSchema {
public:
    enum class ColumnType { Counter, Text, Memo, YesNo, Long, Short, Double, DateTime };

    struct Column {
        QString Name;
        ColumnType Type = ColumnType::Text;
        int Width = 0;         // characters of a text column; 0 otherwise
        QString Default;       // SQL literal of the default, empty for none
        QVariant FillExisting; // value given to the rows already there when the column is added
        // Names, places and notes, which may be written in any alphabet; codes
        // (calls, prefixes, modes, zones) are ASCII by nature.
        bool FreeText = false;
        // Files of earlier versions may lack the column; the upgrade adds it.
        // Every other column of a table is in each file that has the table.
        bool AddedLater = false;
    };

    // An index as the program names it; in the file it is called
    // "<table>_<name>", since SQLite index names are unique per file.
    struct Index {
        QString Name;
        QStringList Columns;
    };

    struct Table {
        QString Name;
        QList<Column> Columns;
        QList<Index> Indexes;
        QStringList Constraints; // table constraints of CREATE TABLE, as SQL

        const Column* FindColumn(const QString& name) const;
    };

    static QList<Table> DbTables();     // DB/DB.mdb
    static QList<Table> LogsTables();   // DB/logs.mdb without the log tables themselves
    static QList<Table> AwardsTables(); // DB/awards.mdb

    // The QSO record: columns of the template "Log" and of every log table.
    static QList<Column> QsoColumns();
    // Indexes of a log table ("Log_" + time stamp); the template has none.
    static QList<Index> LogTableIndexes();
    // The definition of a table named like a log ("Log", "Log_...").
    static Table LogTable(const QString& name);

    // Table of the given list by name, ignoring case; null when absent.
    static const Table* Find(const QList<Table>& tables, const QString& name);
    // A table of logs.mdb the upgrade treats as a log table: its name begins
    // with "Log" (case-sensitive; "log_..." is somebody else's) and is not the
    // template "Log" itself.
    static bool IsLogTableName(const QString& name);

    // Name of an index in the file.
    static QString IndexSqlName(const QString& table, const QString& index);
    // Column definition as used by CREATE TABLE and ALTER TABLE ADD.
    static QString ColumnSql(const Column& column);
    static QString CreateTableSql(const Table& table);
    static QString CreateIndexSql(const QString& table, const Index& index);
    // What a query appends to the column to compare or sort it: " COLLATE
    // NOCASEU" (Unicode case folding) for free text, else nothing, as the
    // declared NOCASE already ignores the case of ASCII letters and lets the
    // column's index serve.
    static QString QueryCollation(const Column& column);
};
