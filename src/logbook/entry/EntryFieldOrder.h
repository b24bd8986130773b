#pragma once

#include <QList>
#include <QString>

class TIni;

// The operator's own order of a panel's entry fields, kept in a settings file:
// one section per panel, one key per field, the field's place in the order
// when Tab stops on it, else -place-1. Enter, Tab and the arrows walk it.
class EntryFieldOrder {
public:
    struct Field {
        QString Name; // the control's name, the key in the file
        QString Hint; // what the operator sees in the list
        bool TabStop = true;
    };

    // Read for a key that is not in the file: the field keeps its place.
    static constexpr int Missing = -111;

    static int StoredValue(int position, bool tabStop) { return tabStop ? position : -position - 1; }

    // Writes every field of the order (its place and tab stop) into the section.
    static void Save(const TIni& file, const QString& section, const QList<Field>& order);
    // The order with the file's places and tab stops applied: a field without
    // a key keeps its place, the fields with one fill the other places in the
    // order of their stored places.
    static QList<Field> Apply(const TIni& file, const QString& section, QList<Field> order);
};
