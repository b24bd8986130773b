/*
 * Stores a panel's field order as one integer per field and rebuilds the order from it. Save and
 * Apply meet only through the field names and the StoredValue coding, where -place-1 lets place 0
 * lose its tab stop too.
 */
#include "logbook/entry/EntryFieldOrder.h"

#include "data/settings/TIni.h"

#include <algorithm>

void EntryFieldOrder::Save(const TIni& file, const QString& section, const QList<Field>& order) {
    for (int position = 0; position < order.size(); ++position) {
        const Field& field = order[position];
        file.WriteInteger(section, field.Name, StoredValue(position, field.TabStop));
    }
}

QList<EntryFieldOrder::Field> EntryFieldOrder::Apply(const TIni& file, const QString& section,
                                                     QList<Field> order) {
    struct Stored {
        int Position;
        Field Value;
    };
    QList<Stored> stored;
    QList<int> freePlaces;
    for (int place = 0; place < order.size(); ++place) {
        Field& field = order[place];
        const int value = file.ReadInteger(section, field.Name, Missing);
        if (value == Missing)
            continue;
        field.TabStop = value >= 0;
        stored.append({value >= 0 ? value : -value - 1, field});
        freePlaces.append(place);
    }
    // Fields without a key keep their places; the stored ones fill the others
    // in the order of their stored places.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const Stored& a, const Stored& b) { return a.Position < b.Position; });
    // With A, B, C, D stored as A=2, C=0, D=-2 and no key for B, places 0, 2 and 3 are free and
    // the result is C, B, D, A, with D off the Tab path.
    for (int i = 0; i < stored.size(); ++i)
        order[freePlaces[i]] = stored[i].Value;
    return order;
}
