#pragma once

#include <QString>

// The widths of the log columns a maintenance run fills from lists and
// tables, looked up once. Such values are cut to their column, as the write
// path refuses longer texts.
struct LogColumnFit {
    int Continent = 0, CQZone = 0, ITUZone = 0, MainPrefix = 0, DXCCPrefix = 0, State = 0;

    static const LogColumnFit& Log();
    static QString Fit(int width, const QString& value) {
        return width > 0 && value.size() > width ? value.left(width) : value;
    }
};
