#pragma once

#include <QHash>
#include <QList>
#include <QString>

class SqlExecutor;

// The mode list of the entry panel from the table Modes of logs.mdb: each
// mode that is not hidden with its report pattern. A table without rows
// gives the common modes, so a fresh log can be used at once.
class ModeTable {
public:
    struct Row {
        QString Mode;
        QString Report;
    };

    // A mode as a mode list file gives it.
    struct Entry {
        QString Mode;
        QString ModeAdif;
        QString Report;
    };

    static QList<Row> VisibleModes(const SqlExecutor& logs);
    // Every row, hidden ones too, in table order: what imported modes are
    // matched against.
    static QList<Entry> AllModes(const SqlExecutor& logs);
    static QList<Row> DefaultModes();

    // ADIF names of the modes, keyed by the mode in upper case; first row wins.
    static QHash<QString, QString> AdifNames(const SqlExecutor& logs);

    static bool IsEmpty(const SqlExecutor& logs);
    // Appends the modes, not hidden, in one transaction; an error throws
    // DatabaseError and adds none.
    static void Add(const SqlExecutor& logs, const QList<Entry>& modes);
    // Takes a downloaded mode list in: a row whose Mode equals an entry's
    // ignoring case gets the entry's ADIF name and report and keeps its own
    // spelling and Hide; other entries are appended, not hidden. Rows the list
    // lacks stay. One transaction; an error throws DatabaseError and changes none.
    static void Merge(const SqlExecutor& logs, const QList<Entry>& modes);
};
