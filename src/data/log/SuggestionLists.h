#pragma once

#include <QString>
#include <QStringList>

class SqlExecutor;

// The name and QTH lists of DB.mdb that the entry fields suggest from. Each
// row keeps beside its text a search key, the text case folded by the
// program, so "ив", "Ив" and "ИВ" all find "Иван" through a range on the
// key's index: the typed beginning is bound, never put into the SQL text.
class SuggestionLists {
public:
    enum class List { Names, Cities };

    // The texts of the list that begin with the typed text in any letter
    // case, sorted; none for an empty text. Throws DatabaseError.
    static QStringList Find(const SqlExecutor& db, List list, const QString& typed);
    // Adds the text unless the list already holds it in any letter case.
    static void Learn(const SqlExecutor& db, List list, const QString& text);
    // Gives rows written without a key (by earlier versions or other tools) theirs.
    static void FillMissingKeys(const SqlExecutor& db, List list);

    static QString SearchKey(const QString& text);
};
