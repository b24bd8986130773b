#pragma once

#include <QString>

class SqlExecutor;

// What a saved contact teaches the tables of DB.mdb: the local call book and
// the lists the name and QTH fields suggest from. Every value is bound; the
// suggestion lists compare ignoring letter case by the program's Unicode
// collation, so "ИВАН" finds "Иван". Failures throw DatabaseError.
class CallbookLearning {
public:
    struct CallbookValues {
        QString Call; // the full call as entered, such as F/QQ1QQ/P
        QString Name;
        QString QTH;
        QString Manager;
        QString State;
        QString Grid;
        QString Note;
    };

    // The call-book row of lookupCall (the base call; the first row when
    // several) takes values.Call and each value that is not blank, keeping
    // its own where the value is blank; without such a row one is added.
    static void LearnCallbook(const SqlExecutor& db, const QString& lookupCall, const CallbookValues& values);
    // Adds the text to OperatorName / OperatorCity unless the list already
    // holds it in any letter case. A blank text adds nothing.
    static void LearnOperatorName(const SqlExecutor& db, const QString& name);
    static void LearnOperatorCity(const SqlExecutor& db, const QString& qth);
};
