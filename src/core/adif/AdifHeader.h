#pragma once

#include "core/adif/AdifField.h"

// What an ADIF file holds before <EOH>: free text and fields such as
// ADIF_VER, PROGRAMID, USERDEF1 or APP_LoTW_LASTQSL.
struct AdifHeader {
    QString text;
    QList<AdifField> fields;

    QString Value(QStringView name) const { return AdifFieldValue(fields, name); }
};
