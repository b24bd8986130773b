#pragma once

#include "reference/TTerritoryFields.h"

// The country part of a country-table row.
struct TPrefixData : TTerritoryFields {};

// One row of the country table: its data, its position in file order and masks.
struct TPrefixEntry : TPrefixData {
    qint32 Id = 0;
    QString PrefixList;
};
