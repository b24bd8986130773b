#pragma once

#include <QVariantMap>

// The values a new row of the contest and award definition tables starts with,
// by column name.
class NewRecordDefaults {
public:
    static QVariantMap Contest();   // a row of Contest (DB.mdb)
    static QVariantMap Statistic(); // a row of Statistic (awards.mdb)
};
