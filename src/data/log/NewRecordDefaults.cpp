/*
 * Builds the column values a new row starts with, as maps from column name to value. Neither
 * method reads shared state or touches a database, so each call hands back a fresh map that the
 * caller may change.
 */
#include "data/log/NewRecordDefaults.h"

#include "core/YesNo.h"

// QVariantMap sorts by key, so walking the map gives the columns in name order, not in the order
// listed here.
QVariantMap NewRecordDefaults::Contest() {
    return {{QStringLiteral("CONTEST"), QStringLiteral("Contest name")},
            {QStringLiteral("WEBSITE"), QStringLiteral("http://www.")},
            {QStringLiteral("CHKNUM_TX1"), 1},
            {QStringLiteral("TIME_1"), 0},
            {QStringLiteral("TIME_B"), YesNo::False},
            {QStringLiteral("TIME_M"), YesNo::False},
            {QStringLiteral("TIME_R"), YesNo::False},
            {QStringLiteral("ROUNDS"), 0},
            {QStringLiteral("REPEAT_1"), YesNo::False},
            {QStringLiteral("REPEAT_2"), YesNo::False},
            {QStringLiteral("REPEAT_3"), YesNo::False},
            {QStringLiteral("TIME_R1"), YesNo::False},
            {QStringLiteral("TIME_R2"), YesNo::False}};
}

QVariantMap NewRecordDefaults::Statistic() {
    return {{QStringLiteral("Field"), QStringLiteral("State")},
            {QStringLiteral("Type"), QStringLiteral("OTHER")},
            {QStringLiteral("NewQSO"), YesNo::True},
            {QStringLiteral("All"), YesNo::True},
            {QStringLiteral("QSLType"), 7}};
}
