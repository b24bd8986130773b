#pragma once

#include "reference/AdoXmlTable.h"

// Column sets of the three reference tables, in the order their files keep.
namespace ReferenceSchemas {

QList<AdoColumn> CountryColumns();
QList<AdoColumn> UniqueCallsColumns();
QList<AdoColumn> ProvinceColumns();

} // namespace ReferenceSchemas
