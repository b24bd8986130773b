#pragma once

#include "core/adif/AdifField.h"

// One record of an ADIF file, handed on only when its <EOR> was read. Fields
// the program does not know (APP_..., user-defined ones) are kept with their
// names for the column map.
struct AdifRecord {
    QList<AdifField> fields;
    qint64 number = 0; // 1 for the file's first record
    qint64 offset = 0; // bytes from the start of the data to its first tag

    QString Value(QStringView name) const { return AdifFieldValue(fields, name); }
};
