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
    const QList<Field> designed = order;
    for (const Field& field : designed) {
        const int value = file.ReadInteger(section, field.Name, Missing);
        if (value == Missing)
            continue;
        const auto at = std::find_if(order.begin(), order.end(),
                                     [&field](const Field& placed) { return placed.Name == field.Name; });
        Field moved = *at;
        order.erase(at);
        moved.TabStop = value >= 0;
        const int position = value >= 0 ? value : -value - 1;
        order.insert(std::clamp(position, 0, int(order.size())), moved);
    }
    return order;
}
