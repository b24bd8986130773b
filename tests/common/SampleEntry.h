#pragma once

#include "logbook/entry/QsoEntry.h"

#include <QDate>
#include <QTime>

// A complete CW entry for the call, as the operator leaves it before saving.
inline QsoEntry SampleEntry(const QString& call, const QString& band = QStringLiteral("7.012")) {
    QsoEntry entry;
    entry.Calling = call;
    entry.Band = band;
    entry.Mode = "CW";
    entry.Reportsent = "599";
    entry.Reportrcvd = "579";
    entry.mDate = QDate(2024, 5, 4);
    entry.mTime = QTime(18, 30);
    return entry;
}
