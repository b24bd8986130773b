#pragma once

#include "reference/TTerritoryFields.h"

// The subdivision part of a province-table row; Status is always "Active".
struct TProvinceData : TTerritoryFields {
    QString Prefix;
};

// One row of the province table.
struct TProvinceEntry : TProvinceData {
    qint32 Id = 0;
    QString PrefixList;
};
